// The sync window's render and export: the host writes GLB files and turntable images
// for the checked colorways into the turntable folder beside the open file.

#include "sync/Qt3.h"

#include <QDir>

namespace ZEVAPI {

bool QtRender::createGLB(QString)
{
    return false;
}

void QtRender::deleteTurntable()
{
}

void QtRender::deleteFolder(QDir&)
{
}

void QtRender::ButtonRenderSlot()
{
}

} // namespace ZEVAPI
