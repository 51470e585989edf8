// The test sync service that zevhost's own commands start on the sync port.

#pragma once

#include "host/driver/TestSyncService.h"

#include <QString>

namespace ZEVHost {

// The options that start the test sync service found beside zevhost on 127.0.0.1 at the
// sync port at once or not at all (no wait for the port to come free), with test
// certificates made anew in certificateFolder; the caller adds the mode and a record file.
// False, with error, when the certificates cannot be made. The plug-in trusts the service
// once ZEV_CA_FILE names certificateFolder + "/ca.pem".
bool syncPortServiceOptions(const QString& certificateFolder, TestSyncService::Options& options, QString& error);

} // namespace ZEVHost
