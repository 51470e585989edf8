// The process-wide fabric list, exported by its plain name.

#include "sample/FabricList.h"

#include "core/PluginExport.h"

ZEV_PLUGIN_EXPORT myzfab* materials = nullptr;
