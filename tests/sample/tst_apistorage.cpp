// The sample storage: singleton life, keyword-and-metadata search, lookups by ID, path
// resolution into the storage folder and file sizes.

#include "sample/APIStorage.h"
#include "sample/SampleConstants.h"
#include "tests/support/ItemListIds.h"
#include "tests/support/LiteralSearch.h"
#include "tests/support/TestItem.h"
#include "tests/support/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

using ZEVAPISample::APIStorage;
using ZEVAPISample::LibraryAPIItem;

namespace {

// QVERIFY and QCOMPARE return only from this helper when they fail: the failure is recorded, yet
// the calling test runs on. WriteOnly truncates an existing file, so the size is exactly that of
// content, and the QFile destructor closes the file, so the bytes are written out before a test
// measures them.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

} // namespace

// QtTest runs each private slot as a test, apart from cleanup() and the slots ending in _data,
// which supply the rows for their namesakes. The tests share one piece of state, the APIStorage
// singleton, and reach it through getInstance() or through TestItem's store().
class APIStorageTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void singletonLife();
    void initializeDropsPointersWithoutDeleting();
    void search_data();
    void search();
    void searchOnTheIndexedKeys_data();
    void searchOnTheIndexedKeys();
    void searchWithMoreDistinctValuesThanCodes();
    void searchLeavesItemsUnchanged();
    void searchReturnsCopies();
    void sharedValuesStayIndependent();
    void valuesEqualOnlyByConversionAreNotShared_data();
    void valuesEqualOnlyByConversionAreNotShared();
    void nullAndEmptyPathsAreNotShared_data();
    void nullAndEmptyPathsAreNotShared();
    void positionsAndTheirItems();
    void lookupTakesFirstIdIgnoringCase();
    void lookupMissLeavesOutputsUntouched();
    void pathResolution_data();
    void pathResolution();
    void fileSizes();

private:
    // A fixture of five items covering names, keys present and absent, and zipper kinds.
    static void appendSearchFixture(APIStorage& storage);
};

// QtTest calls this after each test function and after each data row, even when a check made the
// test return early. Without it the second row of search() would add the fixture to a storage that
// already holds it, and each ID would be found twice.
void APIStorageTest::cleanup()
{
    APIStorage::destroy();
}

void APIStorageTest::singletonLife()
{
    APIStorage::destroy(); // with none: nothing happens
    APIStorage* first = APIStorage::getInstance();
    QVERIFY(first);
    QCOMPARE(APIStorage::getInstance(), first);
    first->append(TestItem("A").name("a.obj").newItem());
    // Shows that the item really was in the list, so that the empty result after destroy() means
    // something.
    QCOMPARE(first->GetSearchList(QString(), {}).size(), std::size_t(1));

    // The second call finds no instance and must be as harmless as the one at the start. The
    // pointer in first must not be used from here on. It is not compared with fresh either, since
    // a new object may get the address of the old one.
    APIStorage::destroy();
    APIStorage::destroy();
    APIStorage* fresh = APIStorage::getInstance();
    QVERIFY(fresh);
    QVERIFY(fresh->GetSearchList(QString(), {}).empty());
}

void APIStorageTest::initializeDropsPointersWithoutDeleting()
{
    APIStorage* storage = APIStorage::getInstance();
    LibraryAPIItem* item = TestItem("KEPT").name("kept.obj").newItem();
    storage->append(item);
    storage->initialize();
    QVERIFY(storage->GetSearchList(QString(), {}).empty());
    QCOMPARE(item->itemID, QString("KEPT")); // still alive: the caller of initialize() owns it now
    // The storage no longer lists the item here, so cleanup() cannot meet a dangling pointer.
    // Deleting it before initialize() would leave one in the list.
    delete item;
}

