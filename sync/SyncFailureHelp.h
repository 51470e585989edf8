#pragma once

// The informative texts of the "Connection error " box: the cause in plain words and the next step.

#include "core/HttpsExchange.h"

#include <QString>

namespace ZEVAPI {

// The causes of a failed upload that the "Connection error " box tells apart.
enum class SyncFailure {
    ServiceNotRunning,
    UnknownHost,
    UntrustedCertificate,
    CertificateForAnotherHost,
    StatusFromService,
    ConnectionClosed,
    TimedOut,
    UnreadableAnswer,
    // The user cancelled the wait for the answer after the whole request had gone out.
    CancelledAfterSending,
    UnusableHostSetting,
    UnusableMillisecondsSetting,
    UnreadableCaFile,
    OversizedCaFile,
    NoOpenFile,
    PathNotUtf8,
    // Any other failure of the connection.
    Unreachable,
};

// The cause of an exchange that did not succeed.
SyncFailure syncFailureOf(const HttpsExchangeResult& result);

// The cause in plain words and what to do next, for the sync service at host (as the
// request's URL names it).
QString syncFailureHelp(SyncFailure failure, const QString& host);

// What became of the click's files: where the ones written stay (the turntable folder,
// absolute), or that nothing was written.
QString writtenFilesNote(const QString& turntableFolder);
QString nothingWrittenNote();

} // namespace ZEVAPI
