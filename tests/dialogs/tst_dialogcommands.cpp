// zevhost search and zevhost signin against the built shared library: the dialogs
// answered from the command line, the plug-in's results printed as they came.

#include "tests/support/TestMain.h"
#include "tests/support/TestSyncService.h"
#include "tests/support/ZevhostRun.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

Run zevhost(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment())
{
    const ZevhostRun run = runZevhost(arguments, QString(), extra);
    return {run.exitCode, run.out, run.errText()};
}

QStringList namesIn(const QByteArray& json)
{
    QStringList names;
    for (const QJsonValue item : QJsonDocument::fromJson(json).array())
        names << item.toObject().value(QStringLiteral("name")).toString();
    return names;
}

const QStringList fabrics = {"--fabric", "Denim:1:zfab", "--fabric", "Silk:2:zfab", "--fabric", "Raw Silk:3:zfab"};

} // namespace

class DialogCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void searchPrintsTheResult_data();
    void searchPrintsTheResult();
    void searchRefusesCriteriaTheDialogLacks();
    void signin_data();
    void signin();
};

void DialogCommandsTest::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("ZEV_TEST_ZEVHOST")));
    QVERIFY(QFile::exists(qEnvironmentVariable("ZEV_TEST_PLUGIN")));
}

void DialogCommandsTest::searchPrintsTheResult_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QStringList>("names");

    QTest::addRow("all fabrics") << QStringList {"FABRIC"} << QByteArray("returned: true")
                                 << QStringList {"Denim.zfab", "Silk.zfab", "Raw Silk.zfab"};
    QTest::addRow("name") << QStringList {"FABRIC", "--name", "SILK"} << QByteArray("returned: true")
                          << QStringList {"Silk.zfab", "Raw Silk.zfab"};
    QTest::addRow("no match") << QStringList {"FABRIC", "--name", "wool"} << QByteArray("returned: true")
                              << QStringList();
    QTest::addRow("other kind") << QStringList {"TRIM"} << QByteArray("returned: true") << QStringList();
    QTest::addRow("cancelled") << QStringList {"PATTERN", "--product-type", "Jeans", "--cancel"}
                               << QByteArray("returned: false") << QStringList();
}

void DialogCommandsTest::searchPrintsTheResult()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, firstLine);
    QFETCH(QStringList, names);
    const QString screenshot = QDir::current().absoluteFilePath(QStringLiteral("search.png"));

    const Run run = zevhost(QStringList {"search"} + arguments + fabrics + QStringList {"--screenshot", screenshot});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const int lineEnd = run.out.indexOf('\n');
    QCOMPARE(run.out.left(lineEnd), firstLine);
    const QByteArray result = run.out.mid(lineEnd + 1);
    if (names.isEmpty()) {
        QCOMPARE(result, QByteArray());
    } else {
        QVERIFY(result.startsWith("[\n{\n") && result.endsWith("}\n\n]"));
        QCOMPARE(namesIn(result), names);
    }
    const QImage picture(screenshot);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() >= 285 && picture.height() >= 200);
}

void DialogCommandsTest::searchRefusesCriteriaTheDialogLacks()
{
    const Run run = zevhost({"search", "TRIM", "--division", "VYX Platform", "--brand", "ZEV Mens"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QStringLiteral("zevhost: the dialog offers no brand \"ZEV Mens\"\n"));

    const Run noProductType = zevhost({"search", "FABRIC", "--product-type", "Jeans"});
    QCOMPARE(noProductType.exitCode, 1);
    QCOMPARE(noProductType.err, QStringLiteral("zevhost: the dialog offers no product-type \"Jeans\"\n"));
}

void DialogCommandsTest::signin_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("requests");

    const QString yes = QStringLiteral("dialog shown: true\nsigned in: true\n");
    const QString no = QStringLiteral("dialog shown: true\nsigned in: false\n");
    QTest::addRow("password from the environment")
        << QStringList {"--id", "ana@example.com", "--password-env", "PW"} << yes << 1;
    QTest::addRow("password on the command line")
        << QStringList {"--id", "ana@example.com", "--password", "pass word"} << yes << 1;
    QTest::addRow("wrong password") << QStringList {"--id", "ana@example.com", "--password", "pass"} << no << 1;
    QTest::addRow("cancelled") << QStringList {"--id", "ana@example.com", "--password-env", "PW", "--cancel"} << no
                               << 0;
    QTest::addRow("http protocol") << QStringList {"--id", "ana@example.com", "--password-env",
                                                   "PW",   "--plm-protocol",  "http"}
                                   << no << 0;
}

void DialogCommandsTest::signin()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QFETCH(int, requests);
    TestSyncService service;
    TestSyncService::Options options;
    options.acceptUser = QStringLiteral("ana@example.com");
    options.acceptPassword = QStringLiteral("pass word");
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("PW"), QStringLiteral("pass word"));
    extra.insert(QStringLiteral("ZEV_CA_FILE"), TestSyncService::caFile());
    const QString screenshot = QDir::current().absoluteFilePath(QStringLiteral("signin.png"));

    const Run run = zevhost(QStringList {"signin", "--plm-endpoint",
                                         QStringLiteral("localhost:%1/endpoint_uri").arg(service.port()),
                                         "--screenshot", screenshot}
                                + arguments,
                            extra);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(QString::fromUtf8(run.out), out);
    QCOMPARE(service.requests().size(), requests);
    QVERIFY(!QImage(screenshot).isNull());
}

ZEV_TEST_MAIN(DialogCommandsTest)
#include "tst_dialogcommands.moc"
