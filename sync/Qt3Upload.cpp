// The sync window's upload: UPLOAD has the host save the open file, renders, and tells
// the sync service over HTTPS which file to take.

#include "sync/Qt3.h"

#include "host/APICommand.h"
#include "core/HostText.h"
#include "core/RuntimeSettings.h"
#include "sync/SyncRequest.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>

namespace ZEVAPI {

namespace {

const char CONNECTION_ERROR_TITLE[] = "Connection error ";
const char TIMEOUT_TEXT[] = "The sync service did not answer in time.";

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
    getRequest(syncRequestUrl(RuntimeSettings::syncServiceHost(), path),
               syncRequestBody(createNewVersion, versionName));
}

void QtRender::getRequest(QUrl url, QByteArray body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setSslConfiguration(RuntimeSettings::tlsConfiguration());
    request.setTransferTimeout(RuntimeSettings::transferTimeoutMs());

    // A manager of its own, so that a failed handshake of an earlier upload leaves nothing behind.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.post(request, body);
    {
        UploadWaitIndicator indicator(uploadButton);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
    }

    if (reply->error() != QNetworkReply::NoError) {
        // Nothing here aborts the reply, so a cancelled exchange is the transfer timeout,
        // whose own text ("Operation canceled") would not tell the user what happened.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError;
        QMessageBox box(QMessageBox::Information, QString::fromLatin1(CONNECTION_ERROR_TITLE),
                        timedOut ? QString::fromLatin1(TIMEOUT_TEXT) : reply->errorString(), QMessageBox::Ok);
        box.exec();
    }
    reply->deleteLater();
}

void QtRender::ButtonUploadSlot()
{
    if (uploadInProgress)
        return;
    UtilityAPIInterface* utility = APICommand::getInstance()->GetUtilityAPI();
    if (!utility)
        return;

    deleteTurntable();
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