// The order of the appends is part of the fixture: FABRIC_1 is at position 0, the four zipper
// kinds at 1 to 4 and slider_id_only at 5. positionsAndTheirItems() uses these numbers, and the
// expected lists in search_data() follow the same order. Puller_01, Bottom and slider_id_only have
// no brand, which the rows on missing keys need.
void APIStorageTest::appendSearchFixture(APIStorage& storage)
{
    const QString type = META_DATA_KEY_0_DATA_TYPE;
    const QString brand = META_DATA_KEY_2_BRAND;
    storage.append(TestItem("FABRIC_1").name("fabric1.jpg").meta(type, "FABRIC").meta(brand, "ZEV Luxury").newItem());
    storage.append(
        TestItem("Slider_01").name("Slider_01.zsd").meta(type, "ZIPPER_SLIDER").meta(brand, "ZEV Basic").newItem());
    storage.append(TestItem("Puller_01").name("Puller_01.zpl").meta(type, "ZIPPER_PULLER").newItem());
    storage.append(
        TestItem("Top").name("StopperTop_01.zsp").meta(type, "ZIPPER_TOP_STOPPER").meta(brand, "ZEV Basic").newItem());
    storage.append(TestItem("Bottom").name("Open_StopperBottom_01.zsp").meta(type, "ZIPPER_BOTTOM_STOPPER").newItem());
    // Has "slider" in its ID and in a metadata value but not in its name, so a keyword search that
    // looked beyond names would return it.
    storage.append(TestItem("slider_id_only").name("Trim.obj").meta(type, "TRIM").meta("use", "slider").newItem());
}

// A filter value passes when the item's text for that key contains it, with case: "ZIPPER" is
// found in "ZIPPER_SLIDER", and "Basic" in "ZEV Basic". The keyword is looked for in the name,
// without case. The value "All", in any case, switches its entry off.
void APIStorageTest::search_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QVariantMap>("filter");
    QTest::addColumn<QStringList>("expected");

    const QString type = META_DATA_KEY_0_DATA_TYPE;
    const QString brand = META_DATA_KEY_2_BRAND;
    const QStringList all = {"FABRIC_1", "Slider_01", "Puller_01", "Top", "Bottom", "slider_id_only"};
    QTest::newRow("no keyword, no filter: everything in storage order") << QString() << QVariantMap() << all;
    QTest::newRow("keyword ignores case, names only") << "slider" << QVariantMap() << QStringList {"Slider_01"};
    QTest::newRow("keyword in upper case") << "STOPPER" << QVariantMap() << QStringList {"Top", "Bottom"};
    QTest::newRow("keyword nobody has") << "velvet" << QVariantMap() << QStringList();
    QTest::newRow("All imposes nothing") << QString() << QVariantMap {{type, "All"}, {brand, "All"}} << all;
    QTest::newRow("aLL in any case imposes nothing") << QString() << QVariantMap {{type, "aLL"}} << all;
    QTest::newRow("All on a key nobody has") << QString() << QVariantMap {{"Colour", "ALL"}} << all;
    // A missing key reads as the empty text, and every text contains the empty text. So Puller_01,
    // which has no brand, passes here, while the filter "ZEV" further down rejects it.
    QTest::newRow("empty value matches items lacking the key") << QString() << QVariantMap {{brand, ""}} << all;
    QTest::newRow("value compared with case")
        << QString() << QVariantMap {{type, "FABRIC"}} << QStringList {"FABRIC_1"};
    QTest::newRow("value in lower case matches none") << QString() << QVariantMap {{type, "fabric"}} << QStringList();
    QTest::newRow("ZIPPER matches all four zipper kinds")
        << QString() << QVariantMap {{type, "ZIPPER"}} << QStringList {"Slider_01", "Puller_01", "Top", "Bottom"};
    QTest::newRow("key an item lacks rejects it")
        << QString() << QVariantMap {{brand, "ZEV"}} << QStringList {"FABRIC_1", "Slider_01", "Top"};
    QTest::newRow("every entry must pass")
        << QString() << QVariantMap {{type, "ZIPPER"}, {brand, "ZEV Basic"}} << QStringList {"Slider_01", "Top"};
    // Two names contain "zsp", StopperTop_01.zsp and Open_StopperBottom_01.zsp. Both are zippers,
    // but Bottom has no brand and so fails on "Basic", which leaves Top.
    QTest::newRow("keyword and filter together")
        << "zsp" << QVariantMap {{type, "ZIPPER"}, {brand, "Basic"}} << QStringList {"Top"};
    QTest::newRow("free keys are looked up too")
        << QString() << QVariantMap {{"use", "slider"}} << QStringList {"slider_id_only"};
}

