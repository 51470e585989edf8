// zevhost search and zevhost signin against the built shared library: the dialogs
// answered from the command line, the plug-in's results printed as they came; and the
// values that zevhost's commands type into the plug-in's fields.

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

// Hands extra to runZevhost as the environment a test wants zevhost to see, such as PW or
// ZEV_CA_FILE. Tests that need no variables leave it out and pass an empty QProcessEnvironment.
ZevhostRun zevhost(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment())
{
    return runZevhost(arguments, QString(), extra);
}

// Keeps the array's order, so a test can compare the order of results too. Input that does not
// parse gives an empty list, and an element without a "name" string adds an empty string instead
// of being skipped, so both show up as a mismatch in the comparison.
QStringList namesIn(const QByteArray& json)
{
    QStringList names;
    for (const QJsonValue item : QJsonDocument::fromJson(json).array())
        names << item.toObject().value(QStringLiteral("name")).toString();
    return names;
}

// Added to the search rows as the items to find. The first and third parts form the name in the
// result: "Raw Silk:3:zfab" is listed as "Raw Silk.zfab". Two names contain "Silk" and none
// contains "wool", which the name rows rely on.
const QStringList fabrics = {"--fabric", "Denim:1:zfab", "--fabric", "Silk:2:zfab", "--fabric", "Raw Silk:3:zfab"};

} // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once per row. The tests
// run zevhost through zevhost() and judge it by its exit code and output; the sign-in and refusal
// tests also start a TestSyncService and count the requests that reached it.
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
    void untypeableValuesAreRefused_data();
    void untypeableValuesAreRefused();
    void longValueIsTypedWhole();
};

// Runs before the other tests; a failure here makes Qt Test skip them, so a missing program or
// library is reported once and not as a failure of each row.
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

    // The typed parameters turn the literals into the column types. Streaming a bare literal would
    // make a QString, which does not fit the QByteArray column.
    const auto row = [](const char* name, const QStringList& arguments, const QByteArray& firstLine,
                        const QStringList& names) { QTest::addRow("%s", name) << arguments << firstLine << names; };
    row("all fabrics", {"FABRIC"}, "returned: true", {"Denim.zfab", "Silk.zfab", "Raw Silk.zfab"});
    // Upper-case SILK has to find "Silk" and "Raw Silk", so the name is matched as a substring and
    // without regard to case.
    row("name", {"FABRIC", "--name", "SILK"}, "returned: true", {"Silk.zfab", "Raw Silk.zfab"});
    row("no match", {"FABRIC", "--name", "wool"}, "returned: true", {});
    // A search without hits still returns true when the dialog was accepted; false is expected for
    // the cancelled row.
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
    // The first line holds the return value and the rest is the plug-in's result, byte for byte:
    // "returned: true\n[\n{..." splits into "returned: true" and "[\n{...".
    const int lineEnd = run.out.indexOf('\n');
    QCOMPARE(run.out.left(lineEnd), firstLine);
    const QByteArray result = run.out.mid(lineEnd + 1);
    // Without hits nothing may follow the first line, not even an empty array "[]".
    if (names.isEmpty()) {
        QCOMPARE(result, QByteArray());
    } else {
        // The JSON parser accepts different white space, so the exact line layout is checked on
        // the raw bytes before the names are parsed.
        QVERIFY(result.startsWith("[\n{\n") && result.endsWith("}\n\n]"));
        QCOMPARE(namesIn(result), names);
    }
    const QImage picture(screenshot);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() >= 285 && picture.height() >= 200);
}

