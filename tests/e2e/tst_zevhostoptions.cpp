// zevhost's command line as a user types it: its own options in any order with --display
// anywhere among them, Qt's own options taken apart from zevhost's, unknown options and
// missing values refused before any display is opened, and a normal run that prints
// nothing of Qt's; the exit statuses and the streams of help, versions, wrong command
// lines and errors. Runs that need a real display get an Xvfb server when one is installed;
// without it they show that the line was read in full up to the missing display.

#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Compared with the whole error output, so the line end belongs to it.
const QString NO_DISPLAY
    = QStringLiteral("zevhost: --display needs an X display: DISPLAY is not set (--display=NAME names one)\n");
// Stands in a row's arguments for the name of the virtual display.
const QString DISPLAY_NAME = QStringLiteral("@display");
// Stands in a row's expected output for zevhost's usage, as "zevhost --help" prints it.
const QString OVERVIEW = QStringLiteral("@overview");

// The usage that follows the report of a wrong command line of a command.
QString usageOf(const QString& command, const QString& argument = QString())
{
    // With "list" and "FOLDER" the first line reads "Usage: zevhost list [options] FOLDER".
    // Without an argument the blank is left out too, so the line ends right after "[options]"; the
    // comparisons are exact and would notice a trailing blank.
    return QStringLiteral("Usage: zevhost %1 [options]%2\n'zevhost %1 --help' lists its options.\n")
        .arg(command, argument.isEmpty() ? QString() : QLatin1Char(' ') + argument);
}

// An Xvfb server of its own for the test's runs; it picks a free display number itself.
class VirtualDisplay
{
public:
    // Asks the server to end, which lets it remove its lock file and socket, and waits for that.
    // Destroying a QProcess that still runs would kill it instead.
    ~VirtualDisplay()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished();
        }
    }

    // Returns true once the server has told its display number, and from then on name() is usable.
    // False means either that Xvfb is not installed or that it ended without giving a number;
    // name() is then empty.
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        server.setStandardErrorFile(QProcess::nullDevice());
        // With -displayfd 1 the server writes the number it picked to its standard output, where
        // the loop below reads it. That also tells that the server is ready for connections. It
        // listens on local sockets only.
        server.start(xvfb,
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x1024x24")});
        // Waits for a complete line, since a number could arrive in pieces. The state check ends
        // the loop when the server fails to start or quits early.
        while (server.state() != QProcess::NotRunning && !server.canReadLine())
            server.waitForReadyRead(30000);
        const QByteArray number = server.readLine().trimmed();
        if (number.isEmpty())
            return false;
        // The server prints the bare number, so "99" becomes ":99", the form that DISPLAY and
        // --display take.
        displayName = QLatin1Char(':') + QString::fromLatin1(number);
        return true;
    }

    QString name() const { return displayName; }

private:
    QProcess server;
    QString displayName;
};

// An empty name still sets DISPLAY, to an empty value. The tests use this to keep the desktop's
// own display from a run, and zevhost is expected to treat it as not set.
QProcessEnvironment withDisplay(const QString& display)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), display);
    // zevhost draws nothing with OpenGL. Mesa's GLX, which the X platform would load for
    // it, leaves a buffer behind that the leak checker of a sanitized build cannot trace
    // to a library once the driver is unloaded.
    environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    return environment;
}

} // namespace

// initTestCase comes first and fills what the other tests share: the virtual display, whether it
// started, and the usage text. Each test then starts zevhost afresh with an environment of its own
// and compares both streams and the exit status, mostly in full, so a stray warning on standard
// error fails it.
class ZevhostOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void mainWindowShowsOnARealDisplay_data();
    void mainWindowShowsOnARealDisplay();
    void normalRunPrintsNothingOfQts();
    void displayThatDoesNotOpenEndsCleanly();
    void exitStatusAndStreams_data();
    void exitStatusAndStreams();

private:
    // Lives as long as the test object, so one server serves all runs.
    VirtualDisplay display;
    bool hasDisplay = false;
    QString overview;
};

