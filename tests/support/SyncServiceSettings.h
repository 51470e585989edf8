#pragma once

#include "host/driver/TestSyncService.h"

#include <QFile>
#include <QString>

// The environment of a test that talks to the test sync service: its CA trusted, and
// the default host name, silence timeout and deadline.
inline void useTestSyncServiceSettings()
{
    qputenv("ZEV_CA_FILE", QFile::encodeName(ZEVHost::TestSyncService::caFile()));
    qunsetenv("ZEV_SYNC_HOST");
    qunsetenv("ZEV_TRANSFER_TIMEOUT_MS");
    qunsetenv("ZEV_TRANSFER_DEADLINE_MS");
}

// Starts service on the port the product sends its sync requests to, with the other
// options as given; false, with the service's reason as a warning, when it cannot.
inline bool startOnSyncPort(ZEVHost::TestSyncService& service,
                            ZEVHost::TestSyncService::Options options = ZEVHost::TestSyncService::Options())
{
    options.port = 55862;
    if (service.start(options))
        return true;
    qWarning("%s", qPrintable(service.errorString()));
    return false;
}

// The same with the service answering in mode, all other options as by default.
inline bool startOnSyncPort(ZEVHost::TestSyncService& service, ZEVHost::TestSyncService::Mode mode)
{
    ZEVHost::TestSyncService::Options options;
    options.mode = mode;
    return startOnSyncPort(service, options);
}

// The test CA followed by zeros up to one byte over 16 MiB, as a sparse file: a CA file
// that would be trusted if it were read.
inline bool writeOversizedCaFile(const QString& path)
{
    QFile ca(ZEVHost::TestSyncService::caFile());
    QFile oversized(path);
    if (!ca.open(QIODevice::ReadOnly) || !oversized.open(QIODevice::WriteOnly))
        return false;
    return oversized.write(ca.readAll()) > 0 && oversized.resize(16 * 1024 * 1024 + 1);
}
