// Judges each soak click against the service's record of it and prints the soak's table.

#include "tools/zevhost/SoakReport.h"

#include "core/BoundaryConstants.h"

#include <QMap>

#include <array>

namespace ZEVHost {

namespace {

// Judging and printing are two passes over the same list: judgeClicks writes a verdict and a
// repeat flag into each click, and printSoakReport only reads them, so it must come second. A
// click printed unjudged still has its default verdict, untagged, and makes the report return
// false. Both calls need the same signin value, since it picks the rule for not synced as well as
// the words and columns of the table.
constexpr int listedClicksLimit = 100;

bool successful(int status)
{
    return status >= 200 && status < 300;
}

// The final answer the service sent whole on one of the click's connections; 0 when none.
int wholeAnswer(const QList<ServiceConnection>& connections)
{
    // Connections are read in the order they came and the first whole final answer wins. One that
    // was cut off is passed over: a 200 cut short followed by a whole 503 gives 503.
    for (const ServiceConnection& connection : connections) {
        if (connection.sent == QLatin1String("status") && connection.answerWhole)
            return connection.status;
    }
    return 0;
}

bool wholeRequestReceived(const QList<ServiceConnection>& connections)
{
    for (const ServiceConnection& connection : connections) {
        if (connection.received == QLatin1String("whole"))
            return true;
    }
    return false;
}

// More than one request, or part of one, reached the service in one click.
bool repeatedRequest(const QList<ServiceConnection>& connections)
{
    int requests = 0;
    for (const ServiceConnection& connection : connections) {
        // A connection that received anything counts as at least one request, even when its own
        // count is 0. Extra bytes add one more only when that count is at most 1: one request with
        // 5 extra bytes gives 2, a repeat. The sum runs across connections, so one request on each
        // of two is a repeat too.
        if (connection.received != QLatin1String("nothing"))
            requests += qMax(1, connection.requests) + (connection.extraBytes > 0 && connection.requests <= 1 ? 1 : 0);
    }
    return requests > 1;
}

// The same record judges differently by what was told. With the whole request received and a whole
// 502, an upload told done is a false done, not synced is false and unknown is true. With a whole
// 409 instead, not synced is true and unknown is needless.
Verdict verdictOf(Told told, const QList<ServiceConnection>& connections, bool signin)
{
    const int answer = wholeAnswer(connections);
    const bool done = successful(answer);
    // A whole final answer outside 2xx that a gateway would not give for a lost answer.
    const bool refused = answer != 0 && !done && answer != 502 && answer != 504;
    switch (told) {
    case Told::Done:
        return done ? Verdict::True : Verdict::FalseDone;
    case Told::NotSynced:
        // A sign-in check is judged by the answer alone: whether a request arrived whole, or a 502
        // came back, makes no difference.
        if (signin)
            return done ? Verdict::FalseNotSynced : Verdict::True;
        return !wholeRequestReceived(connections) || refused ? Verdict::True : Verdict::FalseNotSynced;
    case Told::Unknown:
        return wholeRequestReceived(connections) && !done && !refused ? Verdict::True : Verdict::NeedlessUnknown;
    case Told::Untagged:
        break;
    }
    return Verdict::Untagged;
}

// Heading and rows both walk this array and the next, so the order here is the column order.
const std::array<Told, 4> toldStates {Told::Done, Told::NotSynced, Told::Unknown, Told::Untagged};
// Untagged boxes have their column among the told states.
const std::array<Verdict, 3> faultVerdicts {Verdict::FalseDone, Verdict::FalseNotSynced, Verdict::NeedlessUnknown};

QString toldName(Told told, bool signin)
{
    switch (told) {
    case Told::Done:
        return signin ? QStringLiteral("signed in") : QStringLiteral("done");
    case Told::NotSynced:
        return signin ? QStringLiteral("not signed in") : QStringLiteral("not synced");
    case Told::Unknown:
        return QStringLiteral("unknown");
    case Told::Untagged:
        break;
    }
    return QStringLiteral("untagged");
}

QString verdictName(Verdict verdict, bool signin)
{
    switch (verdict) {
    case Verdict::True:
        return QStringLiteral("true");
    case Verdict::FalseDone:
        return signin ? QStringLiteral("false signed in") : QStringLiteral("false done");
    case Verdict::FalseNotSynced:
        return signin ? QStringLiteral("false not signed in") : QStringLiteral("false not synced");
    case Verdict::NeedlessUnknown:
        return QStringLiteral("needless unknown");
    case Verdict::Untagged:
        break;
    }
    return QStringLiteral("untagged");
}

// Counts per behaviour: clicks, each told state, each verdict but true, repeats.
struct Counts
{
    int clicks = 0;
    QMap<Told, int> told;
    QMap<Verdict, int> verdicts;
    int repeated = 0;

