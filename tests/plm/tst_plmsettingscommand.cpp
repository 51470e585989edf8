/*
 * Runs the settings command of zevhost as a separate process and checks what it prints, which exit
 * code it gives and what picture it saves. Options act on the settings page as a user would, and
 * the printed text shows what was stored once the page was done. Each run begins from the
 * defaults, so the rows do not depend on their order.
 */
#include "tests/support/PLMSettingsText.h"
#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QApplication>
#include <QDir>
#include <QImage>

namespace {

// Puts the subcommand name in front, so the tests list its options alone.
ZevhostRun zevhost(const QStringList& arguments)
{
    return runZevhost(QStringList({QStringLiteral("settings")}) + arguments);
}

} // namespace

class PLMSettingsCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsWhatThePageStored_data();
    void printsWhatThePageStored();
    void screenshotShowsThePage();
    void unknownProtocolIsRefused();
};

void PLMSettingsCommandTest::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("ZEV_TEST_ZEVHOST")));
    QVERIFY(QFile::exists(qEnvironmentVariable("ZEV_TEST_PLUGIN")));
}

void PLMSettingsCommandTest::printsWhatThePageStored_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // The command prints the protocol by name, so https stands where the stored number would be 0.
    const QString defaults
        = plmSettingsText("plm.example.com", "https", "plm.example.com/endpoint_uri", "c:/configuration/conf.json");
    const QStringList typing({"--set-url", "plm.example.org", "--set-protocol", "ssh", "--set-endpoint",
                              "plm.example.org/rest api", "--set-config", "/opt/plm/conf.json"});
    const auto row = [](const char* name, const QStringList& arguments, const QString& expected) {
        QTest::addRow("%s", name) << arguments << expected;
    };
    row("untouched page", {}, defaults);
    row("typed values", typing,
        plmSettingsText("plm.example.org", "ssh", "plm.example.org/rest api", "/opt/plm/conf.json"));
    // A reset after typing discards all four typed values.
    row("typed then reset", typing + QStringList {"--reset"}, defaults);
    // A refresh puts back the configuration path alone; the other three typed values are kept and
    // stored.
    row("typed then refreshed", typing + QStringList {"--refresh"},
        plmSettingsText("plm.example.org", "ssh", "plm.example.org/rest api", "c:/configuration/conf.json"));
    // An empty argument is a value in its own right: it clears the URL and does not count as an
    // option left out.
    row("empty server URL", {"--set-url", ""},
        plmSettingsText("", "https", "plm.example.com/endpoint_uri", "c:/configuration/conf.json"));
}

void PLMSettingsCommandTest::printsWhatThePageStored()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    const ZevhostRun run = zevhost(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outText(), expected);
}

void PLMSettingsCommandTest::screenshotShowsThePage()
{
    // The blank in the file name checks that the path reaches zevhost as one argument.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("settings page.png"));
    const ZevhostRun run = zevhost({QStringLiteral("--screenshot"), path});
    QCOMPARE(run.exitCode, 0);
    // Loading the file back shows that a readable picture was written; a missing or broken file
    // gives a null image.
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(496, 127));
}

void PLMSettingsCommandTest::unknownProtocolIsRefused()
{
    const ZevhostRun run = zevhost({QStringLiteral("--set-protocol"), QStringLiteral("ftp")});
    // A wrong option value ends with 64 and prints no settings, so a script reading standard
    // output gets nothing to mistake for a result. The message repeats the refused value.
    QCOMPARE(run.exitCode, 64);
    QCOMPARE(run.outText(), QString());
    QCOMPARE(run.errText(),
             QStringLiteral("zevhost: --set-protocol needs https, http or ssh, got \"ftp\"\n"
                            "Usage: zevhost settings [options]\n'zevhost settings --help' lists its options.\n"));
}

ZEV_TEST_MAIN(PLMSettingsCommandTest)
#include "tst_plmsettingscommand.moc"
