// The plug-in's process-wide variables.

#pragma once

#include "core/PluginExport.h"

#include <QPointer>

namespace ZEVAPISample {
class PLMSettingsSample;
}

namespace ZEVAPI {
class LibraryWindowImplPlugin;
class QtRender;

// The object that served the first IsPluginEnabled call; DoFunction reaches it here.
extern LibraryWindowImplPlugin* tempPoint;
// The one sync window, created at first start and never deleted by the plug-in.
extern QtRender* myWindowRender;
// The PLM settings page handed to the host last, or null; null too once the page is gone,
// even when the host deleted it without telling the plug-in.
extern QPointer<ZEVAPISample::PLMSettingsSample> currentSettingsWidget;
} // namespace ZEVAPI

// True until the first IsPluginEnabled call.
extern "C" ZEV_PLUGIN_EXPORT bool isFirstStart;
