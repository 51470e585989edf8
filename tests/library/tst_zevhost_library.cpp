// zevhost's library commands against the built shared library: listings print the
// plug-in's JSON byte for byte, deliveries write the bytes and print their size.

#include "host/fakes/GarmentHost.h"
#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Keeps the test functions' calls short. The child process ends before this returns, since callers
// read its exit code and output at once.
ZevhostRun zevhost(const QStringList& arguments)
{
    return runZevhost(arguments);
}

// The path ends in a slash because callers append the bare file name, as in 1001.zfab. It lies
// under the home directory, so the expected texts hold when the test and zevhost see the same
// home.
QString storageFolder()
{
    return QDir::homePath() + QStringLiteral("/Documents/zev/Assets/Tandro/");
}

// Builds the exact text zevhost must print for one fabric, line breaks included. The name goes in
// unchanged, so a caller must pass it already escaped for JSON: a quote arrives as a backslash and
// a quote.
QByteArray fabricItem(const QByteArray& name, const QByteArray& number, const QByteArray& dateTime, int fileSize)
{
    const QByteArray path = storageFolder().toUtf8() + number + ".zfab";
    // One path serves as itemID, path and thumbnailName. Number 1001 gives a path ending in
    // 1001.zfab, while the shown name is built from the fabric's name, as in Cotton.zfab.
    return "{\n\"itemID\": \"" + path + "\",\n\"type\": \"FILE\",\n\"name\": \"" + name + ".zfab\",\n\"path\": \""
        + path + "\",\n\"dateTime\": \"" + dateTime + "\",\n\"fileSize\": " + QByteArray::number(fileSize)
        + ",\n\"thumbnailName\": \"" + path + "\",\n\"metaData\" : [\n{\n\"Data Type\": \"FABRIC\",\n\"Item No.\": \""
        + number + "\",\n\"Owner\": \"Tandro\"\n}\n]\n}\n";
}

// The date-times in a listing, which the start-up generation draws at random.
QList<QByteArray> dateTimesIn(const QByteArray& listing)
{
    // The results keep the order of the listing, so index 0 belongs to the first item printed.
    QList<QByteArray> dateTimes;
    QRegularExpressionMatchIterator match
        = QRegularExpression(QStringLiteral("\"dateTime\": \"([^\"]*)\"")).globalMatch(QString::fromUtf8(listing));
    while (match.hasNext())
        dateTimes.append(match.next().captured(1).toUtf8());
    return dateTimes;
}

// The order matters: 1001 comes before 1002 in storage order. The quotes in the second name make
// the listing escape them, and only 1001 gets a file on disk.
const QStringList twoFabrics {"--fabric", "Cotton:1001:zfab", "--fabric", "Denim \"blue\":1002:zfab"};

} // namespace

// Each test starts its own zevhost process, so fabrics given to one run are unknown to the next.
// The file written in initTestCase is shared by the tests.
class ZevhostLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listPrintsThePluginsJson();
    void listOptionsReachThePlugin();
    void favoritesPrintsTheFavouriteText();
    void deliveriesWriteTheBytes_data();
    void deliveriesWriteTheBytes();
    void nullDeliveryIsAnError();
};

