// The sync window's upload: UPLOAD has the host save the open file, renders, and tells
// the sync service over HTTPS which file to take.

#include "sync/Qt3.h"

namespace ZEVAPI {

void QtRender::sendFileTo(QString, bool, QString)
{
}

void QtRender::getRequest(QUrl, QByteArray)
{
}

void QtRender::ButtonUploadSlot()
{
}

void QtRender::checkBoxNVSlot()
{
}

} // namespace ZEVAPI
