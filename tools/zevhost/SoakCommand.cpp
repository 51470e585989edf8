// zevhost soak: clicks UPLOAD (or runs the sign-in check) many times against the test sync
// service's fault schedule, and compares what the plug-in told each time with what the
// service recorded of the same click.

#include "core/BoundaryConstants.h"
#include "host/driver/FaultSchedule.h"
#include "tools/zevhost/Command.h"
#include "tools/zevhost/ExitStatus.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/InterruptCleanup.h"
#include "tools/zevhost/SoakReport.h"
#include "tools/zevhost/SyncDriver.h"
#include "tools/zevhost/SyncPortService.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace ZEVHost {
namespace {

// The option names are constants because addSoakOptions declares them and runSoak looks them up by
// the same strings.
const QString CLICKS = QStringLiteral("clicks");
const QString SEED = QStringLiteral("seed");
const QString SIGNIN = QStringLiteral("signin");
const QString WEIGHTS = QStringLiteral("weights");

// Short enough that thousands of clicks take minutes: the silent behaviour costs the
// timeout, the drip the deadline. The drip sends well within the timeout.
const char SOAK_TIMEOUT_MS[] = "250";
const char SOAK_DEADLINE_MS[] = "600";
// Divides the transfer timeout to get the interval handed to the fault schedule: with the default
// 250 ms that is 250 / 5 = 50 ms.
constexpr int dripShareOfTimeout = 5;
// Small enough that the loop in runSoak can count clicks in an int without the cast losing
// anything.
constexpr int clicksLimit = 10000000;
// Bounds one sign-in run in milliseconds, so a child that hangs ends the soak after two minutes
// instead of blocking it.
constexpr int signinRunTimeoutMs = 120000;
// The child is given this variable's name on its command line, and finds the password itself in
// the environment it inherits.
const char SIGNIN_PASSWORD_VARIABLE[] = "ZEVHOST_SOAK_PASSWORD";

void addSoakOptions(QCommandLineParser& parser)
{
    parser.addOption({CLICKS, QStringLiteral("How many clicks to make."), QStringLiteral("N")});
    parser.addOption({SEED, QStringLiteral("The fault schedule's seed (0 to 4294967295)."), QStringLiteral("S")});
    parser.addOption({SIGNIN, QStringLiteral("Run the sign-in check instead of UPLOAD.")});
    parser.addOption({WEIGHTS,
                      QStringLiteral("The fault schedule's weights, such as refuse=2,500=0 (each behaviour "
                                     "weighs 1 unless named)."),
                      QStringLiteral("NAME=W,...")});
}

// A number in ASCII digits alone, without a leading zero, from 0 (or 1) to limit.
bool readCount(const QString& text, quint64 lowest, quint64 limit, quint64& value)
{
    // At most ten digits reach the conversion, so it cannot overflow 64 bits; signs, spaces and
    // forms such as "007" fail here. A ten-digit value that is too big, such as 4294967296 for the
    // seed, is turned down by the range check below.
    static const QRegularExpression digits(QStringLiteral("^(0|[1-9][0-9]{0,9})$"));
    if (!digits.match(text).hasMatch())
        return false;
    // Written before the range check, so the caller must not use value when the result is false.
    value = text.toULongLong();
    return value >= lowest && value <= limit;
}

// The environment the plug-in reads when it sends: the service on this machine, its CA,
// and short timeouts unless the environment gives its own.
void prepareEnvironment(const QString& caFile, int& timeoutMs)
{
    // Set for the whole process, so the zevhost runs started by runSigninCheck inherit these
    // settings too.
    qputenv("ZEV_SYNC_HOST", "localhost");
    qputenv("ZEV_CA_FILE", QFile::encodeName(caFile));
    // A value of nothing but blanks counts as unset here.
    if (qEnvironmentVariable("ZEV_TRANSFER_TIMEOUT_MS").trimmed().isEmpty())
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", SOAK_TIMEOUT_MS);
    if (qEnvironmentVariable("ZEV_TRANSFER_DEADLINE_MS").trimmed().isEmpty())
        qputenv("ZEV_TRANSFER_DEADLINE_MS", SOAK_DEADLINE_MS);
    // Read back rather than assumed, since the user's own value may be in force. Text that is not
    // a number gives 0, which runSoak's lower bound of 1 ms absorbs.
    timeoutMs = qEnvironmentVariable("ZEV_TRANSFER_TIMEOUT_MS").trimmed().toInt();
}

// One UPLOAD click: done without a box, else the state the click's last box carries.
bool clickUpload(HostSession& session, QWidget* window, Told& told, QString& error)
{
    // Collects one entry for each box the click opens, in order; a box without the property adds
    // an empty string.
    QStringList states;
    SyncOutcome outcome;
    if (!pressUpload(session, window, outcome, error, [&states](QMessageBox& box) {
            states.append(box.property(ZEVAPI::SYNC_OUTCOME_PROPERTY).toString());
        }))
        return false;
    // When a click opens several boxes, the last one decides what the user was finally told.
    told = states.isEmpty() ? Told::Done : toldOfProperty(states.last());
    return true;
}

// One sign-in check, in a zevhost of its own: a check that signs in ends with the user
// signed in for the rest of its process, and nothing signs out.
bool runSigninCheck(HostSession& session, Told& told, QString& error)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("signin"), QStringLiteral("--plugin"), session.pluginLibraryPath(),
               QStringLiteral("--id"), QStringLiteral("soak@example.invalid"), QStringLiteral("--password-env"),
               QLatin1String(SIGNIN_PASSWORD_VARIABLE), QStringLiteral("--plm-protocol"), QStringLiteral("https"),
               QStringLiteral("--plm-endpoint"), QStringLiteral("localhost:%1/endpoint_uri").arg(SYNC_SERVICE_PORT)});
    // A child that cannot start, runs past the limit, crashes or exits non-zero is a failure of
    // the soak itself, not a result to judge.
    if (!run.waitForFinished(signinRunTimeoutMs) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        // After a timeout the child is still running: it is killed and waited for, so that it is
        // gone before its error output is read and the QProcess is destroyed.
        run.kill();
        run.waitForFinished();
        error = QStringLiteral("the sign-in run failed: %1")
                    .arg(QString::fromLocal8Bit(run.readAllStandardError()).trimmed());
        return false;
    }
    const QByteArray out = run.readAllStandardOutput();
    // Exit status 0 is not enough: without the dialog, the plug-in told the user nothing that
    // could be compared. The match relies on the exact lines the signin command prints.
    if (!out.contains("dialog shown: true\n")) {
        error = QStringLiteral("the sign-in run showed no dialog: %1").arg(QString::fromUtf8(out).trimmed());
        return false;
    }
    // A check that ran but did not sign in is a valid outcome under injected faults, so it is
    // recorded instead of reported as an error.
    told = out.contains("signed in: true\n") ? Told::Done : Told::NotSynced;
    return true;
}

