#include "plugin/EntryPoints.h"

#include "core/BoundaryConstants.h"
#include "plugin/LibraryWindowImplPlugin.h"
#include "plugin/PluginGlobals.h"

#include <string>

bool isFirstStart = true;

namespace ZEVAPI {
LibraryWindowImplPlugin* tempPoint = nullptr;
QtRender* myWindowRender = nullptr;
QPointer<ZEVAPISample::PLMSettingsSample> currentSettingsWidget;
} // namespace ZEVAPI

extern "C" {

void DoFunction()
{
    if (!ZEVAPI::tempPoint)
        return;
    std::string parentFolderID;
    static_cast<ZEVAPI::LibraryWindowInterface*>(ZEVAPI::tempPoint)
        ->GetParentFolderID(ZEVAPI::SYNC_WINDOW_COMMAND, parentFolderID);
}

void DoFunctionStartUp()
{ }

void DoFunctionAfterLoadingZEVFile(const char*)
{ }

const char* GetActionName()
{
    return ZEVAPI::ACTION_CAPTION;
}

const char* GetObjectNameTreeToAddAction()
{
    return ZEVAPI::ACTION_MENU_PATH;
}

int GetPositionIndexToAddAction()
{
    return ZEVAPI::ACTION_POSITION;
}

} // extern "C"
