// The item-list JSON as the host reads it: exact characters, separators and line feeds,
// escaping of keys and values, and valid UTF-8 whatever the item texts hold.

#include "sample/APIUtility.h"
#include "tests/support/TestItem.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

using ZEVAPISample::LibraryAPIItem;

namespace {

// Gives an empty array both for text that does not parse and for a document whose top level is not
// an array. The callers compare the size with the number of items they passed, so broken JSON
// shows up as 0 instead of 1 or 2. For an empty item list that comparison would prove nothing.
QJsonArray parsedList(const QByteArray& text)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    return document.array();
}

// Messages Qt or the library printed during one test function; the library logs nothing.
QStringList messages;

// Keeps the text alone, without severity or context, so a debug line counts as much as a warning
// when cleanup() compares the list.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    messages.append(message);
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the slot
// named the same without that suffix, and init() and cleanup() run around each table row, not just
// around each function. Renaming one slot of such a pair breaks the link between them.
class ItemListJsonTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void workedExample();
    void emptyList();
    void itemWithoutMetadataEndsWithThumbnailName();
    void neighbouringItemsShareALineWithTheComma();
    void typeFollowsTheFileSystem_data();
    void typeFollowsTheFileSystem();
    void textsAreEscapedAndValidUtf8_data();
    void textsAreEscapedAndValidUtf8();
    void metadataKeysAscendInUtf16OrderAndAreEscaped();
    void metadataKeysWrittenAlikeKeepTheFirst();
    void fileSizeIsUnsigned32Bit_data();
    void fileSizeIsUnsigned32Bit();
    void members();
};

void ItemListJsonTest::init()
{
    // Cleared before the handler is installed, so that a row starts with an empty list even when
    // the row before it recorded something. The _data functions run before init(), so what is
    // printed while a table is built is not recorded.
    messages.clear();
    qInstallMessageHandler(recordMessage);
}

void ItemListJsonTest::cleanup()
{
    // Qt's default handler is put back before the comparison, so that nothing printed while a
    // failure is reported can still be added to the list. A mismatch here fails the row that has
    // just run.
    qInstallMessageHandler(nullptr);
    QCOMPARE(messages, QStringList());
}

void ItemListJsonTest::workedExample()
{
    LibraryAPIItem item
        = TestItem(QStringLiteral("TRIM_1")).name(QStringLiteral("Trim1.obj")).file(QStringLiteral("Trim1.obj"));
    item.dateTime = QStringLiteral("2020-07-14.09:05:33");
    item.fileSize = 512;
    item.sampleItem.iconThumbnailPath = QStringLiteral("Trim1_thumb.png");
    // The preview path and the item type are set but have no place in the expected text. The
    // "type" written there is FILE and comes from the path, not from the item type.
    item.sampleItem.previewThumbnailPath = QStringLiteral("Trim1_preview.png");
    item.itemType = QStringLiteral("TRIM");
    // Inserted as use, size, Data Type and expected the other way round: capital D (0x44) sorts
    // before s (0x73), and s before u (0x75).
    item.metaData.insert(QStringLiteral("use"), QStringLiteral("obj"));
    item.metaData.insert(QStringLiteral("size"), QStringLiteral("M"));
    item.metaData.insert(QStringLiteral("Data Type"), QStringLiteral("TRIM"));

    // Two details are easily lost in an edit: "metaData" has a space before its colon while the
    // other names have none, and an item ends with a line feed of its own, which together with the
    // one before the closing bracket leaves an empty line.
    const QString expected = QStringLiteral("[\n"
                                            "{\n"
                                            "\"itemID\": \"TRIM_1\",\n"
                                            "\"type\": \"FILE\",\n"
                                            "\"name\": \"Trim1.obj\",\n"
                                            "\"path\": \"Trim1.obj\",\n"
                                            "\"dateTime\": \"2020-07-14.09:05:33\",\n"
                                            "\"fileSize\": 512,\n"
                                            "\"thumbnailName\": \"Trim1_thumb.png\",\n"
                                            "\"metaData\" : [\n"
                                            "{\n"
                                            "\"Data Type\": \"TRIM\",\n"
                                            "\"size\": \"M\",\n"
                                            "\"use\": \"obj\"\n"
                                            "}\n"
                                            "]\n"
                                            "}\n"
                                            "\n"
                                            "]");
    const QString text = generateJSONFromLibraryAPIItemList({item});
    QCOMPARE(text, expected);
    QCOMPARE(parsedList(text.toUtf8()).size(), 1);
}

