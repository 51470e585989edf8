#pragma once

#include "host/ExportAPIInterface.h"
#include "host/UtilityAPIInterface.h"
#include "host/ZEVAPIInterfaceExport.h"

namespace ZEVAPI {

// The host's command singleton: the one entry to its utility and export services.
// Either service may be absent (null). The host installs its implementations; the
// singleton does not own them.
class ZEVAPIINTERFACE_EXPORT APICommand
{
public:
    static APICommand* getInstance();

    UtilityAPIInterface* GetUtilityAPI();
    ExportAPIInterface* GetExportAPI();

    // For host programs: install or (with null) remove a service.
    void SetUtilityAPI(UtilityAPIInterface* utility);
    void SetExportAPI(ExportAPIInterface* exporter);

private:
    APICommand() = default;

    UtilityAPIInterface* utilityAPI = nullptr;
    ExportAPIInterface* exportAPI = nullptr;
};

} // namespace ZEVAPI