void APIStorageTest::search()
{
    QFETCH(QString, keyword);
    QFETCH(QVariantMap, filter);
    QFETCH(QStringList, expected);
    APIStorage* storage = APIStorage::getInstance();
    // Filled here for each row, because cleanup() has emptied the storage after the row before.
    appendSearchFixture(*storage);
    QCOMPARE(idsOf(storage->GetSearchList(keyword, filter)), expected);
}

// These rows aim at the five metadata keys that the storage indexes, alone and mixed with keys
// that are read from the items. The result must not depend on which way a key is answered.
void APIStorageTest::searchOnTheIndexedKeys_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QVariantMap>("filter");
    QTest::addColumn<QStringList>("expected");

    const QString type = META_DATA_KEY_0_DATA_TYPE;
    const QString division = META_DATA_KEY_1_SERVICE_DIVISION;
    const QString brand = META_DATA_KEY_2_BRAND;
    const QString product = META_DATA_KEY_3_PRODUCT_TYPE;
    const QString season = META_DATA_KEY_4_SEASON_CREATED;
    // The typed parameters let the rows pass braced lists and plain literals, which the <<
    // operator could not take as a map or a list. addRow() expects a printf format, so the name
    // goes through "%s" and a percent sign in it would stay plain text.
    const auto row = [](const char* name, const QString& keyword, const QVariantMap& filter,
                        const QStringList& expected) { QTest::addRow("%s", name) << keyword << filter << expected; };
    // P1 passes on parts of its values: "Basic" in "ZEV Basic", "Jacket" in "Down Jacket", "AW" in
    // "AW 20". P2 is a pattern and a jacket as well, but it has no division and an empty brand.
    row("all five keys", QString(),
        {{type, "PATTERN"}, {division, "ZEV"}, {brand, "Basic"}, {product, "Jacket"}, {season, "AW"}}, {"P1"});
    row("a value held as a number reads as its text", QString(), {{season, "19"}}, {"P2"});
    row("a filter value held as a number", QString(), {{season, 19}}, {"P2"});
    // The filter is one space. "ZEV Basic" and "ZEV Kids Boys" contain a space; the empty brand of
    // P2 and the missing brand of N do not.
    row("an empty value is not a missing key, yet only the empty text is in either", QString(), {{brand, " "}},
        {"P1", "T1"});
    row("a key in another letter case is another key", QString(), {{"brand", "Kids"}}, {"T1"});
    // P1 has "ZEV" as its division and in its brand, but its product is "Down Jacket". An index
    // that mixed up the texts of different keys would return it.
    row("the same text under another key does not count", QString(), {{product, "ZEV"}}, {});
    row("values that hold one another", QString(), {{product, "Jacket"}}, {"P1", "P2"});
    // The type comes from the index and "use" from the item itself, where "zip" is found in
    // "zipper". The keyword "t" is found in t1.trm.
    row("indexed and walked keys together", "t", {{type, "TRIM"}, {"use", "zip"}}, {"T1"});
    row("the keyword still rejects", "nothing", {{type, "PATTERN"}}, {});
    row("All on an indexed key imposes nothing", QString(), {{type, "aLL"}, {season, "All"}}, {"P1", "P2", "T1", "N"});
}

void APIStorageTest::searchOnTheIndexedKeys()
{
    QFETCH(QString, keyword);
    QFETCH(QVariantMap, filter);
    QFETCH(QStringList, expected);
    TestItem("P1")
        .name("p1.zpac")
        .meta(META_DATA_KEY_0_DATA_TYPE, "PATTERN")
        .meta(META_DATA_KEY_1_SERVICE_DIVISION, "ZEV")
        .meta(META_DATA_KEY_2_BRAND, "ZEV Basic")
        .meta(META_DATA_KEY_3_PRODUCT_TYPE, "Down Jacket")
        .meta(META_DATA_KEY_4_SEASON_CREATED, "AW 20")
        .store();
    TestItem("P2")
        .name("p2.zpac")
        .meta(META_DATA_KEY_0_DATA_TYPE, "PATTERN")
        .meta(META_DATA_KEY_2_BRAND, "")
        .meta(META_DATA_KEY_3_PRODUCT_TYPE, "Jacket")
        .meta(META_DATA_KEY_4_SEASON_CREATED, 19)
        .store();
    TestItem("T1")
        .name("t1.trm")
        .meta(META_DATA_KEY_0_DATA_TYPE, "TRIM")
        .meta(META_DATA_KEY_2_BRAND, "ZEV Kids Boys")
        .meta("brand", "Kids")
        .meta("use", "zipper")
        .store();
    // Has no metadata at all, so it turns up only in the row where each filter entry is "All".
    TestItem("N").name("n.obj").store();
    QCOMPARE(idsOf(APIStorage::getInstance()->GetSearchList(keyword, filter)), expected);
    // The same expectation is put to both searches, so a row written to fit only one of them
    // fails.
    QCOMPARE(idsOf(literalSearch(keyword, filter)), expected);
}