// A failure here makes Qt Test skip the test functions, so a wrong environment is reported once.
// The three bytes written are the size 3 that listings show for Cotton, and the content the file
// delivery must return.
void ZevhostLibraryTest::initTestCase()
{
    QVERIFY2(QFile::exists(qEnvironmentVariable("ZEV_TEST_ZEVHOST")), "ZEV_TEST_ZEVHOST names no zevhost");
    QVERIFY2(QFile::exists(qEnvironmentVariable("ZEV_TEST_PLUGIN")), "ZEV_TEST_PLUGIN names no plug-in");
    QVERIFY(QDir().mkpath(storageFolder()));
    QFile file(storageFolder() + QStringLiteral("1001.zfab"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when it goes out of scope, before any zevhost run reads it.
    QCOMPARE(file.write("abc"), qint64(3));
}

void ZevhostLibraryTest::listPrintsThePluginsJson()
{
    const ZevhostRun run = zevhost(QStringList {"list", "FABRIC"} + twoFabrics);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    // The random date-times are taken from the output and put back into the expected text, so the
    // remaining bytes can be compared exactly. The count check keeps at(0) and at(1) in range.
    const QList<QByteArray> dateTimes = dateTimesIn(run.out);
    QCOMPARE(dateTimes.size(), 2);
    QCOMPARE(run.out,
             "[\n" + fabricItem("Cotton", "1001", dateTimes.at(0), 3) + ",\n"
                 + fabricItem("Denim \\\"blue\\\"", "1002", dateTimes.at(1), 0) + "\n]");
    // The byte comparison does not show that the expected text is itself valid JSON; parsing it
    // does, including the escaped quotes.
    QVERIFY(QJsonDocument::fromJson(run.out).isArray());
}

void ZevhostLibraryTest::listOptionsReachThePlugin()
{
    // Storage order reversed, one item per page: page 2 holds the first fabric.
    const ZevhostRun run
        = zevhost(QStringList {"list", "all", "--page", "2", "--page-size", "1", "--ascending", "false"} + twoFabrics);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> dateTimes = dateTimesIn(run.out);
    // A single date-time means that the other fabric was left out of the page.
    QCOMPARE(dateTimes.size(), 1);
    QCOMPARE(run.out, "[\n" + fabricItem("Cotton", "1001", dateTimes.at(0), 3) + "\n]");

    // 4294967295 is the largest unsigned 32-bit value. Such a page lies past the end and must give
    // an empty array with exit code 0, not wrap round to a real page.
    const ZevhostRun beyond
        = zevhost(QStringList {"list", "FABRIC", "--page", "4294967295", "--sort", "2", "--descending"} + twoFabrics);
    QCOMPARE(beyond.exitCode, 0);
    QCOMPARE(beyond.out, QByteArray("[\n\n]"));
}

// No fabrics are passed and the entry has no date-time, so the whole text is fixed. It ends with a
// blank line before the closing bracket.
void ZevhostLibraryTest::favoritesPrintsTheFavouriteText()
{
    const ZevhostRun run = zevhost({"favorites"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
             QByteArray("[\n{\n\"itemID\": \"BUTTON1\",\n\"type\": \"FILE\",\n\"name\": \"Tandro SYNC\",\n"
                        "\"path\": \"\",\n\"dateTime\": \"\",\n\"fileSize\": 0,\n\"thumbnailName\": \"\"\n}\n\n]"));
}

void ZevhostLibraryTest::deliveriesWriteTheBytes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("bytes");
    // The bytes of "abc" become the text 616263, from which the fake host derives the picture's
    // colour. The expected pictures thus depend on the file's content.
    const QString hexOfContent = QString::fromLatin1(QByteArray("abc").toHex());
    const QColor color = ZEVHost::GarmentHost::colorOf(hexOfContent);
    QTest::newRow("file") << "file" << QByteArray("abc");
    QTest::newRow("thumbnail") << "thumbnail" << ZEVHost::GarmentHost::pngOf(color, 64);
    QTest::newRow("preview") << "preview" << ZEVHost::GarmentHost::pngOf(color, 256);
}

void ZevhostLibraryTest::deliveriesWriteTheBytes()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, bytes);
    // An absolute path makes the result independent of the folder zevhost runs in.
    const QString output = QDir::current().absoluteFilePath(command + QStringLiteral(".out"));
    const ZevhostRun run
        = zevhost(QStringList {command, storageFolder() + "1001.zfab", "--output", output} + twoFabrics);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    // For pictures this also needs equal PNG lengths. A different resolution changes the values in
    // its chunk, not the chunk's length.
    QCOMPARE(run.out, "size: " + QByteArray::number(bytes.size()) + "\n");
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray read = written.readAll();
    QCOMPARE(read.size(), bytes.size());
    // Pictures are compared by their pixels: the PNG's resolution chunk follows the
    // process's screen.
    if (command == QLatin1String("file"))
        QCOMPARE(read, bytes);
    else
        QCOMPARE(QImage::fromData(read, "PNG"), QImage::fromData(bytes, "PNG"));
}

void ZevhostLibraryTest::nullDeliveryIsAnError()
{
    const QString output = QDir::current().absoluteFilePath(QStringLiteral("missing.out"));
    // The second fabric's file does not exist.
    const ZevhostRun run
        = zevhost(QStringList {"file", storageFolder() + "1002.zfab", "--output", output} + twoFabrics);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "zevhost: no file for item \"" + storageFolder().toUtf8() + "1002.zfab\"\n");
    // A failed delivery must not leave even an empty output file. A missing.out already in the
    // working directory would fail this check too.
    QVERIFY(!QFile::exists(output));

    // This ID belongs to no fabric, unlike 1002, which is registered but has no file. Both cases
    // end with exit code 1 and a message that names the item.
    const ZevhostRun unknown = zevhost({"thumbnail", "NO_SUCH_ITEM"});
    QCOMPARE(unknown.exitCode, 1);
    QCOMPARE(unknown.out, QByteArray());
    QCOMPARE(unknown.err, QByteArray("zevhost: no thumbnail for item \"NO_SUCH_ITEM\"\n"));
}

ZEV_TEST_MAIN(ZevhostLibraryTest)
#include "tst_zevhost_library.moc"
