// The built zevhost driving the built plug-in: the demo end to end over verified HTTPS,
// the demo on a port already taken and with a garment of the user's, the sync command's
// report of an error box from a garment in a folder of its own, and SIGINT and SIGTERM
// during UPLOAD's wait and during the demo, which leave no temporary folder behind.

#include "host/driver/TestSyncService.h"
#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>

using ZEVHost::TestSyncService;

namespace {

// Compared as the whole of standard error by the sync tests, trailing newline included, so any
// extra warning from zevhost fails them. The signal test also uses it as its cue to send the
// signal.
const QString WAIT_LINE = QStringLiteral("zevhost: UPLOAD is waiting for the sync service's answer\n");

} // namespace

// Each test starts zevhost as a separate process and judges it by exit code, exact output and what
// is left on disk. The tests meet on the fixed port 55862: some need it free, others occupy it
// themselves, so they must run one after another, and a listener left behind by one would break
// the next.
class DemoTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void demoSyncsThroughTheTestService();
    void demoFailsWhenThePortIsTaken();
    void demoTakesTheGarmentFromTheOptions();
    void syncWithoutAnOpenFileKeepsToAFolderOfItsOwn();
    void signalDuringTheWaitRemovesTheTemporaryFolders_data();
    void signalDuringTheWaitRemovesTheTemporaryFolders();
};

void DemoTest::initTestCase()
{
    // Qt Test runs none of the test functions if this one fails, so a missing program is reported
    // once, here. An unset variable gives an empty path, which is not executable and fails too.
    QVERIFY(QFileInfo(qEnvironmentVariable("ZEV_TEST_ZEVHOST")).isExecutable());
    // Cleared in the test process before any zevhost is started, so that values from the caller's
    // shell do not reach the runs through an inherited environment.
    qunsetenv("ZEV_SYNC_HOST");
    qunsetenv("ZEV_CA_FILE");
    qunsetenv("ZEV_TRANSFER_TIMEOUT_MS");
    qputenv("ZEVHOST_SOURCE_DIR", qgetenv("ZEV_TEST_SOURCE_DIR"));
}

void DemoTest::demoSyncsThroughTheTestService()
{
    QTemporaryDir work;
    // With --keep the demo folder is still there after zevhost exits, which lets the test read the
    // file sizes below. Removing it then falls to the test.
    const ZevhostRun run = runZevhost({QStringLiteral("demo"), QStringLiteral("--keep")}, work.path());
    // The first output line, with the text before the path cut off: "demo folder: /tmp/x" gives
    // "/tmp/x". A first line without that prefix gives an empty string.
    const QString folder = run.outText().section(QLatin1Char('\n'), 0, 0).section(QStringLiteral("demo folder: "), 1);
    // This has to come before the cleanup guard: QDir takes an empty path as the current
    // directory, which removeRecursively() would then delete.
    QVERIFY2(!folder.isEmpty(), qPrintable(run.outText() + run.errText()));
    // A failing QCOMPARE returns from the function at once, so the removal sits in a guard rather
    // than at the end.
    const auto removeFolder = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errText(), QString());
    const QString garment = folder + QStringLiteral("/Demo garment");
    const QString turntable = garment + QStringLiteral("/Turntable");
    QString encodedGarment = garment;
    // The garment path as it appears in the request's query: "/tmp/x/Demo garment" becomes
    // "%2Ftmp%2Fx%2FDemo%20garment".
    encodedGarment.replace(QLatin1Char('/'), QStringLiteral("%2F")).replace(QLatin1Char(' '), QStringLiteral("%20"));
    // Colorway indices count from 0 while the default names count from 1, so indices 0 and 2 are
    // Colorway 1 and Colorway 3. The three-argument arg() fills %1 to %3 in one pass, and each
    // later call fills the lowest marker left. The encoded path must come last: it contains "%2F",
    // which a further arg() would take for marker %2.
    const QString expected
        = QStringLiteral(
              "demo folder: %1\n"
              "sync service: https://localhost:55862 on 127.0.0.1, trusting the test CA %1/certificates/ca.pem\n"
              "open file: %2/coat.zprj (colorways Colorway 1, Colorway 2, Colorway 3)\n"
              "sync: colorways 0 and 2, EXPORT GLB and RENDER TURNTABLE\n"
              "host asked to write:\n"
              "  WriteOpenFile(%2/coat.zprj, 0)\n"
              "  WriteGLB(%3/Colorway 1/Colorway 1.glb)\n"
              "  WriteTurntableImage(%3/Colorway 1/Colorway 1.png, 0)\n"
              "  WriteGLB(%3/Colorway 3/Colorway 3.glb)\n"
              "  WriteTurntableImage(%3/Colorway 3/Colorway 3.png, 2)\n"
              "error box: none\n"
              "files under Turntable/:\n"
              "  Colorway 1/Colorway 1.glb (%4 bytes)\n"
              "  Colorway 1/Colorway 1.png (%5 bytes)\n"
              "  Colorway 3/Colorway 3.glb (%6 bytes)\n"
              "  Colorway 3/Colorway 3.png (%7 bytes)\n"
              "service recorded 1 request:\n"
              "  POST /api/sync/sync-zev?f=%8\n"
              "  Host: localhost:55862\n"
              "  Content-Type: application/json\n"
              "  body: {\"createNewVersion\":false,\"versionName\":\"\"}\n"
              "demo: the sync service received the request\n")
              .arg(folder, garment, turntable)
              .arg(QFileInfo(turntable + QStringLiteral("/Colorway 1/Colorway 1.glb")).size())
              .arg(QFileInfo(turntable + QStringLiteral("/Colorway 1/Colorway 1.png")).size())
              .arg(QFileInfo(turntable + QStringLiteral("/Colorway 3/Colorway 3.glb")).size())
              .arg(QFileInfo(turntable + QStringLiteral("/Colorway 3/Colorway 3.png")).size())
              .arg(encodedGarment + QStringLiteral("%2Fcoat.zprj"));
    QCOMPARE(run.outText(), expected);
    // QFileInfo::size() is 0 for a missing file, so the comparison above would also hold for a
    // report of 0 bytes. This rules that out for the files listed.
    for (const QString& written :
         {garment + QStringLiteral("/coat.zprj"), turntable + QStringLiteral("/Colorway 1/Colorway 1.glb"),
          turntable + QStringLiteral("/Colorway 3/Colorway 3.png")})
        QVERIFY2(QFileInfo(written).size() > 0, qPrintable(written));
}

