// The sync window's upload: UPLOAD has the host save the open file, renders, and tells
// the sync service over HTTPS which file to take.

#include "sync/Qt3.h"

#include "core/HostText.h"
#include "core/HttpsExchange.h"
#include "core/RuntimeSettings.h"
#include "host/APICommand.h"
#include "sync/ColorwayRender.h"
#include "sync/ServiceWait.h"
#include "sync/SyncFailureHelp.h"
#include "sync/SyncRequest.h"
#include "sync/TurntableFolder.h"
#include "sync/UploadRun.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>

#include <string>

namespace ZEVAPI {

namespace {

const char CONNECTION_ERROR_TITLE[] = "Connection error ";
const char TIMEOUT_TEXT[] = "The sync service did not answer in time.";
const char CLOSED_TEXT[] = "The sync service closed the connection before answering; nothing was synced.";
const char NO_OPEN_FILE_TEXT[]
    = "No garment file is open in the host, so there is nothing to sync. Nothing was written or sent.";
const char UNREADABLE_TEXT[] = "The sync service's answer could not be read; the file may not have been synced.";
const char CANCELLED_AFTER_SENDING_TEXT[]
    = "UPLOAD was cancelled after the request was sent; the sync service may still take the file.";
const char NOT_UTF8_TEXT[]
    = "The open file's path is not valid UTF-8, so it cannot be sent. Nothing was written or sent.";

// The box of a failed upload: what failed as its text, and as its informative text the
// cause in plain words, the next step and, within a click, what became of its files.
void showConnectionError(const QString& text, const QString& help, const UploadRun* run)
{
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(CONNECTION_ERROR_TITLE), text, QMessageBox::Ok);
    QString informative = help;
    if (run) {
        informative += QStringLiteral("\n\n")
            + (run->writesMade() > 0 ? writtenFilesNote(run->turntableFolder()) : nothingWrittenNote());
    }
    box.setInformativeText(informative);
    // Both texts may quote what the service or a setting said: shown as the characters
    // they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    if (auto* informativeLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informativeLabel->setTextFormat(Qt::PlainText);
    // The box waits for the user: over the click's wait cursor it shows the usual one.
    const bool overWaitCursor = QGuiApplication::overrideCursor() != nullptr;
    if (overWaitCursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    box.exec();
    if (overWaitCursor)
        QGuiApplication::restoreOverrideCursor();
}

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

// What stops a click before it changes anything on disk: the box's text and the cause.
struct Refusal
{
    QString text;
    SyncFailure cause = SyncFailure::Unreachable;
};

// A setting that cannot make a sound request, the first in the order they are checked:
// the host, the two millisecond settings, the CA file. An empty text when there is none.
Refusal unusableSetting()
{
    if (RuntimeSettings::syncServiceHost().isEmpty())
        return {unusableHostText(), SyncFailure::UnusableHostSetting};
    using Problem = RuntimeSettings::SettingProblem;
    switch (RuntimeSettings::exchangeSettingProblem()) {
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

// The open file's path that cannot be sent: none, or one that is not UTF-8. An empty text
// when it can.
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

// The file name part of a path, after its last '/' or '\\'.
QString fileNameOf(const QString& path)
{
    const int separator = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

// The exchange with the sync service and its boxes; run is the click the exchange ends,
// null when the host calls sendFileTo() or getRequest() on its own.
void exchangeWithService(QtRender& window, const QUrl& url, const QByteArray& body, const UploadRun* run)
{
    const std::optional<QSslConfiguration> tls = RuntimeSettings::tlsConfiguration();
    if (!tls) {
        // The CA file changed after the click's checks.
        const Refusal refusal = unusableSetting();
        showConnectionError(refusal.text, syncFailureHelp(refusal.cause, url.host()), run);
        return;
    }
    const HttpsRequest request {url, QByteArrayLiteral("POST"), {{"Content-Type", "application/json"}}, body};

    HttpsExchangeCancel cancel;
    HttpsExchangeResult result;
    {
        // The window keeps taking input while it waits; a long wait shows its progress window.
        const ServiceWait wait(&window, url.host(), cancel);
        result = exchangeOverHttps(request, *tls, QEventLoop::AllEvents, &cancel);
    }
    // A wait that the application's quitting ended shows nothing, and so does the user's
    // cancel before the service had the whole request; after that, the service may act on it.
    if (result.error == HttpsExchangeResult::Error::Cancelled && result.requestWritten) {
        showConnectionError(QString::fromLatin1(CANCELLED_AFTER_SENDING_TEXT),
                            syncFailureHelp(SyncFailure::CancelledAfterSending, url.host()), run);
        return;
    }
    if (result.succeeded() || result.error == HttpsExchangeResult::Error::Interrupted
        || result.error == HttpsExchangeResult::Error::Cancelled)
        return;
    showConnectionError(failureText(result), syncFailureHelp(syncFailureOf(result), url.host()), run);
}

void sendToService(QtRender& window, const QString& path, bool createNewVersion, const QString& versionName,
                   const UploadRun* run)
{
    const QString host = RuntimeSettings::syncServiceHost();
    if (host.isEmpty()) {
        showConnectionError(unusableHostText(), syncFailureHelp(SyncFailure::UnusableHostSetting, host), run);
        return;
    }
    exchangeWithService(window, syncRequestUrl(host, path), syncRequestBody(createNewVersion, versionName), run);
}

} // namespace

void QtRender::sendFileTo(QString path, bool createNewVersion, QString versionName)
{
    sendToService(*this, path, createNewVersion, versionName, nullptr);
}

void QtRender::getRequest(QUrl url, QByteArray body)
{
    exchangeWithService(*this, url, body, nullptr);
}

void QtRender::ButtonUploadSlot()
{
    if (uploadRunning)
        return;
    UtilityAPIInterface* utility = APICommand::getInstance()->GetUtilityAPI();
    if (!utility)
        return;
    // UPLOAD disabled and the wait cursor from here to the end of the click.
    UploadRun run(this, uploadButton);
    const QScopedValueRollback<bool> running(uploadRunning, true);

    // The boxes' choices, read once for the whole click.
    const RenderChoices choices = renderChoicesOf(*this);

    // What cannot make a sound request stops the click before it changes anything on disk.
    Refusal refusal = unusableSetting();
    std::string openFilePath;
    if (refusal.text.isEmpty()) {
        openFilePath = utility->GetOpenFilePath();
        refusal = unusableOpenFilePath(openFilePath);
    }
    if (!refusal.text.isEmpty()) {
        showConnectionError(refusal.text, syncFailureHelp(refusal.cause, RuntimeSettings::syncServiceHost()), &run);
        return;
    }

    // What deleteTurntable() does, with the path just read: the host is asked for it once.
    const QString turntable = turntableFolderOf(fromHostText(openFilePath));
    QDir previousTurntable(turntable);
    if (previousTurntable.exists())
        deleteFolder(previousTurntable);
    if (!choices.exportGlb && !choices.renderTurntable)
        return;

    const bool createNewVersion = newVersionBox->isChecked();
    const QString versionName = createNewVersion ? versionNameEdit->text() : QString();

    if (ExportAPIInterface* exporter = APICommand::getInstance()->GetExportAPI()) {
        run.beginWrites(1 + plannedRenderWrites(choices, int(qMin(colorwayCount, maxColorwayRows))), turntable);
        const std::wstring openFile = utility->GetOpenFilePathW();
        run.aboutToSave(fileNameOf(QString::fromStdWString(openFile)));
        exporter->WriteOpenFile(openFile, 0);
        if (!run.wrote())
            return;
    }
    renderColorways(*this, choices, &run);
    run.endWrites();
    // A cancelled click keeps what was written and sends nothing.
    if (run.cancelled())
        return;

    sendToService(*this, fromHostText(utility->GetOpenFilePath()), createNewVersion, versionName, &run);
}

void QtRender::checkBoxNVSlot()
{
    if (newVersionBox->isChecked() && versionNameEdit->isHidden()) {
        versionNameEdit->show();
        versionNameEdit->setText(QString());
    } else if (!newVersionBox->isChecked() && !versionNameEdit->isHidden()) {
        versionNameEdit->hide();
    }
}

} // namespace ZEVAPI
