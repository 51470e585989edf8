// One UPLOAD click from its choices to its outcome, without widgets: the checks, the host's writes, the request.

#include "sync/UploadJob.h"

#include "core/HostText.h"
#include "core/HttpsExchange.h"
#include "core/RuntimeSettings.h"
#include "host/APICommand.h"
#include "sync/ColorwayRender.h"
#include "sync/MissingOutputs.h"
#include "sync/SyncRequest.h"
#include "sync/TurntableFolder.h"
#include "sync/UploadProgress.h"

#include <optional>
#include <string>

namespace ZEVAPI {

namespace {

using Ending = UploadOutcome::Ending;

// What stops a request before anything is written or sent: the box's kind and what its
// text quotes. Nothing when the kind is empty.
struct Refusal
{
    std::optional<SyncBoxKind> kind;
    QString said;
    QString setting;
};

Refusal refusalOf(RuntimeSettings::SettingProblem problem)
{
    using Problem = RuntimeSettings::SettingProblem;
    switch (problem) {
    case Problem::TransferTimeoutNotMilliseconds:
    case Problem::TransferDeadlineNotMilliseconds: {
        const char* variable = problem == Problem::TransferTimeoutNotMilliseconds
            ? RuntimeSettings::TRANSFER_TIMEOUT_VARIABLE
            : RuntimeSettings::TRANSFER_DEADLINE_VARIABLE;
        return {SyncBoxKind::UnusableMillisecondsSetting, RuntimeSettings::settingText(variable),
                QLatin1String(variable)};
    }
    case Problem::CaFileNotReadable:
        return {SyncBoxKind::UnreadableCaFile, RuntimeSettings::caFileSetting(), {}};
    case Problem::CaFileOversized:
        return {SyncBoxKind::OversizedCaFile, RuntimeSettings::caFileSetting(), {}};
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
        return {{SyncBoxKind::UnusableHostSetting, RuntimeSettings::syncServiceHostSetting(), {}}, {}, {}};
    return exchangeSettings();
}

// The open file's path that cannot be sent: none, one that holds a NUL (which names no
// file, and which the text made of it would cut), or one that is not UTF-8.
Refusal unusableOpenFilePath(const std::string& path)
{
    if (path.empty())
        return {SyncBoxKind::NoOpenFile, {}, {}};
    if (path.find('\0') != std::string::npos)
        return {SyncBoxKind::PathHoldsNul, {}, {}};
    if (!isLosslessHostText(path))
        return {SyncBoxKind::PathNotUtf8, {}, {}};
    return {};
}

// The outcome of a refusal: its box, with what became of the click's files (filesNote;
// empty outside a click).
UploadOutcome refused(const Refusal& refusal, const QString& host, const QString& filesNote)
{
    SyncBoxFacts facts;
    facts.host = host;
    facts.said = refusal.said;
    facts.setting = refusal.setting;
    facts.filesNote = filesNote;
    return {Ending::Refused, syncBox(*refusal.kind, SyncState::NotDone, facts)};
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
// facts holds what the box tells beside the exchange's own result: NEW VERSION and, within
// a click, what became of its files.
UploadOutcome exchangeWithService(const QUrl& url, const QByteArray& body, const ServiceSettings& settings,
                                  UploadProgress& progress, SyncBoxFacts facts)
{
    const HttpsRequest request {url, QByteArrayLiteral("POST"), {{"Content-Type", "application/json"}}, body};
    HttpsExchangeCancel cancel;
    HttpsExchangeResult result;
    {
        // The window keeps taking input while it waits.
        const ShownWait wait(progress, url.host(), cancel);
        result = exchangeOverHttps(request, settings.tls, settings.timeouts, QEventLoop::AllEvents, &cancel);
    }
    facts.host = url.host();
    switch (result.error) {
    case HttpsExchangeResult::Error::None:
        if (facts.missingOutputs.isEmpty())
            return {Ending::Synced, {}};
        // The notice lists the missing outputs itself, without the files note.
        facts.filesNote.clear();
        return {Ending::Synced, syncBox(SyncBoxKind::OutputsMissing, SyncState::Done, facts)};
    // A wait that the application's quitting ended tells nothing, and so does the user's
    // cancel before the service had the whole request; after that, the service may act on it.
    case HttpsExchangeResult::Error::Interrupted:
        return {Ending::QuitDuringWait, {}};
    case HttpsExchangeResult::Error::Cancelled:
        if (!result.requestWritten)
            return {Ending::Cancelled, {}};
        return {Ending::Cancelled, exchangeFailureBox(result, facts)};
    default:
        break;
    }
    return {Ending::Failed, exchangeFailureBox(result, facts)};
}

// What the host's writes of a click came to: the render's plan and its execution, and the
// writes made, the open file's save included.
struct ClickWrites
{
    RenderPlan plan;
    RenderResult rendered;
    int writes = 0;
    bool cancelled = false;
};

// The host saves the open file (given its wide path when it offers the export interface),
// then the render is planned with the colorways the host tells and carried out; the
// user's cancel after a write stops them.
ClickWrites writeClickFiles(const UploadChoices& choices, UploadProgress& progress, const std::wstring* openFile,
                            const QString& turntableFolder)
{
    ExportAPIInterface* exporter = APICommand::getInstance()->GetExportAPI();
    progress.beginWrites(int(exporter != nullptr) + plannedRenderWrites(choices.render, choices.shownColorwayRows),
                         turntableFolder);
    ClickWrites written;
    if (exporter && openFile) {
        progress.aboutToSave(fileNameOf(QString::fromStdWString(*openFile)));
        exporter->WriteOpenFile(*openFile, 0);
        written.writes = 1;
        written.cancelled = !progress.wrote();
    }
    if (!written.cancelled) {
        if (const std::optional<HostColorways> told = hostColorways(choices.colorwayRows)) {
            written.plan = planRender(choices.render, *told);
            written.rendered = executeRender(written.plan, &progress);
            written.writes += written.rendered.writes;
            written.cancelled = written.rendered.cancelled;
        }
    }
    const bool endedByUser = !progress.endWrites();
    written.cancelled = written.cancelled || endedByUser;
    return written;
}

} // namespace

UploadJob::UploadJob(const UploadChoices& choices, UploadProgress& progress)
    : choices(choices)
    , progress(progress)
{ }

UploadOutcome UploadJob::run()
{
    APICommand* command = APICommand::getInstance();
    UtilityAPIInterface* utility = command->GetUtilityAPI();
    if (!utility)
        return {Ending::NothingToDo, {}};
    const bool writes = choices.render.exportGlb || choices.render.renderTurntable;
    ExportAPIInterface* exporter = command->GetExportAPI();

    // What cannot make a sound request stops the click before it changes anything on disk.
    const QString host = RuntimeSettings::syncServiceHost();
    const ServiceSettings settings = serviceSettings(host);
    Refusal refusal = settings.refusal;
    std::string openFilePath;
    // The wide path, read here when the host is to save the file, so that a NUL in it
    // stops the click as one in the 8-bit path does.
    std::optional<std::wstring> wideOpenFilePath;
    if (!refusal.kind) {
        openFilePath = utility->GetOpenFilePath();
        refusal = unusableOpenFilePath(openFilePath);
    }
    if (!refusal.kind && writes && exporter) {
        wideOpenFilePath = utility->GetOpenFilePathW();
        if (wideOpenFilePath->find(L'\0') != std::wstring::npos)
            refusal.kind = SyncBoxKind::PathHoldsNul;
    }
    if (refusal.kind)
        return refused(refusal, host, nothingWrittenNote());

    // What deleteTurntable() does, with the path just read: the host is asked for it once.
    const QString turntable = turntableFolderOf(fromHostText(openFilePath));
    removeFolderIfPresent(turntable);
    if (!writes)
        return {Ending::NothingToDo, {}};

    const ClickWrites written
        = writeClickFiles(choices, progress, wideOpenFilePath ? &*wideOpenFilePath : nullptr, turntable);
    // A cancelled click keeps what was written and sends nothing.
    if (written.cancelled)
        return {Ending::Cancelled, {}};
    SyncBoxFacts click;
    click.createNewVersion = choices.createNewVersion;
    click.plannedOutputs = written.plan.outputs.size();
    click.missingOutputs = missingOutputs(written.plan, written.rendered);
    click.turntableFolder = turntable;
    click.filesNote = written.writes > 0 ? writtenFilesNote(turntable) : nothingWrittenNote();
    if (!click.missingOutputs.isEmpty())
        click.filesNote += QLatin1Char('\n') + missingOutputsNote(click.missingOutputs, click.plannedOutputs);
    return exchangeWithService(syncRequestUrl(host, fromHostText(utility->GetOpenFilePath())),
                               syncRequestBody(choices.createNewVersion, choices.versionName), settings, progress,
                               click);
}

UploadOutcome sendFileToSyncService(const QString& path, bool createNewVersion, const QString& versionName,
                                    UploadProgress& progress)
{
    const QString host = RuntimeSettings::syncServiceHost();
    const ServiceSettings settings = serviceSettings(host);
    if (settings.refusal.kind)
        return refused(settings.refusal, host, QString());
    SyncBoxFacts facts;
    facts.createNewVersion = createNewVersion;
    return exchangeWithService(syncRequestUrl(host, path), syncRequestBody(createNewVersion, versionName), settings,
                               progress, facts);
}

UploadOutcome postToSyncService(const QUrl& url, const QByteArray& body, UploadProgress& progress)
{
    const ServiceSettings settings = exchangeSettings();
    if (settings.refusal.kind)
        return refused(settings.refusal, url.host(), QString());
    // The body is the caller's own: whether it asks for a new version is not known here.
    return exchangeWithService(url, body, settings, progress, SyncBoxFacts());
}

} // namespace ZEVAPI
