#include "sample/FabricList.h"

#include "core/PluginExport.h"

ZEV_PLUGIN_EXPORT myzfab* materials = nullptr;
