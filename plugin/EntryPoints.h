#pragma once

#include "core/PluginExport.h"

// The plain entry points the host looks up by name for the plug-in's menu action.
extern "C" {
ZEV_PLUGIN_EXPORT void DoFunction();
ZEV_PLUGIN_EXPORT void DoFunctionStartUp();
ZEV_PLUGIN_EXPORT void DoFunctionAfterLoadingZEVFile(const char* filePath);
ZEV_PLUGIN_EXPORT const char* GetActionName();
ZEV_PLUGIN_EXPORT const char* GetObjectNameTreeToAddAction();
ZEV_PLUGIN_EXPORT int GetPositionIndexToAddAction();
}
