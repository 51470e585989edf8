// The sync window's side of an upload's steps: its two progress windows with their Cancel,
// over the host's writes and over the wait for the sync service, and Escape's way to the wait.

#pragma once

#include "sync/UploadProgress.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <memory>

class QLabel;
class QProgressDialog;
class QWidget;

namespace ZEVAPI {

// What the sync window shows of one upload, for as long as the object lives; the progress
// windows, children of the sync window titled "Tandro SYNC progress", exist only while
// their step lasts and each appears only once it has lasted about half a second, so that a
// quick upload costs no window. Without writes (sendFileTo() and getRequest() on their own)
// only the wait shows.
//
// While the host writes (beginWrites() to endWrites()), a window-modal progress window
// tells what is being made and counts the writes, and offers Cancel. The host's calls
// cannot be interrupted: Cancel is seen by wrote(), after the write under way. Its label
// shows the names in it as written; a long one is cut short with "…", and the tooltip
// holds the whole label.
//
// While the sync service is waited for (beginWait() to endWait()), a progress window that
// leaves the sync window taking input says whom it waits for with a busy bar and offers
// Cancel, which cancels the exchange; so does the sync window's Escape, through
// escapeEnds, from the wait's start.
class SyncWindowProgress final : public UploadProgress
{
public:
    // escapeEnds points at the wait's cancel while a wait lasts, and is as it was otherwise.
    SyncWindowProgress(QWidget* syncWindow, HttpsExchangeCancel*& escapeEnds);
    ~SyncWindowProgress() override;

    void beginWrites(int plannedWrites, const QString& turntableFolder) override;
    void planMoreWrites(int writesToCome) override;
    void aboutToSave(const QString& fileName) override;
    void aboutToWriteGlb(const QString& colorway, int k, int n) override;
    void aboutToWriteTurntableImage(const QString& colorway, int k, int n) override;
    // Counts the write and, once the progress window shows, lets it paint and take the
    // user's Cancel.
    bool wrote() override;
    // Closes the writes' progress window.
    bool endWrites() override;

    void beginWait(const QString& host, HttpsExchangeCancel& cancel) override;
    void endWait() override;

private:
    // The label pattern with its "%1" standing for name.
    void label(const QString& pattern, const QString& name);
    void showLabel();
    bool writesLastLong() const;
    void showWritesWindow();
    void showWaitWindow();

    QWidget* syncWindow;
    HttpsExchangeCancel*& escapeEnds;

    // The writes. Runs from beginWrites() to endWrites().
    QElapsedTimer writeClock;
    std::unique_ptr<QProgressDialog> writesWindow;
    // The writes' window's label, which the window owns.
    QLabel* writesLabel = nullptr;
    int plannedWrites = 1;
    QString labelPattern;
    QString labelName;
    int writes = 0;
    bool userCancelled = false;

    // The wait.
    QString waitHost;
    HttpsExchangeCancel* waitCancel = nullptr;
    HttpsExchangeCancel* escapeEndedBefore = nullptr;
    QTimer waitWindowDelay;
    std::unique_ptr<QProgressDialog> waitWindow;
};

} // namespace ZEVAPI
