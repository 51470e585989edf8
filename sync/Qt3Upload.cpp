// The sync window's upload: UPLOAD runs the upload job with the window's choices, shows its
// steps in the progress windows and its outcome's box.

#include "sync/Qt3.h"

#include "core/BoundaryConstants.h"
#include "core/HttpsExchange.h"
#include "sync/FocusReturn.h"
#include "sync/ServiceWait.h"
#include "sync/SyncWindowChoices.h"
#include "sync/UploadJob.h"
#include "sync/UploadProgress.h"
#include "sync/UploadRun.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>

#include <optional>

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

// The sync window's side of an upload's steps: the click's run shows the host's writes, a
// wait window the wait for the sync service. Without a run (sendFileTo() and getRequest()
// on their own), there are no writes to show.
class SyncWindowProgress final : public UploadProgress
{
public:
    // While the wait lasts, escapeEnds points at its cancel, for the window's Escape.
    SyncWindowProgress(QWidget& window, UploadRun* run, HttpsExchangeCancel*& escapeEnds)
        : window(window)
        , run(run)
        , escapeEnds(escapeEnds)
    { }

    void beginWrites(int plannedWrites, const QString& turntableFolder) override
    {
        if (run)
            run->beginWrites(plannedWrites, turntableFolder);
    }
    void planMoreWrites(int writesToCome) override
    {
        if (run)
            run->planMoreWrites(writesToCome);
    }
    void aboutToSave(const QString& fileName) override
    {
        if (run)
            run->aboutToSave(fileName);
    }
    void aboutToWriteGlb(const QString& colorway, int k, int n) override
    {
        if (run)
            run->aboutToWriteGlb(colorway, k, n);
    }
    void aboutToWriteTurntableImage(const QString& colorway, int k, int n) override
    {
        if (run)
            run->aboutToWriteTurntableImage(colorway, k, n);
    }
    bool wrote() override { return !run || run->wrote(); }
    bool endWrites() override
    {
        if (!run)
            return true;
        run->endWrites();
        return !run->cancelled();
    }

    // The window keeps taking input while it waits; a long wait shows its progress window.
    void beginWait(const QString& host, HttpsExchangeCancel& cancel) override
    {
        wait.emplace(&window, host, cancel);
        escapeEndedBefore = escapeEnds;
        escapeEnds = &cancel;
    }
    void endWait() override
    {
        escapeEnds = escapeEndedBefore;
        wait.reset();
    }

private:
    QWidget& window;
    UploadRun* run;
    HttpsExchangeCancel*& escapeEnds;
    HttpsExchangeCancel* escapeEndedBefore = nullptr;
    std::optional<ServiceWait> wait;
};

} // namespace

void QtRender::sendFileTo(QString path, bool createNewVersion, QString versionName)
{
    const FocusReturn focusReturn(*this);
    SyncWindowProgress progress(*this, nullptr, waitingExchangeCancel);
    showBoxOf(sendFileToSyncService(path, createNewVersion, versionName, progress));
}

void QtRender::getRequest(QUrl url, QByteArray body)
{
    const FocusReturn focusReturn(*this);
    SyncWindowProgress progress(*this, nullptr, waitingExchangeCancel);
    showBoxOf(postToSyncService(url, body, progress));
}

void QtRender::ButtonUploadSlot()
{
    if (uploadRunning)
        return;
    // The focus comes back once UPLOAD is enabled again, after the click's windows and box.
    const FocusReturn focusReturn(*this);
    // UPLOAD disabled and the wait cursor from here to the end of the click, its box included.
    UploadRun run(this, uploadButton);
    const QScopedValueRollback<bool> running(uploadRunning, true);
    SyncWindowProgress progress(*this, &run, waitingExchangeCancel);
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