void DemoTest::demoFailsWhenThePortIsTaken()
{
    TestSyncService other;
    TestSyncService::Options options;
    options.port = 55862;
    // The port must be taken before zevhost starts. The object stays in scope until the end of the
    // test and so keeps the port throughout.
    QVERIFY2(other.start(options), qPrintable(other.errorString()));
    QTemporaryDir work;

    const ZevhostRun run = runZevhost({QStringLiteral("demo")}, work.path());

    QCOMPARE(run.exitCode, 1);
    // Nothing on standard output means that the failure comes before the first line of the demo's
    // report.
    QCOMPARE(run.outText(), QString());
    QCOMPARE(run.errText(),
             QStringLiteral("zevhost: the test sync service did not start on port 55862: "
                            "sync_service: cannot listen on 127.0.0.1:55862: Address already in use\n"));
    // The failed demo must not have sent its sync to the service that already held the port.
    QCOMPARE(other.requests().size(), 0);
}

void DemoTest::demoTakesTheGarmentFromTheOptions()
{
    QTemporaryDir work;
    // Only the path is made here, not the file, so the size check at the end shows that the run
    // wrote it.
    const QString openFile = work.filePath(QStringLiteral("jacket.zprj"));
    const ZevhostRun run = runZevhost({QStringLiteral("demo"), QStringLiteral("--colorways"),
                                       QStringLiteral("Red,Blue"), QStringLiteral("--open-file"), openFile},
                                      work.path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errText(), QString());
    const QStringList lines = run.outText().split(QLatin1Char('\n'));
    QCOMPARE(
        lines.mid(1, 7),
        QStringList({QStringLiteral("open file: %1 (colorways Red, Blue)").arg(openFile),
                     QStringLiteral("sync: colorway 0, EXPORT GLB and RENDER TURNTABLE"),
                     QStringLiteral("host asked to write:"), QStringLiteral("  WriteOpenFile(%1, 0)").arg(openFile),
                     QStringLiteral("  WriteGLB(%1/Turntable/Red/Red.glb)").arg(work.path()),
                     QStringLiteral("  WriteTurntableImage(%1/Turntable/Red/Red.png, 0)").arg(work.path()),
                     QStringLiteral("error box: none")}));
    QVERIFY(QFileInfo(openFile).size() > 0);
    QVERIFY(QFileInfo(work.filePath(QStringLiteral("Turntable/Red/Red.png"))).size() > 0);
    QVERIFY(run.outText().endsWith(QStringLiteral("demo: the sync service received the request\n")));
}

