// The soak's judgement of each click against the service's record of it, and its table.

#pragma once

#include "host/driver/FaultSchedule.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace ZEVHost {

// What the plug-in told of one click. An upload without a box is done; a box tells its
// state in its "syncOutcome" property ("done", "notSynced", "unknown"), and a box without it
// is untagged. A sign-in check that signed in is done, any other one not synced.
enum class Told { Done, NotSynced, Unknown, Untagged };

// "done", "notSynced", "unknown"; anything else is untagged.
Told toldOfProperty(const QString& value);

// How what was told compares with the service's record:
// - done is true when the service sent a final 2xx whole; else it is a false done;
// - not synced is true when the service got no whole request, or sent a final answer outside
//   2xx (but 502 and 504) whole; else it is a false not synced;
// - unknown is true when the service got the whole request and sent no whole final answer that
//   says otherwise; else it is needless (the plug-in could have known);
// and, beside it, a click that brought the service more than one request is a repeat.
enum class Verdict { True, FalseDone, FalseNotSynced, NeedlessUnknown, Untagged };

struct SoakClick
{
    int number = 0;
    QString behaviour;
    Told told = Told::Untagged;
    // The service's record of the click's connections, in the order they came.
    QList<ServiceConnection> connections;
    Verdict verdict = Verdict::Untagged;
    bool repeated = false;
};

// Judges each click: its verdict and whether it was a repeat. A sign-in check knows no
// unknown state: not signed in is true whenever no final 2xx came whole.
void judgeClicks(QList<SoakClick>& clicks, bool signin);

// The table of behaviour × told state with the verdicts, the totals, and one line for each
// false claim or repeat (at most a hundred). True when every click was true or a needless
// unknown, none a repeat and no box untagged.
bool printSoakReport(QTextStream& out, const QList<SoakClick>& clicks, const QStringList& behaviours, bool signin,
                     quint32 seed);

} // namespace ZEVHost