int runSoak(HostSession& session, const QCommandLineParser& parser)
{
    quint64 clickCount = 0;
    quint64 seed = 0;
    if (!parser.isSet(CLICKS) || !readCount(parser.value(CLICKS), 1, clicksLimit, clickCount))
        return session.refuse(QStringLiteral("--clicks needs a number of clicks from 1 to %1, got \"%2\"")
                                  .arg(clicksLimit)
                                  .arg(parser.value(CLICKS)));
    if (!parser.isSet(SEED) || !readCount(parser.value(SEED), 0, 4294967295ULL, seed))
        return session.refuse(
            QStringLiteral("--seed needs a number from 0 to 4294967295, got \"%1\"").arg(parser.value(SEED)));
    const bool signin = parser.isSet(SIGNIN);

    // Declared before the schedule, so that it is destroyed after it and the certificates outlast
    // the service.
    TemporaryFolder folder;
    if (!folder.isValid())
        return session.fail(QStringLiteral("cannot make a temporary folder"));
    QString error;
    const QString certificates = folder.filePath(QStringLiteral("certificates"));
    TestSyncService::Options options;
    if (!syncPortServiceOptions(certificates, options, error))
        return session.fail(error);
    int timeoutMs = 0;
    prepareEnvironment(certificates + QStringLiteral("/ca.pem"), timeoutMs);
    qputenv(SIGNIN_PASSWORD_VARIABLE, "soak-password");

    FaultSchedule schedule;
    // Holds a reference to the schedule, so it must be declared after it and go first.
    const OnInterrupt stopService([&schedule] { schedule.stop(); });
    // The seed was checked to fit 32 bits, so the cast keeps it whole. Without --weights an empty
    // string is passed.
    if (!schedule.start(options, quint32(seed), parser.value(WEIGHTS), qMax(1, timeoutMs / dripShareOfTimeout)))
        return session.fail(schedule.errorString());
    const QStringList behaviours = schedule.behaviours();
    if (behaviours.isEmpty())
        return session.fail(schedule.errorString());

    QWidget* window = nullptr;
    std::unique_ptr<TemporaryFolder> garmentFolder;
    if (signin) {
        if (!session.start())
            return EXIT_STATUS_ERROR;
    } else {
        // The pointer lives outside this branch so that the folder lasts through every click.
        garmentFolder = garmentInTemporaryFolder(session, parser, error);
        if (!error.isEmpty())
            return session.fail(error);
        SyncChoices choices;
        // UPLOAD sends nothing unless an output is chosen, so one colorway and the GLB are
        // selected; one window then serves all clicks.
        choices.colorways = {0};
        choices.exportGlb = true;
        window = openSyncWindow(session, choices, error);
        if (!window)
            return error.isEmpty() ? EXIT_STATUS_ERROR : session.fail(error);
    }

    QList<SoakClick> clicks;
    for (int number = 1; number <= int(clickCount); ++number) {
        SoakClick click;
        click.number = number;
        // beginClick and finishClick bracket each click, so that connections can be matched to it
        // by number. A failure at any step ends the run without a report.
        if (!schedule.beginClick(click.behaviour))
            return session.fail(schedule.errorString());
        const bool clicked
            = signin ? runSigninCheck(session, click.told, error) : clickUpload(session, window, click.told, error);
        if (!clicked)
            return session.fail(error);
        if (!schedule.finishClick())
            return session.fail(schedule.errorString());
        clicks.append(click);
    }

    QMap<int, QList<ServiceConnection>> connectionsOfClick;
    for (const ServiceConnection& connection : schedule.connections())
        connectionsOfClick[connection.click].append(connection);
    for (SoakClick& click : clicks) {
        // A click that reached no connection gets an empty list.
        click.connections = connectionsOfClick.value(click.number);
        // Puts each click's connections in connection order, whatever order the schedule returned
        // them in.
        std::sort(click.connections.begin(), click.connections.end(),
                  [](const ServiceConnection& a, const ServiceConnection& b) { return a.connection < b.connection; });
    }
    // Needs the connections attached above, and must come before the report, which prints the
    // judged clicks.
    judgeClicks(clicks, signin);
    // The report is printed in either case; a false result then turns into the failing exit
    // status.
    if (!printSoakReport(session.out(), clicks, behaviours, signin, quint32(seed)))
        return session.fail(QStringLiteral("the plug-in told what the service's record contradicts, or sent a "
                                           "request more than once"));
    return 0;
}

const CommandRegistration soak({"soak",
                                "Click UPLOAD (with --signin, run the sign-in check) --clicks times against the test "
                                "sync service's fault schedule with --seed, and print what was told against what "
                                "the service recorded (exit status 1 on any false claim or repeated request).",
                                &addSoakOptions, &runSoak});

} // namespace
} // namespace ZEVHost