void ItemListJsonTest::emptyList()
{
    const QString text = generateJSONFromLibraryAPIItemList({});
    QCOMPARE(text, QStringLiteral("[\n\n]"));
    // parsedList() would return an empty array for broken text too, so the document itself is
    // asked whether it is an array.
    QVERIFY(QJsonDocument::fromJson(text.toUtf8()).isArray());
}

void ItemListJsonTest::itemWithoutMetadataEndsWithThumbnailName()
{
    LibraryAPIItem item = TestItem(QStringLiteral("A")).name(QStringLiteral("a.zfab")).file(QStringLiteral("a.zfab"));
    item.dateTime = QStringLiteral("2021-01-01.00:00:00");
    const QString text = generateJSONFromLibraryAPIItemList({item});
    // Without metadata the "metaData" name is left out altogether, and no comma follows the
    // thumbnail name, since a comma before the closing brace would be invalid JSON. The file size
    // was not set and is written as 0.
    QCOMPARE(text,
             QStringLiteral("[\n{\n\"itemID\": \"A\",\n\"type\": \"FILE\",\n\"name\": \"a.zfab\",\n"
                            "\"path\": \"a.zfab\",\n\"dateTime\": \"2021-01-01.00:00:00\",\n\"fileSize\": 0,\n"
                            "\"thumbnailName\": \"\"\n}\n\n]"));
    // QJsonObject returns its keys sorted, so the expected names stand in alphabetical order and
    // not in the order they are written.
    QCOMPARE(parsedList(text.toUtf8()).at(0).toObject().keys(),
             (QStringList {"dateTime", "fileSize", "itemID", "name", "path", "thumbnailName", "type"}));
}

void ItemListJsonTest::neighbouringItemsShareALineWithTheComma()
{
    LibraryAPIItem first = TestItem(QStringLiteral("1")).name(QStringLiteral("one"));
    LibraryAPIItem second = TestItem(QStringLiteral("2")).name(QStringLiteral("two"));
    second.metaData.insert(QStringLiteral("Owner"), QStringLiteral("Tandro"));
    const QString text = generateJSONFromLibraryAPIItemList({first, second});
    // The first item ends with "}\n", the comma then has a line to itself, and the second item
    // opens on the next line. No comma follows the last item. Just the second item has metadata,
    // so both ways an item can end appear in one list.
    QCOMPARE(text,
             QStringLiteral("[\n"
                            "{\n\"itemID\": \"1\",\n\"type\": \"FILE\",\n\"name\": \"one\",\n\"path\": \"\",\n"
                            "\"dateTime\": \"\",\n\"fileSize\": 0,\n\"thumbnailName\": \"\"\n}\n"
                            ",\n"
                            "{\n\"itemID\": \"2\",\n\"type\": \"FILE\",\n\"name\": \"two\",\n\"path\": \"\",\n"
                            "\"dateTime\": \"\",\n\"fileSize\": 0,\n\"thumbnailName\": \"\",\n"
                            "\"metaData\" : [\n{\n\"Owner\": \"Tandro\"\n}\n]\n}\n"
                            "\n]"));
    QCOMPARE(parsedList(text.toUtf8()).size(), 2);
}