// The 70,000 brands run from B0 to B69999, each used once, which is 4,466 more than the index has
// room for. Fewer than 65,535 different values would leave the fallback untested.
void APIStorageTest::searchWithMoreDistinctValuesThanCodes()
{
    // The index has room for 65,534 distinct texts per key; the values past them are
    // read from the items themselves.
    APIStorage* storage = APIStorage::getInstance();
    for (int i = 0; i < 70000; ++i)
        storage->append(
            TestItem(QString::number(i)).meta(META_DATA_KEY_2_BRAND, QStringLiteral("B%1").arg(i)).newItem());
    // With room for the values up to B65533, these texts cover each side of the limit. "B6553"
    // matches B65530 to B65539, which lie across it; "B6999" matches one value before it and ten
    // after it; "B1" matches thousands of values, all before it; "B69999" matches a single value
    // past it, and "B70000" none.
    for (const char* text : {"B6999", "B6553", "B1", "B69999", "B70000"}) {
        const QVariantMap filter {{META_DATA_KEY_2_BRAND, text}};
        QCOMPARE(idsOf(storage->GetSearchList(QString(), filter)), idsOf(literalSearch(QString(), filter)));
    }
    // A written-out list as well, since the comparison above would also pass if both searches were
    // wrong in the same way. B6999 itself and B69990 to B69999 make eleven items, in storage
    // order.
    QCOMPARE(idsOf(storage->GetSearchList(QString(), {{META_DATA_KEY_2_BRAND, "B6999"}})),
             (QStringList {"6999", "69990", "69991", "69992", "69993", "69994", "69995", "69996", "69997", "69998",
                           "69999"}));
}

// Filters on a key that the item lacks. Reading a QMap through its non-const operator[] inserts
// the missing key, so a search written that way would add an empty brand to the stored item.
// Comparing the whole map reveals such an entry.
void APIStorageTest::searchLeavesItemsUnchanged()
{
    APIStorage* storage = APIStorage::getInstance();
    TestItem("P").name("p.zpl").meta(META_DATA_KEY_0_DATA_TYPE, "ZIPPER_PULLER").store();
    QVERIFY(storage->GetSearchList(QString(), {{META_DATA_KEY_2_BRAND, "ZEV Basic"}}).empty());

    LibraryAPIItem item;
    QVERIFY(storage->GetItemWithID("P", item));
    QCOMPARE(item.metaData, (QVariantMap {{META_DATA_KEY_0_DATA_TYPE, "ZIPPER_PULLER"}}));
}

void APIStorageTest::searchReturnsCopies()
{
    APIStorage* storage = APIStorage::getInstance();
    TestItem("A").name("a.obj").meta("use", "obj").store();
    std::vector<LibraryAPIItem> found = storage->GetSearchList(QString(), {});
    // Also guards the access to found[0] below: QCOMPARE returns from the test when the list is
    // empty.
    QCOMPARE(found.size(), std::size_t(1));
    // Changes a string and a map entry in the result, then reads the item anew through
    // GetItemWithID(), which must still give the old values.
    found[0].itemName = "changed";
    found[0].metaData.insert("use", "changed");

    LibraryAPIItem stored;
    QVERIFY(storage->GetItemWithID("A", stored));
    QCOMPARE(stored.itemName, QString("a.obj"));
    QCOMPARE(stored.metaData.value("use").toString(), QString("obj"));
}

