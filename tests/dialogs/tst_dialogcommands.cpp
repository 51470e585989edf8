// zevhost search and zevhost signin against the built shared library: the dialogs
// answered from the command line, the plug-in's results printed as they came.

#include "host/driver/TestSyncService.h"
#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using ZEVHost::TestSyncService;

namespace {

ZevhostRun zevhost(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment())
{
    return runZevhost(arguments, QString(), extra);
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

    const auto row = [](const char* name, const QStringList& arguments, const QByteArray& firstLine,
                        const QStringList& names) { QTest::addRow("%s", name) << arguments << firstLine << names; };
    row("all fabrics", {"FABRIC"}, "returned: true", {"Denim.zfab", "Silk.zfab", "Raw Silk.zfab"});
    row("name", {"FABRIC", "--name", "SILK"}, "returned: true", {"Silk.zfab", "Raw Silk.zfab"});
    row("no match", {"FABRIC", "--name", "wool"}, "returned: true", {});
    row("other kind", {"TRIM"}, "returned: true", {});
    row("cancelled", {"PATTERN", "--product-type", "Jeans", "--cancel"}, "returned: false", {});
}

void DialogCommandsTest::searchPrintsTheResult()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, firstLine);
    QFETCH(QStringList, names);
    const QString screenshot = QDir::current().absoluteFilePath(QStringLiteral("search.png"));

    const ZevhostRun run
        = zevhost(QStringList {"search"} + arguments + fabrics + QStringList {"--screenshot", screenshot});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errText(), QString());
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
    const ZevhostRun run = zevhost({"search", "TRIM", "--division", "VYX Platform", "--brand", "ZEV Mens"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.errText(), QStringLiteral("zevhost: the dialog offers no brand \"ZEV Mens\"\n"));

    const ZevhostRun noProductType = zevhost({"search", "FABRIC", "--product-type", "Jeans"});
    QCOMPARE(noProductType.exitCode, 1);
    QCOMPARE(noProductType.errText(), QStringLiteral("zevhost: the dialog offers no product-type \"Jeans\"\n"));
}

void DialogCommandsTest::signin_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("requests");

    const QString yes = QStringLiteral("dialog shown: true\nsigned in: true\n");
    const QString no = QStringLiteral("dialog shown: true\nsigned in: false\n");
    const auto row = [](const char* name, const QStringList& arguments, const QString& out, int requests) {
        QTest::addRow("%s", name) << arguments << out << requests;
    };
    row("password from the environment", {"--id", "ana@example.com", "--password-env", "PW"}, yes, 1);
    row("password on the command line", {"--id", "ana@example.com", "--password", "pass word"}, yes, 1);
    row("wrong password", {"--id", "ana@example.com", "--password", "pass"}, no, 1);
    row("cancelled", {"--id", "ana@example.com", "--password-env", "PW", "--cancel"}, no, 0);
    row("http protocol", {"--id", "ana@example.com", "--password-env", "PW", "--plm-protocol", "http"}, no, 0);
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

    const ZevhostRun run = zevhost(QStringList {"signin", "--plm-endpoint",
                                                QStringLiteral("localhost:%1/endpoint_uri").arg(service.port()),
                                                "--screenshot", screenshot}
                                       + arguments,
                                   extra);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errText(), QString());
    QCOMPARE(QString::fromUtf8(run.out), out);
    QCOMPARE(service.requests().size(), requests);
    QVERIFY(!QImage(screenshot).isNull());
}

ZEV_TEST_MAIN(DialogCommandsTest)
#include "tst_dialogcommands.moc"