void DialogCommandsTest::searchRefusesCriteriaTheDialogLacks()
{
    // The division itself is on offer, but choosing it cuts the brand list down to that division's
    // brands, and "ZEV Mens" belongs to another one. The error therefore names the brand.
    const ZevhostRun run = zevhost({"search", "TRIM", "--division", "VYX Platform", "--brand", "ZEV Mens"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.errText(), QStringLiteral("zevhost: the dialog offers no brand \"ZEV Mens\"\n"));

    // "Jeans" is a product type in pattern mode, but fabric mode offers no product types, so there
    // is no entry to choose.
    const ZevhostRun noProductType = zevhost({"search", "FABRIC", "--product-type", "Jeans"});
    QCOMPARE(noProductType.exitCode, 1);
    QCOMPARE(noProductType.errText(), QStringLiteral("zevhost: the dialog offers no product-type \"Jeans\"\n"));
}

void DialogCommandsTest::signin_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("requests");

    // A wrong password and a cancelled dialog print the same text; the requests column tells them
    // apart, with 1 for the password that was sent and 0 for the cancelled dialog.
    const QString yes = QStringLiteral("dialog shown: true\nsigned in: true\n");
    const QString no = QStringLiteral("dialog shown: true\nsigned in: false\n");
    const auto row = [](const char* name, const QStringList& arguments, const QString& out, int requests) {
        QTest::addRow("%s", name) << arguments << out << requests;
    };
    // The option names the variable PW, which signin() sets to the password the service accepts.
    // The space in "pass word" also has to survive the way into the field.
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
    // The service has to be running before the arguments are built, because they contain its port.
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

void DialogCommandsTest::untypeableValuesAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");

    // Builds the full error line from the option and the code point: "--id" and "000D" give "--id
    // holds the control character U+000D, ...". Both placeholders are filled in one arg() call.
    const auto row = [](const char* name, const QStringList& arguments, const QString& password, const QString& what,
                        const char* code) {
        QTest::addRow("%s", name) << arguments << password
                                  << QStringLiteral("zevhost: %1 holds the control character U+%2, which no key "
                                                    "types; give it without control characters such as line breaks\n")
                                         .arg(what, QLatin1String(code));
    };
    // Used in the rows where some other value holds the control character.
    const QString pw = QStringLiteral("pass word");
    // Typed as keys, CR would press the dialog's OK before the rest is typed.
    row("CR in the sign-in ID", {"signin", "--id", "ana\r@example.com", "--password-env", "PW"}, pw, "--id", "000D");
    row("LF in the sign-in ID", {"signin", "--id", "ana\n@example.com", "--password-env", "PW"}, pw, "--id", "000A");
    // The message names the variable the password came from and does not repeat the password.
    row("LF in the password from the environment", {"signin", "--id", "ana@example.com", "--password-env", "PW"},
        QStringLiteral("pass\nword"), "the password in PW", "000A");
    row("tab in the password option", {"signin", "--id", "ana@example.com", "--password", "pass\tword"}, pw,
        "--password", "0009");
    row("CR in the PLM end point",
        {"signin", "--id", "ana@example.com", "--password-env", "PW", "--plm-endpoint", "localhost:1/x\r"}, pw,
        "--plm-endpoint", "000D");
    // A \x escape takes in as many hex digits as follow it, so this one has to stay at the end of
    // the literal or be split from such text.
    row("escape in the search name", {"search", "FABRIC", "--name", "silk\x1b"}, pw, "--name", "001B");
    row("LF in a settings field", {"settings", "--set-url", "plm\nexample.org"}, pw, "--set-url", "000A");
    row("CR in the version name", {"sync", "--check", "0", "--glb", "--new-version", "v\r2"}, pw, "--new-version",
        "000D");
}

void DialogCommandsTest::untypeableValuesAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(QString, error);
    TestSyncService service;
    QVERIFY2(service.start(TestSyncService::Options()), qPrintable(service.errorString()));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("PW"), password);
    extra.insert(QStringLiteral("ZEV_CA_FILE"), TestSyncService::caFile());

    const ZevhostRun run = zevhost(arguments, extra);

    // Compared before the exit code, so that a failing row shows zevhost's message and not just a
    // number.
    QCOMPARE(run.errText(), error);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(service.requests().size(), 0);
}

void DialogCommandsTest::longValueIsTypedWhole()
{
    // 100 KB of ID; the field keeps the most a line edit holds, its first 32767 characters,
    // and the service accepts only those.
    const QString id = QStringLiteral("ana@example.com").repeated(7000).left(100 * 1000);
    TestSyncService service;
    TestSyncService::Options options;
    // The 15-character address repeated 7000 times makes 105000 characters, cut to 100000. The
    // accepted part is 2184 whole addresses (32760 characters) plus "ana@exa", so a character lost
    // or doubled while typing would shift the text and fail the sign-in.
    options.acceptUser = id.left(32767);
    options.acceptPassword = QStringLiteral("pass word");
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("ZEV_CA_FILE"), TestSyncService::caFile());

    const ZevhostRun run
        = zevhost({"signin", "--plm-endpoint", QStringLiteral("localhost:%1/endpoint_uri").arg(service.port()), "--id",
                   id, "--password", "pass word"},
                  extra);

    QCOMPARE(run.errText(), QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outText(), QStringLiteral("dialog shown: true\nsigned in: true\n"));
    QCOMPARE(service.requests().size(), 1);
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
ZEV_TEST_MAIN(DialogCommandsTest)
#include "tst_dialogcommands.moc"