void ZevhostOptionsTest::initTestCase()
{
    QVERIFY(QFileInfo(qEnvironmentVariable("ZEV_TEST_ZEVHOST")).isExecutable());
    // A missing display is no failure here. The tests read hasDisplay and then either expect the
    // error about the missing display or skip.
    hasDisplay = display.start();
    if (!hasDisplay)
        qInfo("Xvfb is not installed: runs that need a display stop at the missing display");
    // The usage is taken from the program itself and not repeated in this file. Since it then
    // serves as the expected text elsewhere, its first line and its commands are checked here.
    const ZevhostRun help = runZevhost({QStringLiteral("--help")});
    overview = help.outText();
    QVERIFY2(overview.startsWith(QStringLiteral("Usage: zevhost COMMAND [options]\n")), qPrintable(overview));
    // The line break and two blanks before the name, and the blank after it, make sure that the
    // command has a line of its own in the list and is not merely mentioned in a sentence.
    for (const char* command : {"demo", "info", "list", "screenshot", "search", "settings", "signin", "sync"})
        QVERIFY2(overview.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))), command);
}

void ZevhostOptionsTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("needsDisplay");
    // For a run that succeeds: the picture it writes as x.png.
    QTest::addColumn<bool>("writesPicture");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    // Fills in what all these rows share: status 0, nothing on standard error and a picture
    // written. The name goes through "%s" because addRow takes a format string.
    auto picture = [](const char* name, const QStringList& arguments, bool needsDisplay) {
        QTest::addRow("%s", name) << arguments << needsDisplay << true << 0 << QString();
    };
    picture("--display first", {"screenshot", "--display", "--output", "x.png", "--check", "0"}, true);
    picture("--display in the middle", {"screenshot", "--output", "x.png", "--display", "--check", "0"}, true);
    picture("--display last", {"screenshot", "--output", "x.png", "--check", "0", "--display"}, true);
    picture("--display before the command", {"--display", "screenshot", "--output", "x.png"}, true);
    picture("--display=NAME", {"screenshot", "--display=" + DISPLAY_NAME, "--output", "x.png"}, true);
    picture("Qt's -display NAME", {"screenshot", "-display", DISPLAY_NAME, "--output", "x.png"}, true);
    // Runs without a display. The Qt options stand on both sides of --output, and -style takes a
    // value while -reverse takes none, so taking them out wrongly would upset zevhost's own
    // options.
    picture("Qt's own options among zevhost's", {"screenshot", "-style", "Fusion", "--output", "x.png", "-reverse"},
            false);

    // The command must be the first argument, because the expected usage is made from it. For
    // "info" with "-x" the error is the line naming "-x", followed by the usage of info.
    auto refused = [](const char* name, const QStringList& arguments, const QString& mistake) {
        const QString& command = arguments.first();
        QTest::addRow("%s", name) << arguments << false << false << 64
                                  << QStringLiteral("zevhost: ") + mistake + QLatin1Char('\n') + usageOf(command);
    };
    refused("unknown option", {"info", "--colourways", "Red"}, "unknown option \"--colourways\"");
    refused("unknown single-dash option", {"info", "-x"}, "unknown option \"-x\"");
    // The run has no display, yet the expected error is about the option. This shows that the line
    // is checked before a display is looked for.
    refused("unknown option beside --display", {"info", "--display", "--bogus"}, "unknown option \"--bogus\"");
    refused("missing value", {"screenshot", "--check", "0", "--output"}, "--output needs a value");
    // A following option is not taken as the value, so no file named "--display" gets written.
    refused("missing value before --display", {"screenshot", "--output", "--display"},
            "--output needs a value");
    refused("missing value of Qt's option", {"info", "-display"}, "-display needs a value");
    refused("missing plug-in path", {"info", "--plugin"}, "--plugin needs a value");
    refused("value of an option that takes none", {"demo", "--keep=yes"}, "--keep takes no value");
    // The report names the option only, without "=red".
    refused("unknown option with a value", {"info", "--colour=red"}, "unknown option \"--colour\"");
    // The command line itself is right here, so the status is 1, not 64, and no usage follows.
    QTest::addRow("--display without a display")
        << QStringList {"info", "--display"} << false << false << 1 << NO_DISPLAY;
}

void ZevhostOptionsTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, needsDisplay);
    QFETCH(bool, writesPicture);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    // Must come before the replacement below, after which the placeholder is gone. The list's
    // contains compares whole arguments, so the form with "=" needs a check of its own.
    const bool namesDisplay = arguments.contains(DISPLAY_NAME) || arguments.contains("--display=" + DISPLAY_NAME);
    // Without a server there is no name to put in place of the marker, so these rows cannot run.
    // Rows that only say --display still run and are expected to fail in a known way.
    if (namesDisplay && !hasDisplay)
        QSKIP("naming a display needs Xvfb");
    // Replaces inside each argument, so it covers both the marker alone and "--display=" followed
    // by it.
    arguments.replaceInStrings(DISPLAY_NAME, display.name());
    // Without a display of its own a run sees none, so whatever needs one says so.
    const bool runsOnDisplay = needsDisplay && hasDisplay;
    if (needsDisplay && !hasDisplay) {
        exitCode = 1;
        err = NO_DISPLAY;
        writesPicture = false;
    }
    QTemporaryDir work;

    // When the arguments name the display, DISPLAY stays empty. The picture can then come about
    // only if zevhost takes the name from the command line.
    const ZevhostRun run
        = runZevhost(arguments, work.path(), withDisplay(runsOnDisplay && !namesDisplay ? display.name() : QString()));

    // The error text is compared before the status, so that a failure shows what zevhost said and
    // not just a number.
    QCOMPARE(run.errText(), err);
    QCOMPARE(run.exitCode, exitCode);
    const QString picture = work.filePath(QStringLiteral("x.png"));
    // The file was given as the relative x.png, but zevhost prints its full path in the working
    // folder.
    QCOMPARE(run.outText(), writesPicture ? picture + QLatin1Char('\n') : QString());
    // This also holds for refused lines, which must not leave a picture behind.
    QCOMPARE(QFileInfo::exists(picture), writesPicture);
}

void ZevhostOptionsTest::mainWindowShowsOnARealDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");

    QTest::addRow("offscreen") << QStringList {"info"} << QStringLiteral("false");
    QTest::addRow("--display") << QStringList {"info", "--display"} << QStringLiteral("true");
}

void ZevhostOptionsTest::mainWindowShowsOnARealDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    if (arguments.contains(QStringLiteral("--display")) && !hasDisplay)
        QSKIP("showing on a display needs Xvfb");

    // Both rows get the display in DISPLAY when there is one. The row without --display thus shows
    // that a display in the environment is not used unless asked for.
    const ZevhostRun run = runZevhost(arguments, QString(), withDisplay(display.name()));

    QCOMPARE(run.errText(), QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.outText().contains(QStringLiteral("\naction placed: true\nmain window shown: %1\n").arg(shown)),
             qPrintable(run.outText()));
}

void ZevhostOptionsTest::normalRunPrintsNothingOfQts()
{
    // No runtime folder from the session, and a dialog, whose size hints the offscreen
    // platform cannot pass on; the private runtime folder goes when zevhost ends.
    QTemporaryDir temporary;
    QProcessEnvironment environment;
    // Qt takes an empty value as not set and makes a runtime folder of its own in the temporary
    // folder. TMPDIR points that to a fresh folder, where a leftover can be seen.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());

    const ZevhostRun run = runZevhost({"search", "FABRIC", "--cancel"}, QString(), environment);

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errText(), QString());
    QCOMPARE(run.outText(), QStringLiteral("returned: false\n"));
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void ZevhostOptionsTest::displayThatDoesNotOpenEndsCleanly()
{
    // A display number no X server has, in a temporary folder Qt's private runtime folder
    // would be left in.
    QTemporaryDir temporary;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());

    // Both spellings, zevhost's and Qt's, must end in the same single line from zevhost with
    // status 1, and not in Qt's own message and abort.
    for (const QStringList& arguments : {QStringList {"info", "--display=:9871"},
                                         QStringList {"demo", "-display", ":9871"}}) {
        const ZevhostRun run = runZevhost(arguments, QString(), environment);

        QCOMPARE(run.errText(), QStringLiteral("zevhost: cannot open the display :9871\n"));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.outText(), QString());
        // Checked after each run, so a leftover is put down to the run that made it. Hidden
        // entries count as well.
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
}