void DemoTest::syncWithoutAnOpenFileKeepsToAFolderOfItsOwn()
{
    // A turntable folder of the user's in the working directory, which the plug-in would
    // remove if the garment lay there.
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("Turntable/Blue")));
    QFile mine(work.filePath(QStringLiteral("Turntable/Blue/mine.txt")));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.close();

    // --check takes an index from 0, so 1 selects Blue, the same name as the user's existing
    // folder. No service is started here: port 55862 must be free for the connection to be
    // refused.
    const ZevhostRun run = runZevhost(
        {QStringLiteral("sync"), QStringLiteral("--colorways"), QStringLiteral("Red,Blue"), QStringLiteral("--check"),
         QStringLiteral("1"), QStringLiteral("--turntable"), QStringLiteral("--new-version"), QStringLiteral("Spring")},
        work.path());

    // A sync that ends in an error box exits with 2, unlike the 1 of a demo that cannot start its
    // service.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errText(), WAIT_LINE);
    // zevhost picks the folder's name itself, so it is read back from the report and then put into
    // the expected text. The dot does not match a newline, which keeps the capture within one
    // line.
    const QRegularExpressionMatch openFile
        = QRegularExpression(QStringLiteral("WriteOpenFile\\((.*)/garment.zprj, 0\\)")).match(run.outText());
    QVERIFY2(openFile.hasMatch(), qPrintable(run.outText()));
    const QString folder = openFile.captured(1);
    QVERIFY(folder != work.path());
    QCOMPARE(run.outText(),
             QStringLiteral("host asked to write:\n"
                            "  WriteOpenFile(%1/garment.zprj, 0)\n"
                            "  WriteTurntableImage(%1/Turntable/Blue/Blue.png, 1)\n"
                            "error box: title \"Connection error \", text \"Connection refused\"\n"
                            "  The sync service is not running: nothing answers at localhost on port 55862. Start "
                            "the sync service, then press UPLOAD again.\n"
                            "\n"
                            "  The written files stay on disk; the colorway files are in %1/Turntable/.\n")
                 .arg(folder));
    QVERIFY(!QFileInfo::exists(folder));
    // The user's folder is the only entry, so the run left nothing of its own in the working
    // directory.
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList(QStringLiteral("Turntable")));
    QVERIFY(mine.exists());
}

void DemoTest::signalDuringTheWaitRemovesTheTemporaryFolders_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("signal");
    // The line after which the signal is sent, on standard error for sync, on standard
    // output for demo (whose own sync service answers at once).
    QTest::addColumn<QString>("line");
    const QStringList sync {QStringLiteral("sync"), QStringLiteral("--check"), QStringLiteral("0"),
                            QStringLiteral("--glb")};
    const QStringList demo {QStringLiteral("demo")};
    const QString serviceLine = QStringLiteral("sync service: https://localhost:55862");
    QTest::addRow("sync, SIGINT during the wait") << sync << SIGINT << WAIT_LINE;
    QTest::addRow("sync, SIGTERM during the wait") << sync << SIGTERM << WAIT_LINE;
    QTest::addRow("demo, SIGINT once its service runs") << demo << SIGINT << serviceLine;
    QTest::addRow("demo, SIGTERM once its service runs") << demo << SIGTERM << serviceLine;
}

void DemoTest::signalDuringTheWaitRemovesTheTemporaryFolders()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, signal);
    QFETCH(QString, line);
    // Decides both who listens on the port and which output channel is watched for the line.
    const bool demo = arguments.first() == QLatin1String("demo");
    // For sync, a sync service that takes the connection and never answers: UPLOAD waits.
    QTcpServer silent;
    if (!demo)
        QVERIFY2(silent.listen(QHostAddress::LocalHost, 55862), qPrintable(silent.errorString()));
    // zevhost's temporary folders (the garment's or the demo's, and, with no runtime folder
    // from the session, Qt's private runtime folder) in a folder of the test's.
    QTemporaryDir temporary;
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TMPDIR"), temporary.path());
    extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    QProcess zevhost;
    zevhost.setProcessEnvironment(zevhostEnvironment(extra));
    zevhost.start(zevhostProgram(), arguments);
    zevhost.setReadChannel(demo ? QProcess::StandardOutput : QProcess::StandardError);
    QByteArray seen;
    // Output can arrive in pieces, so it is gathered until the line is complete. The 30 seconds
    // apply to each wait, not to the loop as a whole. A timeout or an early exit ends the loop,
    // and the check below then shows what was seen.
    while (!QString::fromUtf8(seen).contains(line) && zevhost.waitForReadyRead(30000))
        seen += zevhost.readAll();
    QVERIFY2(QString::fromUtf8(seen).contains(line), seen.constData());
    if (!demo)
        QCOMPARE(QString::fromUtf8(seen), WAIT_LINE);
    // Both folders must exist before the signal, or the empty listing at the end would prove
    // nothing.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);

    // QProcess can send SIGTERM and SIGKILL but not SIGINT, hence the direct call.
    QCOMPARE(::kill(pid_t(zevhost.processId()), signal), 0);
    QVERIFY(zevhost.waitForFinished(30000));

    // zevhost has to clean up and still die of the signal itself. For such an end QProcess on Unix
    // reports CrashExit, with the signal number as exit code. Both checks are needed: SIGINT is 2,
    // which is also the exit code of a sync that ended in an error box.
    QCOMPARE(zevhost.exitStatus(), QProcess::CrashExit);
    QCOMPARE(zevhost.exitCode(), signal);
    // Hidden entries and plain files count as well, so the folder must be completely empty.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

ZEV_TEST_MAIN(DemoTest)
#include "tst_demo.moc"