void ItemListJsonTest::typeFollowsTheFileSystem_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    // The test runs in a scratch working directory of its own.
    QVERIFY(QDir().mkpath(QStringLiteral("assets/fabric")));
    // mkpath() has made assets on the way to assets/fabric, so the file can be created inside it.
    // It stays empty, because its existence is what counts here and not its content.
    QFile file(QStringLiteral("assets/Trim1.obj"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const auto row
        = [](const char* name, const QString& path, const QString& type) { QTest::addRow("%s", name) << path << type; };
    row("absolute directory", QDir::current().absoluteFilePath(QStringLiteral("assets")), "FOLDER");
    row("relative directory", "assets/fabric", "FOLDER");
    row("directory with trailing slash", "assets/", "FOLDER");
    row("existing file", "assets/Trim1.obj", "FILE");
    row("missing path", "assets/missing", "FILE");
    row("empty path", "", "FILE");
    // The target is relative to the folder that holds the link, so "fabric" leads to
    // assets/fabric. QFile::link() does not overwrite an existing name, so a second run in the
    // same working directory would stop here.
    QVERIFY(QFile::link(QStringLiteral("fabric"), QStringLiteral("assets/link-to-fabric")));
    QVERIFY(QFile::link(QStringLiteral("missing"), QStringLiteral("assets/dangling-link")));
    row("link to a directory", "assets/link-to-fabric", "FOLDER");
    row("dangling link", "assets/dangling-link", "FILE");
    // The library's own resources are Qt's, not the file system's.
    row("a folder of the compiled-in resources", ":/Resources", "FILE");
}

void ItemListJsonTest::typeFollowsTheFileSystem()
{
    QFETCH(QString, path);
    QFETCH(QString, type);
    LibraryAPIItem item = TestItem(QStringLiteral("X")).name(QStringLiteral("x")).file(path);
    // What the item says about itself does not count.
    item.itemType = type == QLatin1String("FILE") ? QStringLiteral("FOLDER") : QStringLiteral("FILE");
    const QByteArray text = generateJSONFromLibraryAPIItemList({item}).toUtf8();
    // The string writer and the byte writer must agree on the type as well, so their outputs are
    // compared before one of them is parsed.
    QCOMPARE(QByteArray::fromStdString(generateUtf8JSONFromLibraryAPIItemList({item})), text);
    const QJsonArray list = parsedList(text);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).toObject().value(QStringLiteral("type")).toString(), type);
    // The path comes back as it was given: "assets/" keeps its slash and a relative path stays
    // relative, although the file system was asked about it.
    QCOMPARE(list.at(0).toObject().value(QStringLiteral("path")).toString(), path);
}

