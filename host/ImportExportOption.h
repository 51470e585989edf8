#pragma once

#include "host/ZEVAPIInterfaceExport.h"

namespace Tobrin {

// Options of one import or export run of the host. The plug-in builds one with the
// defaults for every GLB export and passes it on unchanged.
class ZEVAPIINTERFACE_EXPORT ImportExportOption
{
public:
    ImportExportOption() = default;
    virtual ~ImportExportOption() = default;

    float scale = 1.0f;
    bool includeTextures = true;
    bool singleObject = true;
};

} // namespace Tobrin