void ZevhostOptionsTest::exitStatusAndStreams_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Values go in the order of the columns: arguments, status, standard output, standard error.
    auto row = [](const char* name, const QStringList& arguments, int exitCode, const QString& out,
                  const QString& err) { QTest::addRow("%s", name) << arguments << exitCode << out << err; };
    // Help that was asked for goes to standard output with status 0. The row without a command
    // expects the same text on standard error with status 64.
    row("--help", {"--help"}, 0, OVERVIEW, "");
    row("-h", {"-h"}, 0, OVERVIEW, "");
    const QString plugin = qEnvironmentVariable("ZEV_TEST_PLUGIN");
    // The version appears twice and the path comes from ZEV_TEST_PLUGIN, which must be spelled
    // exactly as zevhost prints it.
    row("--version", {"--version"}, 0,
        QStringLiteral("zevhost %1\nplug-in %1 (%2)\n").arg(QStringLiteral(ZEV_VERSION), plugin), "");

    row("no command", {}, 64, "", OVERVIEW);
    row("unknown command", {"colour"}, 64, "", "zevhost: unknown command \"colour\"\n" + OVERVIEW);
    row("unknown option before the command", {"--bogus", "info"}, 64, "",
        "zevhost: unknown option \"--bogus\"\n" + OVERVIEW);
    row("--version and more", {"--version", "info"}, 64, "",
        "zevhost: --version takes nothing else, got \"info\"\n" + OVERVIEW);

    // Builds on row for mistakes that concern one command. The last parameter is what that
    // command's usage line shows after its options, such as FOLDER for list; commands without an
    // argument leave it out.
    auto refused = [&row](const char* name, const QStringList& arguments, const QString& mistake,
                          const QString& argument = QString()) {
        row(name, arguments, 64, "", "zevhost: " + mistake + "\n" + usageOf(arguments.first(), argument));
    };
    refused("info with an argument", {"info", "extra"}, "info takes no arguments, got \"extra\"");
    refused("favorites with an argument", {"favorites", "extra"}, "favorites takes no arguments, got \"extra\"");
    refused("sync with an argument", {"sync", "0"}, "sync takes no arguments, got \"0\"");
    refused("demo with an argument", {"demo", "now"}, "demo takes no arguments, got \"now\"");
    refused("list without its folder", {"list"}, "list needs one FOLDER", "FOLDER");
    refused("list with two folders", {"list", "FABRIC", "TRIM"}, "list takes one FOLDER, got 2 arguments", "FOLDER");
    refused("file without its ID", {"file"}, "file needs one ID", "ID");
    refused("search with two IDs", {"search", "A", "B"}, "search takes one ITEM_ID, got 2 arguments", "ITEM_ID");
    refused("--active not a number", {"info", "--active", "first"}, "--active needs a number");
    refused("--fabric without its parts", {"info", "--fabric", "Denim"},
            "--fabric needs NAME:NUMBER:EXT, got \"Denim\"");
    refused("--check not indexes", {"sync", "--check", "red"}, "--check needs colorway indexes like 0,2, got \"red\"");
    refused("--page not a number", {"list", "FABRIC", "--page", "one"}, "--page needs a number from 0 to 4294967295",
            "FOLDER");
    // Giving both is refused, so neither silently wins over the other.
    refused("both passwords", {"signin", "--password", "a", "--password-env", "B"},
            "give either --password or --password-env");
    refused("screenshot without --output", {"screenshot"}, "screenshot needs --output FILE.png");

    // From here on the line is well formed and the work itself fails: status 1 and no usage.
    row("an item with no file", {"file", "nothing"}, 1, "", "zevhost: no file for item \"nothing\"\n");
    // The text after the second path is the dynamic loader's own message, so this row depends on
    // its English wording.
    row("a plug-in that does not load", {"info", "--plugin", "/nonexistent/plugin.so"}, 1, "",
        "zevhost: cannot load the plug-in /nonexistent/plugin.so: /nonexistent/plugin.so: cannot open shared object "
        "file: No such file or directory\n");
}

void ZevhostOptionsTest::exitStatusAndStreams()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The marker is replaced wherever it stands, so it works alone and after a line naming the
    // mistake. Rows without it stay unchanged.
    out.replace(OVERVIEW, overview);
    err.replace(OVERVIEW, overview);

    const ZevhostRun run = runZevhost(arguments);

    QCOMPARE(run.errText(), err);
    QCOMPARE(run.outText(), out);
    QCOMPARE(run.exitCode, exitCode);
}

ZEV_TEST_MAIN(ZevhostOptionsTest)

#include "tst_zevhostoptions.moc"