void APIStorageTest::sharedValuesStayIndependent()
{
    // Two items with equal paths and metadata, which the storage keeps as one shared copy:
    // a copy changed leaves the other copy and both stored items as they were.
    APIStorage* storage = APIStorage::getInstance();
    TestItem("A").name("a.obj").file("shared.obj").meta("use", "obj").store();
    TestItem("B").name("b.obj").file("shared.obj").meta("use", "obj").store();
    std::vector<LibraryAPIItem> found = storage->GetSearchList(QString(), {});
    QCOMPARE(found.size(), std::size_t(2));
    // Both writes go through non-const calls on implicitly shared Qt types, which detach first.
    // The change therefore stays in found[0], even if its data was shared with found[1] and with
    // the stored items.
    found[0].metaData.insert("use", "changed");
    found[0].sampleItem.filePath[0] = QLatin1Char('S');
    QCOMPARE(found[1].metaData.value("use").toString(), QString("obj"));
    QCOMPARE(found[1].sampleItem.filePath, QString("shared.obj"));

    for (const char* id : {"A", "B"}) {
        LibraryAPIItem stored;
        QVERIFY(storage->GetItemWithID(id, stored));
        QCOMPARE(stored.metaData.value("use").toString(), QString("obj"));
        QCOMPARE(stored.sampleItem.filePath, QString("shared.obj"));
    }
}

// Each row gives the value of the item stored first, then that of the second. Order matters,
// because wrongly shared data would give the second item the value of the first; that is why some
// pairs appear both ways round.
void APIStorageTest::valuesEqualOnlyByConversionAreNotShared_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    const QDateTime noon = QDateTime::fromString(QStringLiteral("2020-01-01T12:00:00Z"), Qt::ISODate);
    QTest::addRow("a number, then its digits as text") << QVariant(1) << QVariant(QStringLiteral("1"));
    QTest::addRow("a whole double, then an int") << QVariant(2.0) << QVariant(2);
    QTest::addRow("a number, then the text \"01\"") << QVariant(1) << QVariant(QStringLiteral("01"));
    QTest::addRow("the text \"01\", then a number") << QVariant(QStringLiteral("01")) << QVariant(1);
    QTest::addRow("true, then the text \"1\"") << QVariant(true) << QVariant(QStringLiteral("1"));
    // The same moment written as 12:00 UTC and as 13:00 at an offset of one hour. The two compare
    // equal as date-times but differ as text.
    QTest::addRow("one instant in two offsets") << QVariant(noon) << QVariant(noon.toOffsetFromUtc(3600));
    QTest::addRow("the empty text, then the null text") << QVariant(QStringLiteral("")) << QVariant(QString());
    QTest::addRow("the null text, then the empty text") << QVariant(QString()) << QVariant(QStringLiteral(""));
}

void APIStorageTest::valuesEqualOnlyByConversionAreNotShared()
{
    // QVariant's == converts (and QString's takes the null text for the empty one), so
    // these maps compare equal; each item keeps its own value.
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    APIStorage* storage = APIStorage::getInstance();
    TestItem("A").name("a.obj").meta("use", first).store();
    TestItem("B").name("b.obj").meta("use", second).store();

    // Holds the values in the order of the IDs in the loop below, so that at points to the value
    // the current item was given.
    const std::vector<QVariant> expected {first, second};
    int at = 0;
    for (const char* id : {"A", "B"}) {
        LibraryAPIItem stored;
        QVERIFY(storage->GetItemWithID(id, stored));
        const QVariant value = stored.metaData.value("use");
        // Each of the three checks catches pairs that the others miss. 2.0 and 2 both read "2" and
        // differ only in type; 1 is told from "01" by type and text; the null and the empty text
        // agree in both and differ only in isNull().
        QCOMPARE(value.userType(), expected[size_t(at)].userType());
        QCOMPARE(value.toString(), expected[size_t(at)].toString());
        QCOMPARE(value.toString().isNull(), expected[size_t(at)].toString().isNull());
        ++at;
    }
}

void APIStorageTest::nullAndEmptyPathsAreNotShared_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addRow("the empty text first") << QStringLiteral("") << QString();
    QTest::addRow("the null text first") << QString() << QStringLiteral("");
}

