#include "plugin/LibraryWindowImplPlugin.h"

namespace ZEVAPI {

QWidget* LibraryWindowImplPlugin::GetPLMSettingsWidget()
{
    return nullptr;
}

void LibraryWindowImplPlugin::ReleasePLMSettingsWidget()
{
}

void LibraryWindowImplPlugin::SetNullptrPLMSettingsWidget()
{
}

void LibraryWindowImplPlugin::ResetPLMSettingsWidget()
{
}

} // namespace ZEVAPI
