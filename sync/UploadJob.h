// One UPLOAD click from its choices to its outcome, without widgets: the checks, the host's writes, the request.

#pragma once

#include "sync/RenderPlan.h"
#include "sync/SyncBoxes.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace ZEVAPI {

class UploadProgress;

// What one click on UPLOAD chooses, read once from the sync window.
struct UploadChoices
{
    RenderChoices render;
    // The colorway rows the window has: the render goes no further.
    int colorwayRows = 0;
    // The colorway rows it shows: the writes are planned with them until the host has told
    // its colorways.
    int shownColorwayRows = 0;
    // NEW VERSION, and the name it gives (empty when it is not checked).
    bool createNewVersion = false;
    QString versionName;
};

// How an upload ended and, when a box is to tell it, the box.
struct UploadOutcome
{
    enum class Ending {
        // The sync service's whole, final answer was a 2xx (with a box when some of the
        // click's outputs are missing).
        Synced,
        // Nothing was to be sent: the host offers no utility interface, or no output was
        // chosen (the old turntable folder went all the same).
        NothingToDo,
        // The user cancelled: during the writes (nothing was sent), or during the wait for
        // the answer (with a box when the request had gone out whole).
        Cancelled,
        // The application began to quit during the wait for the answer.
        QuitDuringWait,
        // A setting or the open file's path cannot make a sound request: nothing was
        // written or sent.
        Refused,
        // The exchange with the sync service failed.
        Failed,
    };

    Ending ending = Ending::NothingToDo;
    // Not shown when its text is empty.
    SyncBox box;

    bool showsBox() const { return box.shown(); }
};

// One click on UPLOAD. run() reads and checks the settings once (the sync host, the two
// millisecond settings, the CA file, then the open file's path, and the wide one when the
// host is to save the file) and refuses before anything changes on disk; removes the old
// turntable folder; stops when no output is chosen; has the host save the open file and
// render the checked colorways, telling progress each step and stopping at the user's
// cancel; checks which of the outputs are there; then tells the sync service, with the
// settings checked at the start, which file to take. A failure's informative text ends
// with what became of the click's files; a sync done without some outputs has a box of
// its own.
class UploadJob
{
public:
    UploadJob(const UploadChoices& choices, UploadProgress& progress);
    UploadJob(const UploadJob&) = delete;
    UploadJob& operator=(const UploadJob&) = delete;

    UploadOutcome run();

private:
    const UploadChoices choices;
    UploadProgress& progress;
};

// The request for path alone, as sendFileTo() makes it: the sync host and the exchange's
// settings checked, then the exchange, its wait told to progress.
UploadOutcome sendFileToSyncService(const QString& path, bool createNewVersion, const QString& versionName,
                                    UploadProgress& progress);

// The request to url alone, as getRequest() makes it: the exchange's settings checked (the
// two millisecond settings, the CA file), then the exchange, its wait told to progress.
UploadOutcome postToSyncService(const QUrl& url, const QByteArray& body, UploadProgress& progress);

} // namespace ZEVAPI