// The paths are compared through isNull(), because QCOMPARE on the strings would accept the null
// text for the empty one. An unfiltered search keeps storage order, so found[0] is A and found[1]
// is B.
void APIStorageTest::nullAndEmptyPathsAreNotShared()
{
    // A path set to "" and one never set are equal to QString's ==; each item keeps its own.
    QFETCH(QString, first);
    QFETCH(QString, second);
    APIStorage* storage = APIStorage::getInstance();
    TestItem("A").name("a.obj").thumbnail(first).preview(first).store();
    TestItem("B").name("b.obj").thumbnail(second).preview(second).store();
    const std::vector<LibraryAPIItem> found = storage->GetSearchList(QString(), {});
    QCOMPARE(found.size(), std::size_t(2));
    QCOMPARE(found[0].sampleItem.iconThumbnailPath.isNull(), first.isNull());
    QCOMPARE(found[0].sampleItem.previewThumbnailPath.isNull(), first.isNull());
    QCOMPARE(found[1].sampleItem.iconThumbnailPath.isNull(), second.isNull());
    QCOMPARE(found[1].sampleItem.previewThumbnailPath.isNull(), second.isNull());
}

void APIStorageTest::positionsAndTheirItems()
{
    APIStorage* storage = APIStorage::getInstance();
    appendSearchFixture(*storage);
    const std::vector<size_t> zippers = storage->GetSearchPositions(QString(), {{META_DATA_KEY_0_DATA_TYPE, "ZIPPER"}});
    QCOMPARE(zippers, (std::vector<size_t> {1, 2, 3, 4}));
    QCOMPARE(idsOf(storage->GetItemsAt(zippers)),
             idsOf(storage->GetSearchList(QString(), {{META_DATA_KEY_0_DATA_TYPE, "ZIPPER"}})));
    // Any order; a position past the end is skipped, and its date-time is the empty text.
    QCOMPARE(idsOf(storage->GetItemsAt({4, 6, 0, 99})), (QStringList {"Bottom", "FABRIC_1"}));
    // Lands at position 6, behind the fixture. In the next request 7 is still past the end and 0
    // has no date-time, so both give the empty text.
    TestItem("Dated").name("dated.obj").dateTime("2020-07-14.09:05:33").store();
    QCOMPARE(storage->GetDateTimesAt({6, 7, 0}), (std::vector<QString> {"2020-07-14.09:05:33", QString(), QString()}));
    // As numbers only where every date-time asked for has the fixed shape.
    TestItem("Later").name("later.obj").dateTime("2021-01-02.03:04:05").store();
    // The 42 is a marker: success must replace it, not add to it. Dropping the separators turns
    // "2021-01-02.03:04:05" into 20210102030405, too large for 32 bits. Later is at position 7 and
    // Dated at 6, and the numbers come back in the order asked for.
    std::vector<quint64> numbers {42};
    QVERIFY(storage->GetDateTimeNumbersAt({7, 6}, numbers));
    QCOMPARE(numbers, (std::vector<quint64> {20210102030405u, 20200714090533u}));
    numbers = {42};
    // One unusable position makes the whole call fail: item 0 has no date-time, and position 8 is
    // past the end. The marker must survive both calls.
    QVERIFY(!storage->GetDateTimeNumbersAt({6, 0}, numbers));
    QVERIFY(!storage->GetDateTimeNumbersAt({6, 8}, numbers));
    QCOMPARE(numbers, std::vector<quint64> {42});
}

// Two IDs differ only in case, and each item has its own name and paths, so a mix-up shows in any
// field. The item Other comes first, so that the match is not simply the first item in the
// storage.
void APIStorageTest::lookupTakesFirstIdIgnoringCase()
{
    APIStorage* storage = APIStorage::getInstance();
    TestItem("Other").name("other.obj").file("other.obj").store();
    TestItem("Puller_01")
        .name("first.zpl")
        .meta("use", "first")
        .file("first.zpl")
        .thumbnail("first_icon.png")
        .preview("first_preview.png")
        .store();
    TestItem("PULLER_01")
        .name("second.zpl")
        .meta("use", "second")
        .file("second.zpl")
        .thumbnail("second_icon.png")
        .preview("second_preview.png")
        .store();

    LibraryAPIItem item;
    QVERIFY(storage->GetItemWithID("puller_01", item));
    QCOMPARE(item.itemID, QString("Puller_01"));
    QCOMPARE(item.itemName, QString("first.zpl"));
    QCOMPARE(item.itemType, QString("FILE"));
    QCOMPARE(item.metaData, (QVariantMap {{"use", "first"}}));
    QCOMPARE(item.sampleItem.filePath, QString("first.zpl"));

    QString path;
    // "PULLER_01" is the exact spelling of the second item, yet the first one is expected: an
    // exact match has no priority over an earlier one that differs in case.
    QVERIFY(storage->GetFilePathWithID("PULLER_01", path));
    QCOMPARE(path, SAMPLE_STORAGE_DIRECTORY + "first.zpl");
    QVERIFY(storage->GetIconThumbnailPathWithID("PULLER_01", path));
    QCOMPARE(path, SAMPLE_STORAGE_DIRECTORY + "first_icon.png");
    QVERIFY(storage->GetPreviewThumbnailPathWithID("PULLER_01", path));
    QCOMPARE(path, SAMPLE_STORAGE_DIRECTORY + "first_preview.png");
}

