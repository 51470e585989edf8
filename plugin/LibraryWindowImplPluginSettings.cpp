// The plug-in object's PLM settings page, handed to the host.

#include "plugin/LibraryWindowImplPlugin.h"

#include "plm/PLMSettingsSample.h"
#include "plugin/PluginGlobals.h"

namespace ZEVAPI {

QWidget* LibraryWindowImplPlugin::GetPLMSettingsWidget()
{
    // The page handed out before is saved and deleted before the new one reads the data.
    if (currentSettingsWidget)
        ReleasePLMSettingsWidget();
    currentSettingsWidget = new ZEVAPISample::PLMSettingsSample(nullptr);
    return currentSettingsWidget.data();
}

void LibraryWindowImplPlugin::ReleasePLMSettingsWidget()
{
    if (!currentSettingsWidget)
        return;
    delete currentSettingsWidget.data();
    currentSettingsWidget = nullptr;
}

void LibraryWindowImplPlugin::SetNullptrPLMSettingsWidget()
{
    // The host has disposed of the page itself.
    currentSettingsWidget = nullptr;
}

void LibraryWindowImplPlugin::ResetPLMSettingsWidget()
{
    if (currentSettingsWidget)
        currentSettingsWidget->Reset();
}

} // namespace ZEVAPI
