// One UPLOAD click from its choices to its outcome, without widgets: the checks, the host's writes, the request.

#include "sync/UploadJob.h"

#include "core/HostText.h"
#include "core/HttpsExchange.h"
#include "core/RuntimeSettings.h"
#include "host/APICommand.h"
#include "sync/SyncFailureHelp.h"
#include "sync/SyncRequest.h"
#include "sync/TurntableFolder.h"
#include "sync/UploadProgress.h"

#include <string>

namespace ZEVAPI {

namespace {

using Ending = UploadOutcome::Ending;

const char TIMEOUT_TEXT[] = "The sync service did not answer in time.";
const char CLOSED_TEXT[] = "The sync service closed the connection before answering; nothing was synced.";
const char NO_OPEN_FILE_TEXT[]
    = "No garment file is open in the host, so there is nothing to sync. Nothing was written or sent.";
const char UNREADABLE_TEXT[] = "The sync service's answer could not be read; the file may not have been synced.";
const char CANCELLED_AFTER_SENDING_TEXT[]
    = "UPLOAD was cancelled after the request was sent; the sync service may still take the file.";
const char NOT_UTF8_TEXT[]
    = "The open file's path is not valid UTF-8, so it cannot be sent. Nothing was written or sent.";

QString unusableHostText()
{
    return QStringLiteral("The setting ZEV_SYNC_HOST is not a host name: \"%1\". Nothing was sent.")
        .arg(RuntimeSettings::syncServiceHostSetting());
}

QString notMillisecondsText(const char* variable)
{
    return QStringLiteral("The setting %1 is not a number of milliseconds from 1 to 2147483647: \"%2\". "
                          "Nothing was sent.")
        .arg(QLatin1String(variable), RuntimeSettings::settingText(variable));
}

QString unreadableCaFileText()
{
    return QStringLiteral("The setting ZEV_CA_FILE names no readable regular file: %1. Nothing was sent.")
        .arg(RuntimeSettings::caFileSetting());
}

QString oversizedCaFileText()
{
    return QStringLiteral("The setting ZEV_CA_FILE names a file larger than 16 MiB: %1. Nothing was sent.")
        .arg(RuntimeSettings::caFileSetting());
}

// What stops a request before anything is written or sent: the box's text and the cause.
// An empty text when nothing does.
struct Refusal
{
    QString text;
    SyncFailure cause = SyncFailure::Unreachable;
};

Refusal refusalOf(RuntimeSettings::SettingProblem problem)
{
    using Problem = RuntimeSettings::SettingProblem;
    switch (problem) {
    case Problem::TransferTimeoutNotMilliseconds:
        return {notMillisecondsText(RuntimeSettings::TRANSFER_TIMEOUT_VARIABLE),
                SyncFailure::UnusableMillisecondsSetting};
    case Problem::TransferDeadlineNotMilliseconds:
        return {notMillisecondsText(RuntimeSettings::TRANSFER_DEADLINE_VARIABLE),
                SyncFailure::UnusableMillisecondsSetting};
    case Problem::CaFileNotReadable:
        return {unreadableCaFileText(), SyncFailure::UnreadableCaFile};
    case Problem::CaFileOversized:
        return {oversizedCaFileText(), SyncFailure::OversizedCaFile};
    case Problem::None:
        break;
    }
    return {};
}

// The settings an exchange with the sync service uses, read and checked once before
// anything is written or sent, and then passed to the exchange as they are.
struct ServiceSettings
{
    // The first setting that cannot make a sound request.
    Refusal refusal;
    QSslConfiguration tls;
    HttpsExchangeTimeouts timeouts;
};

// The two millisecond settings, then the CA file.
ServiceSettings exchangeSettings()
{
    const RuntimeSettings::ExchangeSettings read = RuntimeSettings::exchangeSettings();
    return {refusalOf(read.problem), read.tls, {read.transferTimeoutMs, read.transferDeadlineMs}};
}

// The sync host (as syncServiceHost() gives it) first, then the exchange's settings.
ServiceSettings serviceSettings(const QString& host)
{
    if (host.isEmpty())
        return {{unusableHostText(), SyncFailure::UnusableHostSetting}, {}, {}};
    return exchangeSettings();
}

// The open file's path that cannot be sent: none, or one that is not UTF-8.
Refusal unusableOpenFilePath(const std::string& path)
{
    if (path.empty())
        return {QString::fromLatin1(NO_OPEN_FILE_TEXT), SyncFailure::NoOpenFile};
    if (!isLosslessHostText(path))
        return {QString::fromLatin1(NOT_UTF8_TEXT), SyncFailure::PathNotUtf8};
    return {};
}

QString failureText(const HttpsExchangeResult& result)
{
    switch (result.error) {
    case HttpsExchangeResult::Error::TimedOut:
        return QString::fromLatin1(TIMEOUT_TEXT);
    case HttpsExchangeResult::Error::Status:
        return QStringLiteral("The sync service answered %1; nothing was synced.")
            .arg((QString::number(result.status) + QLatin1Char(' ') + result.reason).trimmed());
    case HttpsExchangeResult::Error::ClosedBeforeAnswer:
        return QString::fromLatin1(CLOSED_TEXT);
    case HttpsExchangeResult::Error::UnreadableAnswer:
        return QString::fromLatin1(UNREADABLE_TEXT);
    default:
        break;
    }
    return result.errorText;
}

// The outcome with a box: what failed as its text, and as its informative text the cause in
// plain words and the next step for the sync service at host, then, within a click, what
// became of its files (filesNote; empty outside a click).
UploadOutcome boxed(Ending ending, const QString& text, SyncFailure cause, const QString& host,
                    const QString& filesNote)
{
    QString informative = syncFailureHelp(cause, host);
    if (!filesNote.isEmpty())
        informative += QStringLiteral("\n\n") + filesNote;
    return {ending, text, informative};
}

// The file name part of a path, after its last '/' or '\\'.
QString fileNameOf(const QString& path)
{
    const int separator = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

// The wait for the answer told to progress for as long as the exchange lasts.
class ShownWait
{
public:
    ShownWait(UploadProgress& progress, const QString& host, HttpsExchangeCancel& cancel)
        : progress(progress)
    {
        progress.beginWait(host, cancel);
    }
    ~ShownWait() { progress.endWait(); }
    ShownWait(const ShownWait&) = delete;
    ShownWait& operator=(const ShownWait&) = delete;

private:
    UploadProgress& progress;
};

// The one exchange with the sync service, with the settings checked before, and its outcome.
UploadOutcome exchangeWithService(const QUrl& url, const QByteArray& body, const ServiceSettings& settings,
                                  UploadProgress& progress, const QString& filesNote)
{
    const HttpsRequest request {url, QByteArrayLiteral("POST"), {{"Content-Type", "application/json"}}, body};
    HttpsExchangeCancel cancel;
    HttpsExchangeResult result;
    {
        // The window keeps taking input while it waits.
        const ShownWait wait(progress, url.host(), cancel);
        result = exchangeOverHttps(request, settings.tls, settings.timeouts, QEventLoop::AllEvents, &cancel);
    }
    switch (result.error) {
    case HttpsExchangeResult::Error::None:
        return {Ending::Synced, {}, {}};
    // A wait that the application's quitting ended tells nothing, and so does the user's
    // cancel before the service had the whole request; after that, the service may act on it.
    case HttpsExchangeResult::Error::Interrupted:
        return {Ending::QuitDuringWait, {}, {}};
    case HttpsExchangeResult::Error::Cancelled:
        if (!result.requestWritten)
            return {Ending::Cancelled, {}, {}};
        return boxed(Ending::Cancelled, QString::fromLatin1(CANCELLED_AFTER_SENDING_TEXT),
                     SyncFailure::CancelledAfterSending, url.host(), filesNote);
    default:
        break;
    }
    return boxed(Ending::Failed, failureText(result), syncFailureOf(result), url.host(), filesNote);
}

} // namespace

UploadJob::UploadJob(const UploadChoices& choices, UploadProgress& progress)
    : choices(choices)
    , progress(progress)
{ }

UploadOutcome UploadJob::run()
{
    UtilityAPIInterface* utility = APICommand::getInstance()->GetUtilityAPI();
    if (!utility)
        return {Ending::NothingToDo, {}, {}};

    // What cannot make a sound request stops the click before it changes anything on disk.
    const QString host = RuntimeSettings::syncServiceHost();
    const ServiceSettings settings = serviceSettings(host);
    Refusal refusal = settings.refusal;
    std::string openFilePath;
    if (refusal.text.isEmpty()) {
        openFilePath = utility->GetOpenFilePath();
        refusal = unusableOpenFilePath(openFilePath);
    }
    if (!refusal.text.isEmpty())
        return boxed(Ending::Refused, refusal.text, refusal.cause, host, nothingWrittenNote());

    // What deleteTurntable() does, with the path just read: the host is asked for it once.
    const QString turntable = turntableFolderOf(fromHostText(openFilePath));
    removeFolderIfPresent(turntable);
    if (!choices.render.exportGlb && !choices.render.renderTurntable)
        return {Ending::NothingToDo, {}, {}};

    const RenderResult written = writeFiles(*utility, turntable);
    // A cancelled click keeps what was written and sends nothing.
    if (written.cancelled)
        return {Ending::Cancelled, {}, {}};
    const QString filesNote = written.writes > 0 ? writtenFilesNote(turntable) : nothingWrittenNote();
    return exchangeWithService(syncRequestUrl(host, fromHostText(utility->GetOpenFilePath())),
                               syncRequestBody(choices.createNewVersion, choices.versionName), settings, progress,
                               filesNote);
}

// The host saves the open file, then renders: the writes made and whether the user
// cancelled them.
RenderResult UploadJob::writeFiles(UtilityAPIInterface& utility, const QString& turntableFolder)
{
    ExportAPIInterface* exporter = APICommand::getInstance()->GetExportAPI();
    progress.beginWrites(int(exporter != nullptr) + plannedRenderWrites(choices.render, choices.shownColorwayRows),
                         turntableFolder);
    RenderResult written;
    if (exporter) {
        const std::wstring openFile = utility.GetOpenFilePathW();
        progress.aboutToSave(fileNameOf(QString::fromStdWString(openFile)));
        exporter->WriteOpenFile(openFile, 0);
        written.writes = 1;
        written.cancelled = !progress.wrote();
    }
    if (!written.cancelled) {
        const RenderResult rendered = renderColorways(choices.render, choices.colorwayRows, &progress);
        written.writes += rendered.writes;
        written.cancelled = rendered.cancelled;
    }
    const bool endedByUser = !progress.endWrites();
    written.cancelled = written.cancelled || endedByUser;
    return written;
}

UploadOutcome sendFileToSyncService(const QString& path, bool createNewVersion, const QString& versionName,
                                    UploadProgress& progress)
{
    const QString host = RuntimeSettings::syncServiceHost();
    const ServiceSettings settings = serviceSettings(host);
    if (!settings.refusal.text.isEmpty())
        return boxed(Ending::Refused, settings.refusal.text, settings.refusal.cause, host, QString());
    return exchangeWithService(syncRequestUrl(host, path), syncRequestBody(createNewVersion, versionName), settings,
                               progress, QString());
}

UploadOutcome postToSyncService(const QUrl& url, const QByteArray& body, UploadProgress& progress)
{
    const ServiceSettings settings = exchangeSettings();
    if (!settings.refusal.text.isEmpty())
        return boxed(Ending::Refused, settings.refusal.text, settings.refusal.cause, url.host(), QString());
    return exchangeWithService(url, body, settings, progress, QString());
}

} // namespace ZEVAPI
