// Drives the plug-in's sync window: the choices, the UPLOAD click and what came of it.

#pragma once

#include "core/BoundaryConstants.h"
#include "host/driver/MessageBoxRecorder.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace ZEVHost {

class HostSession;
class TemporaryFolder;

// The port the plug-in sends its sync request to.
using ZEVAPI::SYNC_SERVICE_PORT;

// What a user chooses in the sync window before pressing UPLOAD.
struct SyncChoices
{
    QList<int> colorways;
    bool exportGlb = false;
    bool renderTurntable = false;
    bool newVersion = false;
    QString versionName;
};

// What came of one UPLOAD: the host's write calls in order ("WriteGLB(path)" ...), and
// the message boxes the plug-in showed, each answered with OK.
struct SyncOutcome
{
    QStringList hostWrites;
    QVector<MessageBoxRecorder::Box> boxes;
};

// --check 0,2, --glb, --turntable, --new-version NAME.
void addSyncChoiceOptions(QCommandLineParser& parser);
// False with error set when --check is not a list of indexes (a wrong command line).
bool readSyncChoices(const QCommandLineParser& parser, SyncChoices& choices, QString& error);

// Starts the session if needed, runs the placed "Tandro SYNC" action and makes the choices
// in the sync window by clicking its boxes (found by object name). Null with error set
// when the window or a box is missing; null with error empty when the session could not
// start (it has said why on the error stream).
QWidget* openSyncWindow(HostSession& session, const SyncChoices& choices, QString& error);

// Clicks UPLOAD in the sync window and answers any message box that comes up, handing
// each box to inspect (when given) while it shows. waitBegins (when given) is called once,
// when the click first waits for events with no message box up: the host's writes are
// over and the plug-in's exchange with the sync service waits for the network. The
// outcome gets the host's writes and the boxes of the click. False with error set when
// the window has no UPLOAD.
bool pressUpload(HostSession& session, QWidget* window, SyncOutcome& outcome, QString& error,
                 const std::function<void(QMessageBox&)>& inspect = {}, const std::function<void()>& waitBegins = {});

// openSyncWindow, then pressUpload. The outcome's boxes include those of the first start.
bool runSync(HostSession& session, const SyncChoices& choices, SyncOutcome& outcome, QString& error,
             const std::function<void()>& waitBegins = {});

// Unless --open-file names the garment, it lies in a temporary folder of its own, so that
// UPLOAD's writes and its removal of the turntable folder stay out of the working
// directory. The folder, removed when the returned object goes; null when --open-file is
// given. A signal that ends zevhost removes it too. Sets error when no temporary folder
// can be made.
std::unique_ptr<TemporaryFolder> garmentInTemporaryFolder(HostSession& session, const QCommandLineParser& parser,
                                                          QString& error);

// True when nothing listens on the sync service's port of this machine, on its IPv4 or
// its IPv6 loopback address: binding the port there for a moment succeeds (or the address
// does not exist). It sends nothing to anyone.
bool syncPortIsFree();

// "host asked to write:" with one indented line per write call, then "error box: none"
// or, per box, one "error box: title "...", text "..."" line followed by the box's
// informative text, each of its lines indented.
void printSyncOutcome(QTextStream& out, const SyncOutcome& outcome);

} // namespace ZEVHost