void ItemListJsonTest::textsAreEscapedAndValidUtf8_data()
{
    // "text" goes into the item, "written" holds the bytes expected between the quotation marks,
    // and "readBack" is what a JSON parser makes of those bytes. The first and the last differ
    // just in the rows with unpaired surrogates.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("readBack");

    auto add = [](const char* row, const QString& text, const QByteArray& written, const QString& readBack) {
        QTest::newRow(row) << text << written << readBack;
    };
    const QString plain = QStringLiteral("Cotton Gabardine.zfab");
    add("plain text unchanged", plain, "Cotton Gabardine.zfab", plain);
    const QString quoted = QStringLiteral("12\" \"Zipper\"");
    add("quotation marks", quoted, "12\\\" \\\"Zipper\\\"", quoted);
    const QString backslash = QStringLiteral("C:\\assets\\a.zfab");
    add("reverse solidus", backslash, "C:\\\\assets\\\\a.zfab", backslash);
    const QString shortEscapes = QStringLiteral("a\bb\fc\nd\re\tf");
    add("short escapes", shortEscapes, "a\\bb\\fc\\nd\\re\\tf", shortEscapes);
    // The length is passed because the text begins with U+0000, where a search for the terminator
    // would stop at once. It is 9: five control characters and the four of " end".
    const QString otherControls = QString::fromUtf16(u"\u0000\u0001\u000b\u001b\u001f end", 9);
    add("other control characters", otherControls, "\\u0000\\u0001\\u000b\\u001b\\u001f end", otherControls);
    const QString notControls = QStringLiteral("/ \x7f ~");
    add("solidus and DEL stay", notControls, "/ \x7f ~", notControls);
    const QString nonAscii = QStringLiteral("Ärmel 拉链 😀");
    add("non-ASCII as it is", nonAscii, nonAscii.toUtf8(), nonAscii);
    // Building the JSON with chained QString::arg() calls would replace such markers inside an
    // item's own text.
    const QString placeholders = QStringLiteral("%1 and %2 %3");
    add("placeholders inserted literally", placeholders, "%1 and %2 %3", placeholders);
    // In this order the two units encode U+1F600. Alone or swapped they are no character and have
    // no valid UTF-8 form, so each is written as U+FFFD, the bytes EF BF BD.
    const QChar high(0xd83d);
    const QChar low(0xde00);
    add("lone high surrogate", QString(high) + QLatin1Char('x'), "\xef\xbf\xbdx", QStringLiteral("\ufffdx"));
    add("lone low surrogate", QLatin1Char('x') + QString(low), "x\xef\xbf\xbd", QStringLiteral("x\ufffd"));
    add("swapped pair", QString(low) + high, "\xef\xbf\xbd\xef\xbf\xbd", QStringLiteral("\ufffd\ufffd"));
    add("high surrogate at the end", QString(high), "\xef\xbf\xbd", QStringLiteral("\ufffd"));
    // Where the UTF-8 encodings change length, and escapes amid, before and after runs.
    const QString widths = QStringLiteral("\u007f\u0080\u07ff\u0800\uffff") + QChar(0xdbff) + QChar(0xdfff);
    // U+007F takes one byte, U+0080 and U+07FF two, U+0800 and U+FFFF three, and the pair DBFF
    // DFFF, which is U+10FFFF, four. These are the edges of the ranges, where a wrong comparison
    // by one would show.
    add("one to four UTF-8 bytes", widths, "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf", widths);
    const QString escapesAround = QStringLiteral("\"\u00e9\t\\\u62c9\n\"");
    add("escapes next to non-ASCII runs", escapesAround, "\\\"\xc3\xa9\\t\\\\\xe6\x8b\x89\\n\\\"", escapesAround);
    // One two-byte character between two runs of 300 ASCII letters, 602 bytes in UTF-8.
    const QString longRun = QString(300, QLatin1Char('a')) + QStringLiteral("\u00e9") + QString(300, QLatin1Char('b'));
    add("long runs", longRun, longRun.toUtf8(), longRun);
}

void ItemListJsonTest::textsAreEscapedAndValidUtf8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    QFETCH(QString, readBack);

    // The same text goes into seven places: the ID, name, path, date-time, thumbnail name, and a
    // metadata key and its value. A place that is escaped differently from the others breaks the
    // comparison below.
    LibraryAPIItem item = TestItem(text).name(text).file(text);
    item.dateTime = text;
    item.sampleItem.iconThumbnailPath = text;
    item.metaData.insert(text, text);
    const std::vector<LibraryAPIItem> items {item};
    const QByteArray utf8 = generateJSONFromLibraryAPIItemList(items).toUtf8();
    // The host's bytes, written without the Qt string, are the same.
    QCOMPARE(QByteArray::fromStdString(generateUtf8JSONFromLibraryAPIItemList(items)), utf8);
    // As are those the search dialog hands over from its Qt string, and those of a text with
    // lone surrogates, which the writer never leaves.
    QCOMPARE(QByteArray::fromStdString(itemListJsonToUtf8(generateJSONFromLibraryAPIItemList(items))), utf8);
    // Here the raw row text is passed, not JSON. Quotation marks and control characters must come
    // out as they went in, since this function converts and does not escape.
    QCOMPARE(QByteArray::fromStdString(itemListJsonToUtf8(text)), text.toUtf8());
    // And so are those of items handed over to be released as they are written.
    std::vector<LibraryAPIItem> handedOver = items;
    // Works on a copy because the call empties the vector it is given, while items is still the
    // source of the other outputs.
    QCOMPARE(generateJSONReleasingLibraryAPIItems(handedOver).toUtf8(), utf8);
    QVERIFY(handedOver.empty());

    // The expected bytes are put in quotation marks once and used for all seven places. The type
    // stays FILE, as no row's text names a directory.
    const QByteArray s = "\"" + written + "\"";
    QCOMPARE(utf8,
             "[\n{\n\"itemID\": " + s + ",\n\"type\": \"FILE\",\n\"name\": " + s + ",\n\"path\": " + s
                 + ",\n\"dateTime\": " + s + ",\n\"fileSize\": 0,\n\"thumbnailName\": " + s + ",\n\"metaData\" : [\n{\n"
                 + s + ": " + s + "\n}\n]\n}\n\n]");

    const QJsonArray list = parsedList(utf8);
    QCOMPARE(list.size(), 1);
    const QJsonObject object = list.at(0).toObject();
    for (const char* key : {"itemID", "name", "path", "dateTime", "thumbnailName"})
        QCOMPARE(object.value(QLatin1String(key)).toString(), readBack);
    const QJsonObject metaData = object.value(QStringLiteral("metaData")).toArray().at(0).toObject();
    QCOMPARE(metaData.keys(), QStringList {readBack});
    QCOMPARE(metaData.value(readBack).toString(), readBack);
}

