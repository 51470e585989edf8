// The sync window's render members: RENDER, the GLB export and the removal of the turntable
// folder, for a host that calls them one by one.

#include "sync/Qt3.h"

#include "core/HostText.h"
#include "host/APICommand.h"
#include "sync/ColorwayRender.h"
#include "sync/RenderPlan.h"
#include "sync/SyncWindowChoices.h"
#include "sync/TurntableFolder.h"

#include <optional>

namespace ZEVAPI {

bool QtRender::createGLB(QString path)
{
    return writeGlb(path);
}

void QtRender::deleteTurntable()
{
    UtilityAPIInterface* utility = APICommand::getInstance()->GetUtilityAPI();
    if (utility)
        removeFolderIfPresent(turntableFolderOf(fromHostText(utility->GetOpenFilePath())));
}

void QtRender::deleteFolder(QDir& dir)
{
    removeFolder(dir);
}

void QtRender::ButtonRenderSlot()
{
    if (const std::optional<HostColorways> told = hostColorways(int(maxColorwayRows)))
        executeRender(planRender(renderChoicesOf(*this), *told), nullptr);
}

} // namespace ZEVAPI
