// The test sync service that zevhost's own commands start on the sync port.

#include "tools/zevhost/SyncPortService.h"

#include "core/BoundaryConstants.h"
#include "tools/zevhost/InstallLayout.h"

namespace ZEVHost {

bool syncPortServiceOptions(const QString& certificateFolder, TestSyncService::Options& options, QString& error)
{
    const QString serviceFolder = InstallLayout::syncServiceFolder();
    if (!TestSyncService::makeCertificates(serviceFolder, certificateFolder, error))
        return false;
    options.port = ZEVAPI::SYNC_SERVICE_PORT;
    options.portWaitMs = 0;
    options.serviceFolder = serviceFolder;
    options.certificateFolder = certificateFolder;
    return true;
}

} // namespace ZEVHost