void ItemListJsonTest::metadataKeysAscendInUtf16OrderAndAreEscaped()
{
    LibraryAPIItem item = TestItem(QStringLiteral("K")).name(QStringLiteral("k"));
    // U+1F600 is stored as surrogates (0xD83D...), which order before U+FF5E in UTF-16.
    item.metaData.insert(QStringLiteral("\uff5e"), QStringLiteral("tilde"));
    item.metaData.insert(QStringLiteral("😀"), QStringLiteral("smile"));
    item.metaData.insert(QStringLiteral("size"), QStringLiteral("M"));
    item.metaData.insert(QStringLiteral("Data Type"), QStringLiteral("TRIM"));
    // A metadata value that is a number is still written as a string, "7" in quotation marks,
    // unlike fileSize.
    item.metaData.insert(QStringLiteral("Item \"No.\""), 7);
    // A null string keeps its key and is written as an empty value.
    item.metaData.insert(QStringLiteral("Brand"), QString());
    const QString text = generateJSONFromLibraryAPIItemList({item});
    // The keys were inserted with U+FF5E first. By code point it would stand before U+1F600, but
    // the unit 0xD83D is smaller than 0xFF5E, so the smile precedes the tilde.
    QCOMPARE(text,
             QStringLiteral("[\n{\n\"itemID\": \"K\",\n\"type\": \"FILE\",\n\"name\": \"k\",\n\"path\": \"\",\n"
                            "\"dateTime\": \"\",\n\"fileSize\": 0,\n\"thumbnailName\": \"\",\n"
                            "\"metaData\" : [\n{\n"
                            "\"Brand\": \"\",\n"
                            "\"Data Type\": \"TRIM\",\n"
                            "\"Item \\\"No.\\\"\": \"7\",\n"
                            "\"size\": \"M\",\n"
                            "\"😀\": \"smile\",\n"
                            "\"\uff5e\": \"tilde\"\n"
                            "}\n]\n}\n\n]"));
    QCOMPARE(parsedList(text.toUtf8()).size(), 1);
}

