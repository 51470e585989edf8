// The sync window's upload: UPLOAD runs the upload job with the window's choices, shows its
// steps in the progress windows and its outcome's box.

#include "sync/Qt3.h"

#include "core/BoundaryConstants.h"
#include "core/HttpsExchange.h"
#include "core/WaitCursor.h"
#include "sync/FocusReturn.h"
#include "sync/SyncWindowChoices.h"
#include "sync/SyncWindowProgress.h"
#include "sync/UploadJob.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

namespace ZEVAPI {

namespace {

// The name of a box's state, in its dynamic property, for whoever drives the plug-in.
const char* syncOutcomeName(SyncState state)
{
    switch (state) {
    case SyncState::Done:
        return SYNC_OUTCOME_DONE;
    case SyncState::Unknown:
        return SYNC_OUTCOME_UNKNOWN;
    case SyncState::NotDone:
        break;
    }
    return SYNC_OUTCOME_NOT_SYNCED;
}

// The box an upload gave, without parent, with a single OK button.
void showBox(const SyncBox& shown)
{
    QMessageBox box(QMessageBox::Information, shown.title, shown.text, QMessageBox::Ok);
    box.setObjectName(shown.objectName);
    box.setInformativeText(shown.informativeText);
    box.setProperty(SYNC_OUTCOME_PROPERTY, QLatin1String(syncOutcomeName(shown.state)));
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

void showBoxOf(const UploadOutcome& outcome)
{
    if (outcome.showsBox())
        showBox(outcome.box);
}

// UPLOAD disabled for as long as it lives; enabled again after, when it was before.
class UploadButtonDisabled
{
public:
    explicit UploadButtonDisabled(QPushButton* button)
        : button(button)
        , wasEnabled(button && button->isEnabled())
    {
        if (button)
            button->setEnabled(false);
    }
    ~UploadButtonDisabled()
    {
        if (button)
            button->setEnabled(wasEnabled);
    }
    UploadButtonDisabled(const UploadButtonDisabled&) = delete;
    UploadButtonDisabled& operator=(const UploadButtonDisabled&) = delete;

private:
    QPointer<QPushButton> button;
    bool wasEnabled;
};

} // namespace

void QtRender::sendFileTo(QString path, bool createNewVersion, QString versionName)
{
    const FocusReturn focusReturn(*this);
    SyncWindowProgress progress(this, waitingExchangeCancel);
    showBoxOf(sendFileToSyncService(path, createNewVersion, versionName, progress));
}

void QtRender::getRequest(QUrl url, QByteArray body)
{
    const FocusReturn focusReturn(*this);
    SyncWindowProgress progress(this, waitingExchangeCancel);
    showBoxOf(postToSyncService(url, body, progress));
}

void QtRender::ButtonUploadSlot()
{
    if (uploadRunning)
        return;
    // The focus comes back once UPLOAD is enabled again, after the click's windows and box.
    const FocusReturn focusReturn(*this);
    // UPLOAD disabled and the wait cursor from here to the end of the click, its box included.
    const WaitCursor waitCursor;
    const UploadButtonDisabled disabled(uploadButton);
    const QScopedValueRollback<bool> running(uploadRunning, true);
    SyncWindowProgress progress(this, waitingExchangeCancel);
    UploadJob job(uploadChoicesOf(*this), progress);
    showBoxOf(job.run());
}

bool QtRender::endWaitByEscape()
{
    if (!waitingExchangeCancel)
        return false;
    waitingExchangeCancel->cancel();
    return true;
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
