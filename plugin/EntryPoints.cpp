#include "plugin/EntryPoints.h"

#include "plugin/LibraryWindowImplPlugin.h"
#include "plugin/PluginGlobals.h"

#include <string>

bool isFirstStart = true;

namespace ZEVAPI {
LibraryWindowImplPlugin* tempPoint = nullptr;
QtRender* myWindowRender = nullptr;
ZEVAPISample::PLMSettingsSample* currentSettingsWidget = nullptr;
} // namespace ZEVAPI

extern "C" {

void DoFunction()
{
    if (!ZEVAPI::tempPoint)
        return;
    std::string parentFolderID;
    static_cast<ZEVAPI::LibraryWindowInterface*>(ZEVAPI::tempPoint)->GetParentFolderID("BUTTON1", parentFolderID);
}

void DoFunctionStartUp()
{ }

void DoFunctionAfterLoadingZEVFile(const char*)
{ }

const char* GetActionName()
{
    return "Tandro SYNC";
}

const char* GetObjectNameTreeToAddAction()
{
    return "menu_Setting / menuPlug_In";
}

int GetPositionIndexToAddAction()
{
    return 1;
}

} // extern "C"