void ItemListJsonTest::metadataKeysWrittenAlikeKeepTheFirst()
{
    // Lone surrogates are written as U+FFFD, so keys that differ only in them, or from a
    // U+FFFD of their own, would give one name more than once; the first key in UTF-16
    // order stands.
    LibraryAPIItem item = TestItem(QStringLiteral("K")).name(QStringLiteral("k"));
    item.metaData.insert(QString(QChar(0xdc00)), QStringLiteral("second"));
    item.metaData.insert(QString(QChar(0xfffd)), QStringLiteral("third"));
    item.metaData.insert(QString(QChar(0xd800)), QStringLiteral("first"));
    item.metaData.insert(QStringLiteral("x") + QChar(0xd800), QStringLiteral("x first"));
    item.metaData.insert(QStringLiteral("x") + QChar(0xdbff), QStringLiteral("x second"));
    item.metaData.insert(QStringLiteral("size"), QStringLiteral("M"));
    const QString text = generateJSONFromLibraryAPIItemList({item});
    // Six keys go in and three come out. D800, DC00 and FFFD are all written as U+FFFD, and D800,
    // the smallest, leaves the value "first"; x with D800 wins over x with DBFF in the same way.
    QCOMPARE(text,
             QStringLiteral("[\n{\n\"itemID\": \"K\",\n\"type\": \"FILE\",\n\"name\": \"k\",\n\"path\": \"\",\n"
                            "\"dateTime\": \"\",\n\"fileSize\": 0,\n\"thumbnailName\": \"\",\n"
                            "\"metaData\" : [\n{\n"
                            "\"size\": \"M\",\n"
                            "\"x\ufffd\": \"x first\",\n"
                            "\"\ufffd\": \"first\"\n"
                            "}\n]\n}\n\n]"));
    const QJsonArray list = parsedList(text.toUtf8());
    QCOMPARE(list.size(), 1);
    // A parsed object holds one value for a name, so this count could not reveal a name written
    // twice. The exact text above does that.
    QCOMPARE(list.at(0).toObject().value(QStringLiteral("metaData")).toArray().at(0).toObject().size(), 3);
}

void ItemListJsonTest::fileSizeIsUnsigned32Bit_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<QString>("written");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("512") << qint64(512) << "512";
    QTest::newRow("largest 32-bit") << qint64(4294967295LL) << "4294967295";
    // 4294967296 is 2 to the power 32, so the value is reduced to its low 32 bits, 7. For -1 in
    // the next row those bits are all set, which gives 4294967295.
    QTest::newRow("past 32 bits wraps") << qint64(4294967296LL + 7) << "7";
    QTest::newRow("negative has no sign") << qint64(-1) << "4294967295";
}

void ItemListJsonTest::fileSizeIsUnsigned32Bit()
{
    QFETCH(qint64, fileSize);
    QFETCH(QString, written);
    QString output;
    // Calls the writer of a single item directly, so the output has no list brackets. The empty
    // path gives the type FILE, and the empty metadata leaves "metaData" out.
    PushBackItem(output, QStringLiteral("S"), QStringLiteral("s"), QString(), QString(), fileSize, QString(), {});
    QCOMPARE(output,
             QStringLiteral("{\n\"itemID\": \"S\",\n\"type\": \"FILE\",\n\"name\": \"s\",\n\"path\": \"\",\n"
                            "\"dateTime\": \"\",\n\"fileSize\": ")
                 + written + QStringLiteral(",\n\"thumbnailName\": \"\"\n}\n"));
}

void ItemListJsonTest::members()
{
    // The text already in the output must survive, which shows that the function appends. It adds
    // neither a comma nor a line feed; those are up to the caller. The percent markers pass
    // through unchanged.
    QString output = QStringLiteral("pre ");
    PutMapElement(output, QStringLiteral("k\"%1"), QStringLiteral("v\\%2"));
    QCOMPARE(output, QStringLiteral("pre \"k\\\"%1\": \"v\\\\%2\""));
    output.clear();
    // The value arrives as text and is written without quotation marks, so it has to be a number
    // already. The key is escaped as usual.
    PutMapIntElement(output, QStringLiteral("n\n"), QStringLiteral("42"));
    QCOMPARE(output, QStringLiteral("\"n\\n\": 42"));
}

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that include the Q_OBJECT members would have no definition at link time.
ZEV_TEST_MAIN(ItemListJsonTest)
#include "tst_itemlistjson.moc"
