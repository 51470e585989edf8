// The plain entry points the host looks up by name, and the plug-in's version note.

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

#if defined(__ELF__)
// The plug-in's version as an ELF note (name "ZEV", type 1, the version text), which a host
// reads from the loaded library's note segment; it adds no symbol to the library.
__asm__(".pushsection .note.zev.version, \"a\", %note\n"
        ".balign 4\n"
        ".long 4\n"
        ".long 2f - 1f\n"
        ".long 1\n"
        ".asciz \"ZEV\"\n"
        "1: .asciz \"" ZEV_VERSION "\"\n"
        "2: .balign 4\n"
        ".popsection\n");
#endif