void APIStorageTest::lookupMissLeavesOutputsUntouched()
{
    APIStorage* storage = APIStorage::getInstance();
    const QString untouched = "untouched";
    QString path = untouched;
    LibraryAPIItem item;
    item.itemID = untouched;

    // An empty storage, then one that holds other items only.
    for (int round = 0; round < 2; ++round) {
        // The appends stand at the end of the loop body, so the first round asks an empty storage
        // and the second one that holds "present" and an item with an empty ID.
        QVERIFY(!storage->GetItemWithID("missing", item));
        QCOMPARE(item.itemID, untouched);
        QVERIFY(!storage->GetFilePathWithID("missing", path));
        QVERIFY(!storage->GetIconThumbnailPathWithID("missing", path));
        QVERIFY(!storage->GetPreviewThumbnailPathWithID("missing", path));
        QCOMPARE(path, untouched);
        TestItem("present").name("present.obj").file("present.obj").store();
        TestItem("").name("no id.obj").store();
    }
}

// The first three columns are the paths given to the item; the last three are what the test
// expects after SAMPLE_STORAGE_DIRECTORY.
void APIStorageTest::pathResolution_data()
{
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("iconPath");
    QTest::addColumn<QString>("previewPath");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("preview");

    const auto row = [](const char* name, const QString& filePath, const QString& iconPath, const QString& previewPath,
                        const QString& file, const QString& icon, const QString& preview) {
        QTest::addRow("%s", name) << filePath << iconPath << previewPath << file << icon << preview;
    };
    const QString drivePath = "C:/sample_assets/project/sample_zprj.zprj";
    row("drive-letter paths keep only their last component", drivePath, drivePath, drivePath, "sample_zprj.zprj",
        "sample_zprj.zprj", "sample_zprj.zprj");
    row("empty thumbnails fall back to the file", "Slider_01.zsd", "", "", "Slider_01.zsd", "Slider_01.zsd",
        "Slider_01.zsd");
    row("each thumbnail its own", "sample_garment.zpac", "sample_garment.png", "sample_garment.zpac",
        "sample_garment.zpac", "sample_garment.png", "sample_garment.zpac");
    row("every path empty resolves to the folder itself", "", "", "", "", "", "");
    // "preview/" has nothing after its last slash, so it resolves to the folder itself. It does
    // not fall back to fabric1.jpg, because that happens only when the given path is empty.
    row("folder inside the storage folder is ignored", SAMPLE_STORAGE_DIRECTORY + "fabric/fabric1.jpg", "a/b/icon.png",
        "preview/", "fabric1.jpg", "icon.png", "");
}

void APIStorageTest::pathResolution()
{
    QFETCH(QString, filePath);
    QFETCH(QString, iconPath);
    QFETCH(QString, previewPath);
    QFETCH(QString, file);
    QFETCH(QString, icon);
    QFETCH(QString, preview);

    APIStorage* storage = APIStorage::getInstance();
    TestItem("ITEM").name("item").file(filePath).thumbnail(iconPath).preview(previewPath).store();

    QString path;
    QVERIFY(storage->GetFilePathWithID("ITEM", path));
    QCOMPARE(path, SAMPLE_STORAGE_DIRECTORY + file);
    QVERIFY(storage->GetIconThumbnailPathWithID("ITEM", path));
    QCOMPARE(path, SAMPLE_STORAGE_DIRECTORY + icon);
    QVERIFY(storage->GetPreviewThumbnailPathWithID("ITEM", path));
    QCOMPARE(path, SAMPLE_STORAGE_DIRECTORY + preview);
}

