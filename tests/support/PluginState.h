#pragma once

#include "plm/PLMSettingsSample.h"
#include "plugin/PluginGlobals.h"
#include "sync/Qt3.h"

// Puts the plug-in's process-wide state back as it is when the library is loaded: before
// the first start, no sync window, no settings page handed out.
inline void resetPluginState()
{
    isFirstStart = true;
    delete ZEVAPI::myWindowRender;
    ZEVAPI::myWindowRender = nullptr;
    ZEVAPI::tempPoint = nullptr;
    delete ZEVAPI::currentSettingsWidget.data();
    ZEVAPI::currentSettingsWidget = nullptr;
}