    void add(const SoakClick& click)
    {
        ++clicks;
        ++told[click.told];
        ++verdicts[click.verdict];
        repeated += click.repeated ? 1 : 0;
    }
};

void printRow(QTextStream& out, const QString& name, const Counts& counts, bool signin)
{
    // A field width holds for later items until it is changed, hence the 0 before the newline at
    // the row's end. The widths must match the heading in printSoakReport: a column is its name
    // plus two, so "done" takes 6 and "not synced" 12.
    out << qSetFieldWidth(22) << Qt::left << name << qSetFieldWidth(7) << Qt::right << counts.clicks;
    for (const Told told : toldStates) {
        if (signin && told != Told::Done && told != Told::NotSynced)
            continue;
        out << qSetFieldWidth(toldName(told, signin).size() + 2) << counts.told.value(told);
    }
    for (const Verdict verdict : faultVerdicts) {
        if (signin && verdict == Verdict::NeedlessUnknown)
            continue;
        out << qSetFieldWidth(verdictName(verdict, signin).size() + 2) << counts.verdicts.value(verdict);
    }
    out << qSetFieldWidth(10) << counts.repeated << qSetFieldWidth(0) << Qt::left << '\n';
}

} // namespace

// The comparison is exact, case included. A text that matches none of the three constants is not
// an error here but ends up as an untagged click, which makes printSoakReport return false.
Told toldOfProperty(const QString& value)
{
    if (value == QLatin1String(ZEVAPI::SYNC_OUTCOME_DONE))
        return Told::Done;
    if (value == QLatin1String(ZEVAPI::SYNC_OUTCOME_NOT_SYNCED))
        return Told::NotSynced;
    if (value == QLatin1String(ZEVAPI::SYNC_OUTCOME_UNKNOWN))
        return Told::Unknown;
    return Told::Untagged;
}

void judgeClicks(QList<SoakClick>& clicks, bool signin)
{
    for (SoakClick& click : clicks) {
        click.verdict = verdictOf(click.told, click.connections, signin);
        // The repeat is judged apart from the verdict: a click told done with two whole requests
        // and a whole 200 is both true and repeated.
        click.repeated = repeatedRequest(click.connections);
    }
}

bool printSoakReport(QTextStream& out, const QList<SoakClick>& clicks, const QStringList& behaviours, bool signin,
                     quint32 seed)
{
    QMap<QString, Counts> perBehaviour;
    Counts total;
    for (const SoakClick& click : clicks) {
        perBehaviour[click.behaviour].add(click);
        total.add(click);
    }

    out << (signin ? "sign-in checks" : "UPLOAD clicks") << ": " << clicks.size() << ", seed " << seed << '\n';
    out << qSetFieldWidth(22) << Qt::left << "behaviour" << qSetFieldWidth(7) << Qt::right << "clicks";
    for (const Told told : toldStates) {
        if (!signin || told == Told::Done || told == Told::NotSynced)
            out << qSetFieldWidth(toldName(told, signin).size() + 2) << toldName(told, signin);
    }
    for (const Verdict verdict : faultVerdicts) {
        if (!(signin && verdict == Verdict::NeedlessUnknown))
            out << qSetFieldWidth(verdictName(verdict, signin).size() + 2) << verdictName(verdict, signin);
    }
    out << qSetFieldWidth(10) << "repeated" << qSetFieldWidth(0) << Qt::left << '\n';
    // The given behaviours come first in their order, with a row of zeros for one that no click
    // drew. Behaviours found only in the clicks follow in the map's sorted key order.
    QStringList rows = behaviours;
    for (const QString& drawn : perBehaviour.keys()) {
        if (!rows.contains(drawn))
            rows.append(drawn);
    }
    int drawnBehaviours = 0;
    for (const QString& behaviour : rows) {
        drawnBehaviours += perBehaviour.contains(behaviour) ? 1 : 0;
        printRow(out, behaviour, perBehaviour.value(behaviour), signin);
    }
    printRow(out, QStringLiteral("total"), total, signin);

    const int falseClaims = total.verdicts.value(Verdict::FalseDone) + total.verdicts.value(Verdict::FalseNotSynced);
    out << "behaviours drawn: " << drawnBehaviours << " of " << behaviours.size() << '\n'
        << "true: " << total.verdicts.value(Verdict::True) << ", false claims: " << falseClaims << " ("
        << verdictName(Verdict::FalseDone, signin) << ' ' << total.verdicts.value(Verdict::FalseDone) << ", "
        << verdictName(Verdict::FalseNotSynced, signin) << ' ' << total.verdicts.value(Verdict::FalseNotSynced) << ")";
    if (!signin)
        out << ", needless unknown: " << total.verdicts.value(Verdict::NeedlessUnknown);
    out << ", repeated requests: " << total.repeated;
    if (!signin)
        out << ", untagged: " << total.verdicts.value(Verdict::Untagged);
    out << '\n';

    int listed = 0;
    for (const SoakClick& click : clicks) {
        const bool falseClaim = click.verdict == Verdict::FalseDone || click.verdict == Verdict::FalseNotSynced;
        if (!falseClaim && !click.repeated)
            continue;
        // The count goes up before the test, so 100 clicks are listed and the 101st prints the
        // dots instead; exactly 100 end without dots.
        if (++listed > listedClicksLimit) {
            out << "...\n";
            break;
        }
        QStringList recorded;
        for (const ServiceConnection& connection : click.connections)
            recorded.append(connection.description());
        // A repeat is named before a verdict, so a click that is also a false claim shows only as
        // a repeated request.
        out << "click " << click.number << ", " << click.behaviour << ": "
            << (click.repeated ? QStringLiteral("repeated request") : verdictName(click.verdict, signin)) << ", told "
            << toldName(click.told, signin) << "; the service: "
            << (recorded.isEmpty() ? QStringLiteral("no connection") : recorded.join(QStringLiteral("; then ")))
            << '\n';
    }
    out.flush();
    // A needless unknown leaves the result true, while an untagged click makes it false in either
    // mode.
    return falseClaims == 0 && total.repeated == 0 && total.verdicts.value(Verdict::Untagged) == 0;
}

} // namespace ZEVHost
