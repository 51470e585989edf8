// UPLOAD's message boxes: one table of title, text and informative text for each kind of
// box and what the sync service can be known to have done.

#pragma once

#include "core/HttpsExchange.h"

#include <QString>
#include <QStringList>

namespace ZEVAPI {

// What the sync service can be known to have done with the garment: it took it (Done),
// it did not (NotDone: nothing, or not the whole request, reached it, or it refused), or
// that is unknown (the whole request reached it and no whole answer of its own came).
using SyncState = HttpsExchangeResult::Outcome;

// The kinds of box that UPLOAD shows.
enum class SyncBoxKind {
    // The exchange failed, by its cause.
    ServiceNotRunning,
    UnknownHost,
    UntrustedCertificate,
    CertificateForAnotherHost,
    ProxyRefused,
    StatusFromService,
    // Closed before any answer: before anything was sent, or once the whole request was.
    ConnectionClosed,
    // Closed while the request was being sent, part of it sent.
    ClosedWhileSending,
    TimedOut,
    UnreadableAnswer,
    // The connection failed after a final answer's head, before the answer's end.
    AnswerCutOff,
    // The user cancelled the wait for the answer after the whole request had gone out.
    CancelledAfterSending,
    // Any other failure of the connection.
    Unreachable,
    // A setting or the open file's path that cannot make a sound request.
    UnusableHostSetting,
    UnusableMillisecondsSetting,
    UnreadableCaFile,
    OversizedCaFile,
    NoOpenFile,
    PathNotUtf8,
    PathHoldsNul,
    // The sync was done, but some of the click's outputs are missing.
    OutputsMissing,
};

// One box as it is to be shown. No box when text is empty.
struct SyncBox
{
    QString title;
    QString text;
    QString informativeText;
    SyncState state = SyncState::NotDone;
    // One for each title, by which tools find the box.
    QString objectName;

    bool shown() const { return !text.isEmpty(); }
};

// What a box's texts quote and tell beside its kind.
struct SyncBoxFacts
{
    // The sync service's host as the request's URL names it (or as the setting gives it).
    QString host;
    // What the text quotes: the network layer's text, the status and reason of the answer,
    // the value of a setting.
    QString said;
    // The setting the text names.
    QString setting;
    // NEW VERSION was checked for the request: a second press makes a second version.
    bool createNewVersion = false;
    // What became of the click's files, after a blank line (empty outside a click).
    QString filesNote;
    // The outputs the click was to make and those of them missing (below the turntable
    // folder), and the turntable folder.
    int plannedOutputs = 0;
    QStringList missingOutputs;
    QString turntableFolder;
};

// The box of that kind in that state. Each box of the Unknown state tells that the service
// may have the file, to check before pressing UPLOAD again, and with NEW VERSION checked
// that a second press makes a second version.
SyncBox syncBox(SyncBoxKind kind, SyncState state, const SyncBoxFacts& facts);

// The kind of box an exchange that did not succeed shows.
SyncBoxKind syncBoxKindOf(const HttpsExchangeResult& result);

// The box of an exchange that did not succeed, in the state its result gives; facts.said
// is filled from the result.
SyncBox exchangeFailureBox(const HttpsExchangeResult& result, SyncBoxFacts facts);

// What became of the click's files: where the ones written stay (the turntable folder,
// absolute), or that nothing was written; and the outputs missing of those planned.
QString writtenFilesNote(const QString& turntableFolder);
QString nothingWrittenNote();
QString missingOutputsNote(const QStringList& missing, int planned);

} // namespace ZEVAPI