void APIStorageTest::fileSizes()
{
    // The test creates files in the storage folder. If that folder is not below the home
    // directory, this check returns before anything is written.
    QVERIFY(SAMPLE_STORAGE_DIRECTORY.startsWith(QDir::homePath() + "/"));
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
    writeFile(SAMPLE_STORAGE_DIRECTORY + "Trim1.obj", QByteArray(1234, 'x'));
    writeFile(SAMPLE_STORAGE_DIRECTORY + "empty.obj", QByteArray());
    writeFile(SAMPLE_STORAGE_DIRECTORY + "other.obj", QByteArray(7, 'y'));
    // A folder with the name of a file. File systems report a size for folders too, but the test
    // expects 0.
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY + "folder.obj"));
    // Opening a named pipe for reading waits until a writer appears, so measuring it by opening it
    // would hang the test. mkfifo() fails if the name already exists, so the pipe must not be left
    // over from an earlier run.
    QCOMPARE(mkfifo(QFile::encodeName(SAMPLE_STORAGE_DIRECTORY + "pipe.obj").constData(), 0600), 0);

    APIStorage* storage = APIStorage::getInstance();
    TestItem("TRIM_1").name("Trim1.obj").file("C:/assets/Trim1.obj").store();
    TestItem("EMPTY").name("empty.obj").file("empty.obj").store();
    TestItem("MISSING").name("missing.obj").file("missing.obj").store();
    TestItem("trim_1").name("other.obj").file("other.obj").store(); // resolves through TRIM_1
    TestItem("NO_PATH").name("no path").store(); // resolves to the storage folder itself
    TestItem("FOLDER").name("folder.obj").file("folder.obj").store();
    TestItem("PIPE").name("pipe.obj").file("pipe.obj").store();

    const std::vector<LibraryAPIItem> before = storage->GetSearchList(QString(), {});
    // The size must be 0 until setFileSizeForAllItems() has run, so the numbers checked later can
    // only come from that call.
    for (const LibraryAPIItem& item : before)
        QCOMPARE(item.fileSize, 0u);

    storage->setFileSizeForAllItems();
    QStringList sizes;
    for (const LibraryAPIItem& item : storage->GetSearchList(QString(), {}))
        sizes << item.itemID + "=" + QString::number(item.fileSize);
    // Although other.obj has 7 bytes, trim_1 gets 1234: its path is looked up by ID, which finds
    // TRIM_1 first. A missing file, a folder and a pipe give 0, just as an empty file does, so 0
    // does not tell these cases apart.
    QCOMPARE(sizes,
             (QStringList {"TRIM_1=1234", "EMPTY=0", "MISSING=0", "trim_1=1234", "NO_PATH=0", "FOLDER=0", "PIPE=0"}));

    // getFileSize() takes a full path and involves no ID, so the same file now gives its real 7
    // bytes.
    QCOMPARE(storage->getFileSize(SAMPLE_STORAGE_DIRECTORY + "other.obj"), 7u);
    QCOMPARE(storage->getFileSize(SAMPLE_STORAGE_DIRECTORY + "missing.obj"), 0u);
    QCOMPARE(storage->getFileSize(QString()), 0u);

    // resize() sets the length without writing data, so a file system with sparse files needs
    // hardly any space for it. The length is 4,294,967,296 + 5 bytes, of which the low 32 bits are
    // 5.
    QFile huge(SAMPLE_STORAGE_DIRECTORY + "huge.bin");
    QVERIFY(huge.open(QIODevice::WriteOnly));
    if (!huge.resize((qint64(1) << 32) + 5))
        QSKIP("this file system cannot hold a sparse file of more than 4 GiB");
    QCOMPARE(storage->getFileSize(huge.fileName()), 5u); // sizes are 32 bits wide
}

// The Q_OBJECT class is defined in a .cpp file, so the output of moc has to be included after it,
// as the last line does. Without that, the meta-object that QtTest uses to find the slots would be
// missing at link time.
ZEV_TEST_MAIN(APIStorageTest)
#include "tst_apistorage.moc"
