#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QApplication>
#include <QDir>
#include <QImage>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run zevhost(const QStringList& arguments)
{
    const ZevhostRun run = runZevhost(QStringList({QStringLiteral("settings")}) + arguments);
    return {run.exitCode, run.outText(), run.errText()};
}

QString storedValues(const QString& url, const QString& protocol, const QString& endPoint, const QString& path)
{
    return QStringLiteral("PLM server URL: %1\nprotocol: %2\nend point: %3\nconfiguration file: %4\n")
        .arg(url, protocol, endPoint, path);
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

    const QString defaults
        = storedValues("plm.example.com", "https", "plm.example.com/endpoint_uri", "c:/configuration/conf.json");
    const QStringList typing({"--set-url", "plm.example.org", "--set-protocol", "ssh", "--set-endpoint",
                              "plm.example.org/rest api", "--set-config", "/opt/plm/conf.json"});
    QTest::addRow("untouched page") << QStringList() << defaults;
    QTest::addRow("typed values") << typing
                                  << storedValues("plm.example.org", "ssh", "plm.example.org/rest api",
                                                  "/opt/plm/conf.json");
    QTest::addRow("typed then reset") << typing + QStringList({"--reset"}) << defaults;
    QTest::addRow("typed then refreshed")
        << typing + QStringList({"--refresh"})
        << storedValues("plm.example.org", "ssh", "plm.example.org/rest api", "c:/configuration/conf.json");
    QTest::addRow("empty server URL") << QStringList(
        {"--set-url", ""}) << storedValues("", "https", "plm.example.com/endpoint_uri", "c:/configuration/conf.json");
}

void PLMSettingsCommandTest::printsWhatThePageStored()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    const Run run = zevhost(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
}

void PLMSettingsCommandTest::screenshotShowsThePage()
{
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("settings page.png"));
    const Run run = zevhost({QStringLiteral("--screenshot"), path});
    QCOMPARE(run.exitCode, 0);
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(496, 127));
}

void PLMSettingsCommandTest::unknownProtocolIsRefused()
{
    const Run run = zevhost({QStringLiteral("--set-protocol"), QStringLiteral("ftp")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QStringLiteral("zevhost: --set-protocol needs https, http or ssh, got \"ftp\"\n"));
}

ZEV_TEST_MAIN(PLMSettingsCommandTest)
#include "tst_plmsettingscommand.moc"
