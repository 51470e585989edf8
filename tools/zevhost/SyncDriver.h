#pragma once

#include "host/driver/MessageBoxRecorder.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>

class QWidget;

namespace ZEVHost {

class HostSession;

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
// False with error set when --check is not a list of indexes.
bool readSyncChoices(const QCommandLineParser& parser, SyncChoices& choices, QString& error);

// Starts the session if needed, runs the placed "Tandro SYNC" action and makes the choices
// in the sync window by clicking its boxes (found by object name). Null with error set
// when the window or a box is missing; null with error empty when the session could not
// start (it has said why on the error stream).
QWidget* openSyncWindow(HostSession& session, const SyncChoices& choices, QString& error);

// openSyncWindow, then clicks UPLOAD and answers any message box that comes up. The
// outcome's boxes include those of the first start.
bool runSync(HostSession& session, const SyncChoices& choices, SyncOutcome& outcome, QString& error);

// "host asked to write:" with one indented line per write call, then "error box: none"
// or one "error box: title "...", text "..."" line per box.
void printSyncOutcome(QTextStream& out, const SyncOutcome& outcome);

} // namespace ZEVHost
