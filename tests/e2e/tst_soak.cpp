// zevhost soak as built, against the test sync service's fault schedule on the sync port:
// UPLOAD and the sign-in check with fixed seeds that draw every behaviour at least five
// times, each click's told state checked against the service's record; and the soak's own
// command-line mistakes.

#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

namespace {

// In milliseconds, so one soak run may take 280 seconds.
constexpr int soakTimeoutMs = 280000;

// The clicks column of each behaviour's row in the soak's table.
QMap<QString, int> clicksPerBehaviour(const QString& report)
{
    QMap<QString, int> clicks;
    // A row is a name followed by at least two columns of numbers; headings and prose do not
    // match. The multiline option makes ^ and $ work on each line of the report. A row "name-1  12
    // 10  2" gives name-1 with 12 clicks.
    static const QRegularExpression row(QStringLiteral("^([a-z0-9-]+) +([0-9]+)( +[0-9]+)+$"),
                                        QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator rows = row.globalMatch(report);
    while (rows.hasNext()) {
        const QRegularExpressionMatch match = rows.next();
        // The total row has the same shape as the others and would otherwise count as one more
        // behaviour.
        if (match.captured(1) != QLatin1String("total"))
            clicks.insert(match.captured(1), match.captured(2).toInt());
    }
    return clicks;
}

} // namespace

// initTestCase settles the environment before a soak starts. Both soak rows then go through one
// test that reads the printed table, and the command-line rows through another that expects no
// soak to run at all.
class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyClickToldAsTheServiceRecordedIt_data();
    void everyClickToldAsTheServiceRecordedIt();
    void commandLineMistakes_data();
    void commandLineMistakes();
};

void SoakTest::initTestCase()
{
    QVERIFY(QFileInfo(qEnvironmentVariable("ZEV_TEST_ZEVHOST")).isExecutable());
    // Time limits left in the calling shell would change when a slow answer counts as failed, and
    // with it the outcome of the clicks, so both are removed before the first run.
    qunsetenv("ZEV_TRANSFER_TIMEOUT_MS");
    qunsetenv("ZEV_TRANSFER_DEADLINE_MS");
    qputenv("ZEVHOST_SOURCE_DIR", qgetenv("ZEV_TEST_SOURCE_DIR"));
}

void SoakTest::everyClickToldAsTheServiceRecordedIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The seed draws each of the 21 behaviours at least five times in its first 137 clicks.
    QTest::newRow("upload") << QStringList {QStringLiteral("--clicks"), QStringLiteral("137"), QStringLiteral("--seed"),
                                            QStringLiteral("1260")};
    // The same seed and number of clicks as for the upload, this time for the sign-in check, so
    // the same minimum per behaviour is expected.
    QTest::newRow("sign-in") << QStringList {QStringLiteral("--signin"), QStringLiteral("--clicks"),
                                             QStringLiteral("137"), QStringLiteral("--seed"), QStringLiteral("1260")};
}

void SoakTest::everyClickToldAsTheServiceRecordedIt()
{
    QFETCH(QStringList, arguments);
    QProcess process;
    process.setProcessEnvironment(zevhostEnvironment());
    process.start(zevhostProgram(), QStringList {QStringLiteral("soak")} + arguments);
    // The process is started by hand so that finishedRun can be given the soak's own limit.
    const ZevhostRun run = finishedRun(process, soakTimeoutMs);
    const QString report = run.outText();
    // This comes first because its message holds the soak's whole report, which tells more than a
    // wrong count further down.
    QVERIFY2(run.exitCode == 0, qPrintable(report + run.errText()));
    QCOMPARE(run.errText(), QString());

    const QMap<QString, int> clicks = clicksPerBehaviour(report);
    // Checked before the loop, since a behaviour that was not drawn could be missing from the
    // table and the loop would not notice. Five clicks for each of 21 behaviours take 105 of the
    // 137.
    QCOMPARE(clicks.size(), 21);
    for (auto behaviour = clicks.cbegin(); behaviour != clicks.cend(); ++behaviour)
        QVERIFY2(behaviour.value() >= 5, qPrintable(behaviour.key() + QStringLiteral(" drawn too seldom\n") + report));
    QVERIFY2(report.contains(QStringLiteral("behaviours drawn: 21 of 21\n")), qPrintable(report));
    // The dot does not match a line break, so both counts must stand on one line. The blank after
    // the first 0 ends that number.
    QVERIFY2(report.contains(QRegularExpression(QStringLiteral("false claims: 0 .*repeated requests: 0"))),
             qPrintable(report));
}

void SoakTest::commandLineMistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mistake");
    // An option that is left out is reported like one with an empty value, hence the empty quotes
    // at the end.
    QTest::newRow("no clicks") << QStringList {QStringLiteral("--seed"), QStringLiteral("1")}
                               << QStringLiteral(
                                      "zevhost: --clicks needs a number of clicks from 1 to 10000000, got \"\"");
    QTest::newRow("zero clicks") << QStringList {QStringLiteral("--clicks"), QStringLiteral("0"),
                                                 QStringLiteral("--seed"), QStringLiteral("1")}
                                 << QStringLiteral(
                                        "zevhost: --clicks needs a number of clicks from 1 to 10000000, got \"0\"");
    QTest::newRow("no seed") << QStringList {QStringLiteral("--clicks"), QStringLiteral("5")}
                             << QStringLiteral("zevhost: --seed needs a number from 0 to 4294967295, got \"\"");
    // 4294967296 is one above the largest seed accepted, as 0 is one below the smallest number of
    // clicks.
    QTest::newRow("seed too large") << QStringList {QStringLiteral("--clicks"), QStringLiteral("5"),
                                                    QStringLiteral("--seed"), QStringLiteral("4294967296")}
                                    << QStringLiteral("zevhost: --seed needs a number from 0 to 4294967295, got "
                                                      "\"4294967296\"");
    // Clicks and seed are missing here as well, so the row also fixes the order: the stray
    // argument is reported first.
    QTest::newRow("an argument") << QStringList {QStringLiteral("extra")}
                                 << QStringLiteral("zevhost: soak takes no arguments, got \"extra\"");
}

void SoakTest::commandLineMistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mistake);
    const ZevhostRun run = runZevhost(QStringList {QStringLiteral("soak")} + arguments);
    // A wrong command line ends with 64. Only the start of the error text is compared, which
    // leaves what follows the mistake open, and nothing may reach standard output.
    QCOMPARE(run.exitCode, 64);
    QVERIFY2(run.errText().startsWith(mistake + QLatin1Char('\n')), qPrintable(run.errText()));
    QCOMPARE(run.outText(), QString());
}

ZEV_TEST_MAIN(SoakTest)
#include "tst_soak.moc"
