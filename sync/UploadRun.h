#pragma once

// One UPLOAD click's run: its wait cursor, its progress window over the host's writes and their Cancel.

#include "core/WaitCursor.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QProgressDialog;
class QPushButton;
class QWidget;

namespace ZEVAPI {

// The title of the sync window's progress windows: the writes' and the network wait's.
extern const char PROGRESS_WINDOW_TITLE[];

// One click on UPLOAD while it runs. For the object's whole life the UPLOAD button is
// disabled and the wait cursor shows; both come back when it is destroyed, whichever way
// the click ends.
//
// While the host writes (beginWrites() to endWrites()), a progress window, a window-modal
// child of the sync window, tells what is being made and counts the writes; it appears
// only when the writes last longer than about half a second, and it offers Cancel. The
// host's calls cannot be interrupted: Cancel is seen by wrote(), after the write under way.
// The progress window exists only between beginWrites() and endWrites(). Its label shows
// the names in it as written; a long one is cut short with "…", and the tooltip holds the
// whole label.
class UploadRun
{
public:
    UploadRun(QWidget* syncWindow, QPushButton* uploadButton);
    ~UploadRun();
    UploadRun(const UploadRun&) = delete;
    UploadRun& operator=(const UploadRun&) = delete;

    // Starts the given number of host writes, written for the turntable folder; the
    // progress window opens from a later wrote() once they last long.
    void beginWrites(int plannedWrites, const QString& turntableFolder);
    // Corrects the number of writes still to come, once the host has told the colorways.
    void planMoreWrites(int writesToCome);
    // The labels for the write that follows: the open file, and the outputs of the
    // colorway that is number k of the n checked ones.
    void aboutToSave(const QString& fileName);
    void aboutToWriteGlb(const QString& colorway, int k, int n);
    void aboutToWriteTurntableImage(const QString& colorway, int k, int n);
    // After a host write: counts it and, once the progress window shows, lets it paint and
    // take the user's Cancel. False when the user has cancelled.
    bool wrote();
    // Closes the progress window.
    void endWrites();

    bool cancelled() const { return userCancelled; }
    int writesMade() const { return writes; }
    QString turntableFolder() const { return folder; }

private:
    // The label pattern with its "%1" standing for name.
    void label(const QString& pattern, const QString& name);
    void showLabel();
    bool writesLastLong() const;
    void showProgress();

    QWidget* syncWindow;
    QPointer<QPushButton> uploadButton;
    bool buttonWasEnabled;
    WaitCursor waitCursor;
    // Made only once the writes last long, so that a quick sync costs no window.
    std::unique_ptr<QProgressDialog> progress;
    // The progress window's label, which the window owns.
    QLabel* progressLabel = nullptr;
    // Runs from beginWrites() to endWrites().
    QElapsedTimer writeClock;
    int plannedWrites = 1;
    QString labelPattern;
    QString labelName;
    int writes = 0;
    bool userCancelled = false;
    QString folder;
};

} // namespace ZEVAPI
