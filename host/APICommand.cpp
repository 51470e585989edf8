// The host's command singleton, as the stand-in interface library builds it.

#include "host/APICommand.h"

namespace ZEVAPI {

APICommand* APICommand::getInstance()
{
    static APICommand instance;
    return &instance;
}

UtilityAPIInterface* APICommand::GetUtilityAPI()
{
    return utilityAPI;
}

ExportAPIInterface* APICommand::GetExportAPI()
{
    return exportAPI;
}

void APICommand::SetUtilityAPI(UtilityAPIInterface* utility)
{
    utilityAPI = utility;
}

void APICommand::SetExportAPI(ExportAPIInterface* exporter)
{
    exportAPI = exporter;
}

} // namespace ZEVAPI
