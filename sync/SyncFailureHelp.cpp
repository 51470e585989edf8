// The informative texts of the "Connection error " box: the cause in plain words and the next step.

#include "sync/SyncFailureHelp.h"

#include "core/BoundaryConstants.h"

#include <QDir>

namespace ZEVAPI {

// Reads nothing but the result's error. The causes about settings and the open file's path arise
// without an exchange, so they are not among its answers and a caller names them itself. Without a
// default branch, a compiler that warns about unhandled enumerators reports a new error here.
SyncFailure syncFailureOf(const HttpsExchangeResult& result)
{
    switch (result.error) {
    case HttpsExchangeResult::Error::ConnectionRefused:
        return SyncFailure::ServiceNotRunning;
    case HttpsExchangeResult::Error::HostNotFound:
        return SyncFailure::UnknownHost;
    case HttpsExchangeResult::Error::UntrustedCertificate:
        return SyncFailure::UntrustedCertificate;
    case HttpsExchangeResult::Error::HostNameMismatch:
        return SyncFailure::CertificateForAnotherHost;
    case HttpsExchangeResult::Error::Status:
        return SyncFailure::StatusFromService;
    // One cause for each such close, however much of the request had gone out; the help text
    // accordingly says only that no answer came.
    case HttpsExchangeResult::Error::ClosedBeforeAnswer:
        return SyncFailure::ConnectionClosed;
    case HttpsExchangeResult::Error::TimedOut:
        return SyncFailure::TimedOut;
    case HttpsExchangeResult::Error::UnreadableAnswer:
        return SyncFailure::UnreadableAnswer;
    // These errors have no cause of their own here and share the general text about a service that
    // could not be reached.
    case HttpsExchangeResult::Error::ProxyFailed:
    case HttpsExchangeResult::Error::Cancelled:
    case HttpsExchangeResult::Error::Interrupted:
    case HttpsExchangeResult::Error::Network:
    case HttpsExchangeResult::Error::None:
        break;
    }
    return SyncFailure::Unreachable;
}

// Returns one finished text for each cause. The host appears only in the texts that name it, so
// for the others its value makes no difference. Each text is complete in itself and ends with the
// next step, so a caller can show it without adding advice.
QString syncFailureHelp(SyncFailure failure, const QString& host)
{
    switch (failure) {
    case SyncFailure::ServiceNotRunning:
        // Host and port go into one arg() call, which fills both markers in a single pass, so a
        // host text that held "%2" would not be mistaken for the port's place.
        return QStringLiteral("The sync service is not running: nothing answers at %1 on port %2. "
                              "Start the sync service, then press UPLOAD again.")
            .arg(host, QString::number(SYNC_SERVICE_PORT));
    case SyncFailure::UnknownHost:
        return QStringLiteral("The host name %1 of the sync service is not known on this computer's network. "
                              "Correct the setting ZEV_SYNC_HOST, or remove it to use localhost, "
                              "then press UPLOAD again.")
            .arg(host);
    case SyncFailure::UntrustedCertificate:
        return QStringLiteral("The sync service's certificate is not signed by an authority this computer trusts. "
                              "Set ZEV_CA_FILE to the PEM file of the authority that signed it, "
                              "then press UPLOAD again.");
    case SyncFailure::CertificateForAnotherHost:
        // The marker %1 stands twice, and a single arg() fills both places: with localhost the
        // text speaks of another name "than localhost" and of a certificate "for localhost".
        return QStringLiteral("The sync service's certificate is made out for another host name than %1. "
                              "Set ZEV_SYNC_HOST to the name in the certificate, or give the service a "
                              "certificate for %1, then press UPLOAD again.")
            .arg(host);
    case SyncFailure::StatusFromService:
        return QStringLiteral("The sync service received the request but did not take the file. "
                              "Its log tells why; press UPLOAD again once that is put right.");
    case SyncFailure::ConnectionClosed:
        return QStringLiteral("The sync service broke the connection off before it answered; it may have "
                              "stopped or failed. Check that it is running, then press UPLOAD again.");
    case SyncFailure::TimedOut:
        return QStringLiteral("The sync service took the connection but gave no answer in time; it may be busy "
                              "or stuck. Wait a moment or restart it, then press UPLOAD again.");
    case SyncFailure::UnreadableAnswer:
        return QStringLiteral("The sync service sent an answer that is not HTTP or too large to read; it may be "
                              "another program or a faulty service. Check the sync service, then press UPLOAD again.");
    case SyncFailure::CancelledAfterSending:
        // The request was complete before the cancel, so pressing again straight away could send
        // the same garment twice. That is why this text asks for a check first.
        return QStringLiteral("The sync service had received the whole request when the wait for its answer was "
                              "cancelled, so it may sync the file all the same. Check the sync service before "
                              "you press UPLOAD again.");
    case SyncFailure::UnusableHostSetting:
        return QStringLiteral("ZEV_SYNC_HOST must hold a host name alone, such as localhost: no port, path or "
                              "other part of an address. Correct the setting or remove it, then press UPLOAD again.");
    case SyncFailure::UnusableMillisecondsSetting:
        // The function is not told which setting is meant, so the text says just "The setting";
        // whoever shows it has to name the setting elsewhere. The example holds: 120000 ms are 120
        // seconds, or two minutes.
        return QStringLiteral("The setting takes a whole number of milliseconds in decimal digits alone, such as "
                              "120000 for two minutes. Correct it, or remove it to use its default, "
                              "then press UPLOAD again.");
    case SyncFailure::UnreadableCaFile:
        return QStringLiteral("ZEV_CA_FILE must name a PEM file of CA certificates that this user can read. "
                              "Correct the path, or remove the setting to trust only the system's authorities, "
                              "then press UPLOAD again.");
    case SyncFailure::OversizedCaFile:
        // Kept apart from UnreadableCaFile because the remedy differs: there the path or the right
        // to read is at fault, here the file can be found but is not a plausible list of
        // certificates.
        return QStringLiteral("A file of CA certificates is far smaller, so the setting names the wrong file. "
                              "Point ZEV_CA_FILE at the PEM file of the sync service's authority, "
                              "then press UPLOAD again.");
    case SyncFailure::NoOpenFile:
        return QStringLiteral("Open the garment in the host, or save a new one to a file, "
                              "then press UPLOAD again.");
    case SyncFailure::PathNotUtf8:
        return QStringLiteral("The sync service can only be told paths in UTF-8. Save the garment under a "
                              "folder and file name in UTF-8, then press UPLOAD again.");
    // Leaves the switch instead of returning, so that the general text below also serves as the
    // function's last return and no path ends without a value.
    case SyncFailure::Unreachable:
        break;
    }
    // Names both settings because the exact cause is not known at this point; either of them may
    // be what keeps the service out of reach.
    return QStringLiteral("The sync service at %1 could not be reached. Check that it is running and that the "
                          "settings ZEV_SYNC_HOST and ZEV_CA_FILE are right, then press UPLOAD again.")
        .arg(host);
}

// A relative folder is completed with the process's current directory at the time of the call:
// with /work as that directory, out/turntable is shown as /work/out/turntable. An absolute folder
// is shown unchanged, and whether it exists is not tested.
QString writtenFilesNote(const QString& turntableFolder)
{
    return QStringLiteral("The written files stay on disk; the colorway files are in %1.")
        .arg(QDir::current().absoluteFilePath(turntableFolder));
}

// For a click that wrote no file, so there is no folder to point to. The choice between this note
// and writtenFilesNote lies with the caller.
QString nothingWrittenNote()
{
    return QStringLiteral("Nothing was written.");
}

} // namespace ZEVAPI
