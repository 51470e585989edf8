// What an upload tells of its steps while it runs, and how its user stops it.

#pragma once

#include <QString>

namespace ZEVAPI {

class HttpsExchangeCancel;

// The steps of one upload as they happen, for whoever shows them: the sync window's
// progress windows, or a test's record.
//
// The host's writes come between beginWrites() and endWrites(), each announced by one of
// the "about to" calls and followed by wrote(). The wait for the sync service's answer
// comes between beginWait() and endWait(), after the writes, and only when they were not
// cancelled.
class UploadProgress
{
public:
    UploadProgress() = default;
    virtual ~UploadProgress() = default;
    UploadProgress(const UploadProgress&) = delete;
    UploadProgress& operator=(const UploadProgress&) = delete;

    // The host's writes begin: plannedWrites of them, all under the turntable folder but
    // the open file's save.
    virtual void beginWrites(int plannedWrites, const QString& turntableFolder) = 0;
    // The number of writes still to come, once the host has told its colorways. The host
    // tells them only after it has saved the open file, and a long save may already show
    // the progress; so the writes are planned with the colorway rows the window shows and
    // corrected here, by the same rule, with the colorways the host told.
    virtual void planMoreWrites(int writesToCome) = 0;
    // The write that follows: the open file (its file name), or an output of the
    // colorway that is number k of the n checked ones.
    virtual void aboutToSave(const QString& fileName) = 0;
    virtual void aboutToWriteGlb(const QString& colorway, int k, int n) = 0;
    virtual void aboutToWriteTurntableImage(const QString& colorway, int k, int n) = 0;
    // After each host write. False once the user has cancelled: no further write starts.
    virtual bool wrote() = 0;
    // The writes are over. False when the user cancelled them; nothing is sent then.
    virtual bool endWrites() = 0;

    // The wait for the sync service at host begins; the user's cancel goes to cancel,
    // which lives until endWait().
    virtual void beginWait(const QString& host, HttpsExchangeCancel& cancel) = 0;
    virtual void endWait() = 0;
};

} // namespace ZEVAPI
