// The sync window's upload: UPLOAD has the host save the open file, renders, and tells
// the sync service over HTTPS which file to take.

#include "sync/Qt3.h"

#include "core/HostText.h"
#include "core/HttpsExchange.h"
#include "core/RuntimeSettings.h"
#include "host/APICommand.h"
#include "sync/SyncRequest.h"
#include "sync/TurntableFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>

#include <string>

namespace ZEVAPI {

namespace {

const char CONNECTION_ERROR_TITLE[] = "Connection error ";
const char TIMEOUT_TEXT[] = "The sync service did not answer in time.";
const char CLOSED_TEXT[] = "The sync service closed the connection before answering; nothing was synced.";
const char NOT_UTF8_TEXT[]
    = "The open file's path is not valid UTF-8, so it cannot be sent. Nothing was written or sent.";

void showConnectionError(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(CONNECTION_ERROR_TITLE), text, QMessageBox::Ok);
    box.exec();
}

QString unusableHostText()
{
    return QStringLiteral("The setting ZEV_SYNC_HOST is not a host name: \"%1\". Nothing was sent.")
        .arg(RuntimeSettings::syncServiceHostSetting());
}

QString oversizedCaFileText()
{
    return QStringLiteral("The setting ZEV_CA_FILE names a file larger than 16 MiB: %1. Nothing was sent.")
        .arg(RuntimeSettings::caFileSetting());
}

// The box text for a setting that cannot make a sound request, or the empty text.
QString unusableSettingText()
{
    if (RuntimeSettings::syncServiceHost().isEmpty())
        return unusableHostText();
    if (!RuntimeSettings::tlsConfiguration())
        return oversizedCaFileText();
    return QString();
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
    case HttpsExchangeResult::Error::Network:
    case HttpsExchangeResult::Error::None:
        break;
    }
    return result.errorText;
}

// Shows that an upload is under way while it waits for the sync service: the UPLOAD
// button disabled and a wait cursor, both restored when the wait ends.
class UploadWaitIndicator
{
public:
    explicit UploadWaitIndicator(QPushButton* button)
        : button(button)
        , buttonWasEnabled(button && button->isEnabled())
    {
        if (button)
            button->setEnabled(false);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }

    ~UploadWaitIndicator()
    {
        QGuiApplication::restoreOverrideCursor();
        if (button)
            button->setEnabled(buttonWasEnabled);
    }

    UploadWaitIndicator(const UploadWaitIndicator&) = delete;
    UploadWaitIndicator& operator=(const UploadWaitIndicator&) = delete;

private:
    QPointer<QPushButton> button;
    bool buttonWasEnabled;
};

} // namespace

void QtRender::sendFileTo(QString path, bool createNewVersion, QString versionName)
{
    const QString host = RuntimeSettings::syncServiceHost();
    if (host.isEmpty()) {
        showConnectionError(unusableHostText());
        return;
    }
    getRequest(syncRequestUrl(host, path), syncRequestBody(createNewVersion, versionName));
}

void QtRender::getRequest(QUrl url, QByteArray body)
{
    const std::optional<QSslConfiguration> tls = RuntimeSettings::tlsConfiguration();
    if (!tls) {
        showConnectionError(oversizedCaFileText());
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    HttpsExchangeResult result;
    {
        UploadWaitIndicator indicator(uploadButton);
        // The window keeps taking input while it waits.
        result = exchangeOverHttps(request, QByteArrayLiteral("POST"), body, *tls, QEventLoop::AllEvents);
    }
    if (!result.succeeded())
        showConnectionError(failureText(result));
}

void QtRender::ButtonUploadSlot()
{
    if (uploadInProgress)
        return;
    UtilityAPIInterface* utility = APICommand::getInstance()->GetUtilityAPI();
    if (!utility)
        return;

    // What cannot make a sound request stops the click before it changes anything on disk.
    QString refusal = unusableSettingText();
    std::string openFilePath;
    if (refusal.isEmpty()) {
        openFilePath = utility->GetOpenFilePath();
        if (!isLosslessHostText(openFilePath))
            refusal = QString::fromLatin1(NOT_UTF8_TEXT);
    }
    if (!refusal.isEmpty()) {
        showConnectionError(refusal);
        return;
    }

    // What deleteTurntable() does, with the path just read: the host is asked for it once.
    QDir previousTurntable(turntableFolderOf(fromHostText(openFilePath)));
    if (previousTurntable.exists())
        deleteFolder(previousTurntable);
    if (!exportGlbBox->isChecked() && !renderTurntableBox->isChecked())
        return;

    uploadInProgress = true;
    const bool createNewVersion = newVersionBox->isChecked();
    const QString versionName = createNewVersion ? versionNameEdit->text() : QString();

    if (ExportAPIInterface* exporter = APICommand::getInstance()->GetExportAPI())
        exporter->WriteOpenFile(utility->GetOpenFilePathW(), 0);
    ButtonRenderSlot();

    sendFileTo(fromHostText(utility->GetOpenFilePath()), createNewVersion, versionName);
    uploadInProgress = false;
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
