// The tab's listings as the host asks for them: a folder's items page by page, in
// storage order or by date-time text, and the favourite entry.

#include "plugin/LibraryWindowImplPlugin.h"
#include "sample/APIStorage.h"
#include "sample/APIUtility.h"
#include "sample/FabricList.h"
#include "sample/SampleConstants.h"
#include "tests/support/ItemListIds.h"
#include "tests/support/LiteralSearch.h"
#include "tests/support/TestItem.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <vector>

using ZEVAPI::LibraryWindowImplPlugin;
using ZEVAPISample::APIStorage;
using ZEVAPISample::LibraryAPIItem;

namespace {

// An item of the folder dataType (none when it is null), named after its ID.
void store(const QString& id, const QString& dataType, const QString& dateTime = QString())
{
    // The date-time is null unless given, and the metadata entry depends on isNull(), so an empty
    // but non-null dataType would still add a "Data Type" key with an empty value.
    TestItem item(id);
    item.name(id + QStringLiteral(".zfab")).dateTime(dateTime);
    if (!dataType.isNull())
        item.meta(QStringLiteral("Data Type"), dataType);
    item.store();
}

// What GetItemList() gives for a page without items. It differs from the zero-length string that
// GetSearchItemList() returns.
const std::string emptyList = "[\n\n]";

// The listing's date-time order written out literally, the reference: for each
// position, each later item that orders before it is exchanged with it at once.
void literalExchangeSort(std::vector<LibraryAPIItem>& items, bool ascending)
{
    // Writing i + 1 < size() keeps an empty vector from wrapping round, as size() - 1 would. Take
    // the date-times 07, 01, 07 and empty at positions 0 to 3, ascending. Position 0 takes item 1,
    // then item 3, leaving 3, 0, 2, 1; position 1 then exchanges item 0 with item 1. The result is
    // 3, 1, 2, 0, with the tied items 0 and 2 swapped.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            // Both directions compare strictly, so two equal items are not exchanged with each
            // other; they change places just through exchanges with others. Two equal items alone
            // stay in the order 0, 1 ascending as well as descending, so one direction is not
            // simply the other reversed.
            const bool before
                = ascending ? items[j].dateTime < items[i].dateTime : items[i].dateTime < items[j].dateTime;
            if (before)
                std::swap(items[i], items[j]);
        }
    }
}

// A folder's whole listing by the reference order and search, from the storage's current items.
std::vector<LibraryAPIItem> literalListing(const QString& folderID, bool byDateTime, bool ascending)
{
    QMap<QString, QVariant> filter;
    filter.insert(QStringLiteral("Data Type"), folderID);
    std::vector<LibraryAPIItem> items = literalSearch(QString(), filter);
    // The two orders treat descending differently. By date-time the sort itself runs with the
    // comparison turned round, because reversing an ascending result would also reverse the ties.
    // Storage order has no comparison and is reversed as a whole. No page is cut out here.
    if (byDateTime)
        literalExchangeSort(items, ascending);
    else if (!ascending)
        std::reverse(items.begin(), items.end());
    return items;
}

// A fabric on the heap whose file, if the storage folder holds one, is id.zfab.
LibraryAPIItem* fabric(const QString& id, const QString& dateTime)
{
    const QString file = id + QStringLiteral(".zfab");
    // newItem() hands out a raw pointer. The tests pass it on to the storage with append(), and
    // after initialize() it has to be deleted by the test.
    return TestItem(id).name(file).dateTime(dateTime).file(file).meta(QStringLiteral("Data Type"), "FABRIC").newItem();
}

// A change of the storage, as a table row names it.
using StorageChange = std::function<void()>;

// The items a test put into the storage, for a change that takes them out again.
std::vector<LibraryAPIItem*> storedItems;

} // namespace

// Lets QVariant hold the function object, which addColumn() and QFETCH need to carry it in a test
// table. The macro specializes a template and therefore has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(StorageChange)

class ListingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void favouriteText();
    void searchListWithoutItemIdIsEmpty();
    void listingTextIsExact();
    void paging_data();
    void paging();
    void storageOrder_data();
    void storageOrder();
    void dateTimeOrder_data();
    void dateTimeOrder();
    void folderFilter_data();
    void folderFilter();
    void dateTimeOrderIsTheExchangeSorts_data();
    void dateTimeOrderIsTheExchangeSorts();
    void firstPageAfterChangeIsTheExchangeSorts_data();
    void firstPageAfterChangeIsTheExchangeSorts();
    void listingFollowsEveryStorageChange_data();
    void listingFollowsEveryStorageChange();

private:
    // One plugin object serves every row of every test here, while the storage beneath it is
    // emptied between rows. A listing kept from an earlier row would therefore show up as a wrong
    // result in a later one.
    LibraryWindowImplPlugin plugin;
};

void ListingTest::init()
{
    // The storage is shared by the whole process, so items of the previous row would otherwise
    // appear in this row's listings. It runs before each row, after the row's table has been
    // built.
    APIStorage::getInstance()->clear();
}

void ListingTest::cleanupTestCase()
{
    // init() empties the storage before a row and not after it, so the items of the last row are
    // still there at the end.
    APIStorage::getInstance()->clear();
}

void ListingTest::favouriteText()
{
    const std::string expected
        = "[\n{\n\"itemID\": \"BUTTON1\",\n\"type\": \"FILE\",\n\"name\": \"Tandro SYNC\",\n"
          "\"path\": \"\",\n\"dateTime\": \"\",\n\"fileSize\": 0,\n\"thumbnailName\": \"\"\n}\n\n]";
    // Asked once with an empty storage and once with a stored item of the same ID but with another
    // name, a date-time and a folder. The text stays the same, so the entry does not come from the
    // storage.
    QCOMPARE(plugin.GetFavoriteList(), expected);
    store(QStringLiteral("BUTTON1"), QStringLiteral("FABRIC"), QStringLiteral("2020-01-01.00:00:00"));
    QCOMPARE(plugin.GetFavoriteList(), expected);
    QCOMPARE(listedIDs(plugin.GetFavoriteList()), QStringList {"BUTTON1"});
}

void ListingTest::searchListWithoutItemIdIsEmpty()
{
    store(QStringLiteral("A"), QStringLiteral("FABRIC"));
    // The storage holds an item, yet the answer is a string of length zero and not the text of an
    // empty list. That holds for a usual page, for page and size 0, and for the largest values of
    // both.
    QCOMPARE(plugin.GetSearchItemList(1, 10, ZEVAPI::SORT_NONE, true, ""), std::string());
    QCOMPARE(plugin.GetSearchItemList(0, 0, ZEVAPI::SORT_DATE, false, "FABRIC"), std::string());
    QCOMPARE(plugin.GetSearchItemList(4294967295u, 4294967295u, ZEVAPI::SORT_SIZE, true, "All"), std::string());
}

void ListingTest::listingTextIsExact()
{
    // One item of another folder, one whose path is a directory, one with a quotation
    // mark and control characters in its name.
    QVERIFY(QDir().mkpath(QStringLiteral("library/trims")));
    store(QStringLiteral("FABRIC_1"), QStringLiteral("FABRIC"));
    // Stored before TRIM_Q but dated later, so the ascending date-time listing has to put it
    // second. Its type is FOLDER because the directory was created above; the size 4096 is the
    // value set here.
    TestItem(QStringLiteral("TRIM_DIR"))
        .name(QStringLiteral("trims"))
        .dateTime(QStringLiteral("2020-07-14.09:05:33"))
        .fileSize(4096)
        .file(QStringLiteral("library/trims"))
        .meta(QStringLiteral("Data Type"), QStringLiteral("TRIM"))
        .store();
    TestItem(QStringLiteral("TRIM_Q"))
        .name(QStringLiteral("12\" Zipper\ttab\x01"))
        .dateTime(QStringLiteral("2020-01-02.23:59:59"))
        .file(QStringLiteral("library/12\" Zipper.trm"))
        .thumbnail(QStringLiteral("12\" Zipper.png"))
        .meta(QStringLiteral("Data Type"), QStringLiteral("TRIM"))
        .meta(QStringLiteral("size"), QStringLiteral("1/2\""))
        .store();

    const std::string text = plugin.GetItemList("TRIM", 1, 10, ZEVAPI::SORT_DATE, true, "");
    QCOMPARE(text,
             std::string("[\n"
                         "{\n\"itemID\": \"TRIM_Q\",\n\"type\": \"FILE\",\n\"name\": \"12\\\" Zipper\\ttab\\u0001\",\n"
                         "\"path\": \"library/12\\\" Zipper.trm\",\n\"dateTime\": \"2020-01-02.23:59:59\",\n"
                         "\"fileSize\": 0,\n\"thumbnailName\": \"12\\\" Zipper.png\",\n"
                         "\"metaData\" : [\n{\n\"Data Type\": \"TRIM\",\n\"size\": \"1/2\\\"\"\n}\n]\n}\n"
                         ",\n"
                         "{\n\"itemID\": \"TRIM_DIR\",\n\"type\": \"FOLDER\",\n\"name\": \"trims\",\n"
                         "\"path\": \"library/trims\",\n\"dateTime\": \"2020-07-14.09:05:33\",\n"
                         "\"fileSize\": 4096,\n\"thumbnailName\": \"\",\n"
                         "\"metaData\" : [\n{\n\"Data Type\": \"TRIM\"\n}\n]\n}\n"
                         "\n]"));
    QCOMPARE(listedIDs(text), (QStringList {"TRIM_Q", "TRIM_DIR"}));
}

void ListingTest::paging_data()
{
    QTest::addColumn<uint>("page");
    QTest::addColumn<uint>("pageSize");
    QTest::addColumn<QStringList>("ids");

    // The first item of a page is at (page - 1) * pageSize. Page 3 of size 2 starts at position 4
    // and holds P4 alone, and page 4 starts at 6, past the end.
    const QStringList all {"P0", "P1", "P2", "P3", "P4"};
    QTest::newRow("page 0 is empty") << 0u << 2u << QStringList();
    QTest::newRow("page 1") << 1u << 2u << QStringList {"P0", "P1"};
    QTest::newRow("page 2") << 2u << 2u << QStringList {"P2", "P3"};
    QTest::newRow("page 3 is short") << 3u << 2u << QStringList {"P4"};
    QTest::newRow("page 4 is past the end") << 4u << 2u << QStringList();
    QTest::newRow("page size 0") << 1u << 0u << QStringList();
    QTest::newRow("page size larger than the list") << 1u << 9u << all;
    QTest::newRow("largest page size") << 1u << 4294967295u << all;
    // In 32 bits (page - 1) * size wraps round to 0 and would give page 1 again.
    QTest::newRow("page 2^31 + 1 of size 2") << 2147483649u << 2u << QStringList();
    // Another product that is exactly 2 to the power 32: (3 - 1) * 2147483648, again 0 in 32 bits.
    QTest::newRow("page 3 of size 2^31") << 3u << 2147483648u << QStringList();
    // 4294967294 * 4294967295 is just below 2 to the power 64. It fits an unsigned 64-bit number
    // but would overflow a signed one.
    QTest::newRow("largest page of largest size") << 4294967295u << 4294967295u << QStringList();
    QTest::newRow("largest page of size 1") << 4294967295u << 1u << QStringList();
}

void ListingTest::paging()
{
    QFETCH(uint, page);
    QFETCH(uint, pageSize);
    QFETCH(QStringList, ids);
    // An item of another folder between them takes no position.
    for (int i = 0; i < 5; ++i) {
        // T lands between P2 and P3. Were it counted before the folder is filtered, page 2 of size
        // 2 would hold P2 alone instead of P2 and P3.
        store(QStringLiteral("P%1").arg(i), QStringLiteral("FABRIC"));
        if (i == 2)
            store(QStringLiteral("T"), QStringLiteral("TRIM"));
    }
    const std::string text = plugin.GetItemList("FABRIC", page, pageSize, ZEVAPI::SORT_NONE, true, "");
    QCOMPARE(listedIDs(text), ids);
    // A page without items must still be a valid JSON list, so the exact text is compared and not
    // just the absence of IDs.
    if (ids.isEmpty())
        QCOMPARE(text, emptyList);
}

void ListingTest::storageOrder_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("ascending keeps storage order") << true << QStringList {"first", "second", "third"};
    QTest::newRow("descending reverses it") << false << QStringList {"third", "second", "first"};
}

void ListingTest::storageOrder()
{
    QFETCH(bool, ascending);
    QFETCH(QStringList, ids);
    // Date-times that would order the items otherwise.
    store(QStringLiteral("first"), QStringLiteral("FABRIC"), QStringLiteral("2020-09-01.00:00:00"));
    // By date-time the three would come out as second, third, first when ascending, which matches
    // neither expected list, so a date-time sort slipping in is noticed.
    store(QStringLiteral("second"), QStringLiteral("FABRIC"), QStringLiteral("2020-01-01.00:00:00"));
    store(QStringLiteral("third"), QStringLiteral("FABRIC"), QStringLiteral("2020-05-01.00:00:00"));
    QCOMPARE(listedIDs(plugin.GetItemList("FABRIC", 1, 10, ZEVAPI::SORT_NONE, ascending, "")), ids);
}

void ListingTest::dateTimeOrder_data()
{
    // An int and not the enumeration, because rows such as 99 and -1 are values it does not name.
    // dateTimeOrder() casts them just before the call.
    QTest::addColumn<int>("sort");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("dateTimes");
    QTest::addColumn<QStringList>("ids");

    const QStringList twoDates {"2020-07-14.09:05:33", "2020-01-02.23:59:59"};
    // Every non-zero value orders by date-time, also those the host's names do not list, as
    // a newer host may pass.
    for (int sort : {int(ZEVAPI::SORT_DATE), int(ZEVAPI::SORT_NAME), int(ZEVAPI::SORT_SIZE), 99, -1}) {
        // The expected IDs are the positions at which the items were stored: 0 is the July item
        // and 1 the January one.
        QTest::addRow("sort %d ascending: January first", sort) << sort << true << twoDates << QStringList {"1", "0"};
        QTest::addRow("sort %d descending: January last", sort) << sort << false << twoDates << QStringList {"0", "1"};
    }
    // The order is that of the text and not of the year: "999-..." comes after "2021-..." because
    // 9 is greater than 2 in the first character.
    QTest::newRow("years by their leading digits")
        << 1 << true << QStringList {"2021-01-01.00:00:00", "999-12-31.00:00:00", "2020-12-31.23:59:59"}
        << QStringList {"2", "0", "1"};
    QTest::newRow("empty date-time first")
        << 1 << true << QStringList {"2020-01-01.00:00:00", "", "2019-01-01.00:00:00"} << QStringList {"1", "2", "0"};
    QTest::newRow("empty date-time last when descending")
        << 1 << false << QStringList {"", "2020-01-01.00:00:00", "2019-01-01.00:00:00"} << QStringList {"1", "2", "0"};
    // Capital letters have lower code values than small ones, so the order is A, B, a, b, which
    // are positions 3, 1, 0 and 2.
    QTest::newRow("text comparison is case-sensitive")
        << 1 << true << QStringList {"a", "B", "b", "A"} << QStringList {"3", "1", "0", "2"};
    // The exchange sort is not stable: the two July items change their order here.
    QTest::newRow("equal date-times in exchange order")
        << 1 << true << QStringList {"2020-07", "2020-01", "2020-07", ""} << QStringList {"3", "1", "2", "0"};
    // Position 0 already holds a July item and keeps it. At position 1 the January item is
    // exchanged with the July item 2, and the empty date-time stays last: 0, 2, 1, 3.
    QTest::newRow("equal date-times descending")
        << 1 << false << QStringList {"2020-07", "2020-01", "2020-07", ""} << QStringList {"0", "2", "1", "3"};
}

void ListingTest::dateTimeOrder()
{
    QFETCH(int, sort);
    QFETCH(bool, ascending);
    QFETCH(QStringList, dateTimes);
    QFETCH(QStringList, ids);
    for (int i = 0; i < dateTimes.size(); ++i)
        store(QString::number(i), QStringLiteral("FABRIC"), dateTimes.at(i));
    QCOMPARE(listedIDs(plugin.GetItemList("FABRIC", 1, 10, ZEVAPI::ZEV_FINDER_SORT(sort), ascending, "")), ids);
}

void ListingTest::folderFilter_data()
{
    QTest::addColumn<QByteArray>("folderID");
    QTest::addColumn<QStringList>("ids");
    // The order in which folderFilter() stores them. N1 has no "Data Type" entry, so it appears
    // just in the listings of the whole storage.
    const QStringList all {"F1", "T1", "N1", "F2"};
    QTest::newRow("FABRIC") << QByteArray("FABRIC") << QStringList {"F1", "F2"};
    QTest::newRow("TRIM") << QByteArray("TRIM") << QStringList {"T1"};
    QTest::newRow("lower-case fabric matches nothing") << QByteArray("fabric") << QStringList();
    QTest::newRow("unknown folder") << QByteArray("AVATAR") << QStringList();
    // "All" is recognised in any mixture of letter cases, while a folder's own name has to match
    // exactly, as the row with the small-letter fabric shows.
    QTest::newRow("All") << QByteArray("All") << all;
    QTest::newRow("ALL") << QByteArray("ALL") << all;
    QTest::newRow("aLl") << QByteArray("aLl") << all;
    QTest::newRow("empty folder ID") << QByteArray() << all;
    // The length 11 covers TRIM, the NUL and FABRIC; without it the array would end at the NUL and
    // the row would test nothing beyond "TRIM". toStdString() keeps the NUL on its way to the
    // plugin.
    QTest::newRow("read up to the first NUL") << QByteArray("TRIM\0FABRIC", 11) << QStringList {"T1"};
}

void ListingTest::folderFilter()
{
    QFETCH(QByteArray, folderID);
    QFETCH(QStringList, ids);
    store(QStringLiteral("F1"), QStringLiteral("FABRIC"));
    store(QStringLiteral("T1"), QStringLiteral("TRIM"));
    store(QStringLiteral("N1"), QString());
    store(QStringLiteral("F2"), QStringLiteral("FABRIC"));
    const std::string text = plugin.GetItemList(folderID.toStdString(), 1, 10, ZEVAPI::SORT_NONE, true, "");
    QCOMPARE(listedIDs(text), ids);
    if (ids.isEmpty())
        QCOMPARE(text, emptyList);
}

void ListingTest::dateTimeOrderIsTheExchangeSorts_data()
{
    QTest::addColumn<QStringList>("dateTimes");

    const auto add = [](const char* name, const QStringList& dateTimes) { QTest::newRow(name) << dateTimes; };
    add("all equal", {"2020-07", "2020-07", "2020-07", "2020-07", "2020-07"});
    add("all empty", {"", "", "", ""});
    add("two date-times alternating", {"b", "a", "b", "a", "b", "a", "b", "a"});
    // Shows how a stable sort would differ. The exchange sort swaps the first b with the a at
    // position 2 and gives 2, 1, 0, 3, 4 when ascending, where a stable sort gives 2, 0, 1, 3, 4.
    add("one earlier item amid ties", {"b", "b", "a", "b", "b"});
    add("an earlier item after every tie", {"c", "a", "c", "a", "c", "a", "c"});
    add("ties at both ends", {"a", "c", "c", "c", "a"});
    add("later items amid ties", {"b", "z", "b", "y", "b", "x", "b"});
    add("descending runs with ties", {"e", "d", "d", "c", "c", "b", "a", "a"});
    add("three date-times interleaved", {"c", "b", "a", "c", "b", "a", "c", "b", "a", "a", "b", "c"});
    add("one item", {"2020-01-01.00:00:00"});

    // Random storages, the same on every run: few distinct date-times make many ties.
    for (quint32 seed = 1; seed <= 30; ++seed) {
        QRandomGenerator random(seed);
        const int count = 2 + random.bounded(300);
        // bounded(n) gives 0 to n - 1, so count lies between 2 and 301 and distinct between 1 and
        // a third of count. For a count of 2 the third is 0, and std::max() raises it to 1.
        const int distinct = 1 + random.bounded(std::max(1, count / 3));
        QStringList dateTimes;
        // The minute is padded to three digits so that text order equals numeric order. That makes
        // these texts 20 characters long, one more than the storage's own shape.
        for (int i = 0; i < count; ++i)
            dateTimes.append(
                QStringLiteral("2020-07-14.09:%1:00").arg(random.bounded(distinct), 3, 10, QLatin1Char('0')));
        QTest::addRow("random storage %u: %d items, at most %d date-times", seed, count, distinct) << dateTimes;
    }

    // Date-times of the storage's own "yyyy-MM-dd.hh:mm:ss" shape, then the same storage
    // with one key of another shape, which orders by its text among them.
    add("fixed shape at both extremes",
        {"9999-99-99.99:99:99", "0000-00-00.00:00:00", "9999-99-99.99:99:99", "2020-07-14.09:05:33",
         "0000-00-00.00:00:00"});
    // Texts that miss the 19-character shape narrowly: too short, too long, or of the right length
    // with one or more wrong characters. U+0663 and U+FF12 are digits to QChar::isDigit() but not
    // ASCII digits. The empty text and "1999" miss it clearly.
    const QStringList otherShapes {"",
                                   "2020-07-14 09:05:33",
                                   "2020-07-14.09:05:3",
                                   "2020-07-14.09:05:330",
                                   "2020-07-14.09:05:3a",
                                   QStringLiteral("2020-07-14.09:05:3\u0663"),
                                   QStringLiteral("\uff12020-07-14.09:05:33"),
                                   "2020/07/14.09:05:33",
                                   "2020-07-14.09-05-33",
                                   "2020-07-14T09:05:33",
                                   "1999"};
    for (quint32 seed = 1; seed <= 30; ++seed) {
        QRandomGenerator random(seed);
        const int count = 2 + random.bounded(300);
        QStringList distinctDateTimes;
        // Draws may repeat, so the list can hold fewer different texts than entries. Few days and
        // just two minute values make many of them share a long beginning.
        for (int i = 1 + random.bounded(std::max(1, count / 3)); i > 0; --i)
            distinctDateTimes.append(QStringLiteral("20%1-%2-%3.%4:%5:%6")
                                         .arg(random.bounded(100), 2, 10, QLatin1Char('0'))
                                         .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                                         .arg(1 + random.bounded(3), 2, 10, QLatin1Char('0'))
                                         .arg(random.bounded(24), 2, 10, QLatin1Char('0'))
                                         .arg(random.bounded(2), 2, 10, QLatin1Char('0'))
                                         .arg(random.bounded(60), 2, 10, QLatin1Char('0')));
        QStringList dateTimes;
        for (int i = 0; i < count; ++i)
            dateTimes.append(distinctDateTimes.at(random.bounded(distinctDateTimes.size())));
        QTest::addRow("fixed shape %u: %d items, %d date-times", seed, count, int(distinctDateTimes.size()))
            << dateTimes;
        // With eleven shapes and the seeds 1 to 30, each shape is used two or three times; seeds
        // 11 and 22 give the empty text.
        const QString& other = otherShapes.at(int(seed) % otherShapes.size());
        // The row before has already taken its own copy of the list, so this replacement affects
        // just the row added next.
        dateTimes[random.bounded(count)] = other;
        QTest::addRow("fixed shape %u with \"%s\" amid them", seed, qPrintable(other)) << dateTimes;
    }
}

void ListingTest::dateTimeOrderIsTheExchangeSorts()
{
    QFETCH(QStringList, dateTimes);
    for (int i = 0; i < dateTimes.size(); ++i)
        store(QString::number(i), QStringLiteral("FABRIC"), dateTimes.at(i));

    for (bool ascending : {true, false}) {
        const QStringList expected = idsOf(literalListing(QStringLiteral("FABRIC"), true, ascending));
        // A page size of 1000 exceeds the largest table row, 301 items, so the first page is the
        // whole listing.
        QCOMPARE(listedIDs(plugin.GetItemList("FABRIC", 1, 1000, ZEVAPI::SORT_DATE, ascending, "")), expected);
        // Page by page, the same order.
        QStringList paged;
        // Adding 6 before dividing by 7 rounds up: 15 items give 3 pages, the last holding a
        // single item.
        for (unsigned int page = 1; page <= unsigned(dateTimes.size() + 6) / 7; ++page)
            paged += listedIDs(plugin.GetItemList("FABRIC", page, 7, ZEVAPI::SORT_DATE, ascending, ""));
        QCOMPARE(paged, expected);
    }
}

void ListingTest::firstPageAfterChangeIsTheExchangeSorts_data()
{
    // "fixedShape" chooses between full date-times and short texts such as b7, which sort
    // differently from numbers: b10 comes before b2. "mostDistinct" limits how many different
    // values a storage has and so how large its tie groups grow.
    QTest::addColumn<bool>("fixedShape");
    QTest::addColumn<int>("mostDistinct");
    QTest::newRow("fixed shape, one date-time") << true << 1;
    QTest::newRow("fixed shape, a few date-times") << true << 4;
    QTest::newRow("fixed shape, up to twenty date-times") << true << 20;
    QTest::newRow("texts, a few date-times") << false << 4;
    QTest::newRow("texts, up to twenty date-times") << false << 20;
}

// The first page right after a change is made apart from the rest of the order: it must be
// the head of the exchange sort's order also where the page ends inside a tie group, and
// the pages after it must go on from there.
void ListingTest::firstPageAfterChangeIsTheExchangeSorts()
{
    QFETCH(bool, fixedShape);
    QFETCH(int, mostDistinct);
    for (quint32 seed = 1; seed <= 120; ++seed) {
        // init() runs once for the table row, but the loop builds 120 storages within it, so each
        // one has to be emptied here.
        APIStorage::getInstance()->clear();
        QRandomGenerator random(seed);
        const int count = 1 + random.bounded(160);
        const int distinct = 1 + random.bounded(mostDistinct);
        for (int i = 0; i < count; ++i) {
            const int minute = random.bounded(distinct);
            store(QString::number(i), QStringLiteral("FABRIC"),
                  fixedShape ? QStringLiteral("2020-07-14.09:%1:00").arg(minute, 2, 10, QLatin1Char('0'))
                             : QStringLiteral("b%1").arg(minute));
        }
        for (bool ascending : {true, false}) {
            // Worked out once for each direction, since the change made for each page size below
            // leaves the order alone.
            const QStringList expected = idsOf(literalListing(QStringLiteral("FABRIC"), true, ascending));
            for (unsigned int pageSize : {1u, 3u, 7u, 20u}) {
                // A change that leaves the items as they are, so that the order is made anew.
                APIStorage::getInstance()->setFileSizeForAllItems();
                QStringList paged;
                // Asks for one page more than the full ones. With 7 items of size 3 that is the
                // short page 3; with 6 items it is an empty page 3, which adds nothing to the
                // list.
                for (unsigned int page = 1; page <= unsigned(count) / pageSize + 1; ++page)
                    paged += listedIDs(plugin.GetItemList("FABRIC", page, pageSize, ZEVAPI::SORT_DATE, ascending, ""));
                // QFAIL is used instead of a plain comparison so that the message names the seed,
                // from which the same storage can be built again.
                if (paged != expected)
                    QFAIL(qPrintable(QStringLiteral("seed %1, %2 items, %3, page size %4: %5 instead of %6")
                                         .arg(seed)
                                         .arg(count)
                                         .arg(ascending ? "ascending" : "descending")
                                         .arg(pageSize)
                                         .arg(paged.join(' '), expected.join(' '))));
            }
        }
    }
}

void ListingTest::listingFollowsEveryStorageChange_data()
{
    QTest::addColumn<StorageChange>("change");

    // The rows keep the address of getInstance() and not the instance itself. They run after this
    // function has returned, and a change may destroy the storage, after which a stored pointer
    // would dangle.
    APIStorage* (*storage)() = &APIStorage::getInstance;
    QTest::newRow("append an item that orders first") << StorageChange([=] { storage()->append(fabric("NEW", "")); });
    // Three of the stored fabrics, F0, F2 and F4, have this date-time, so the new item joins an
    // existing tie group.
    QTest::newRow("append an item that ties")
        << StorageChange([=] { storage()->append(fabric("NEW", "2020-07-14.09:05:33")); });
    QTest::newRow("clear") << StorageChange([=] { storage()->clear(); });
    QTest::newRow("initialize") << StorageChange([=] {
        storage()->initialize();
        // The items are the caller's again.
        qDeleteAll(storedItems);
    });
    // The same pointers and the same number of items in another order, a change that comparing
    // counts or addresses alone would miss.
    QTest::newRow("initialize and append the same items in reverse") << StorageChange([=] {
        storage()->initialize();
        std::for_each(storedItems.rbegin(), storedItems.rend(), [=](LibraryAPIItem* item) { storage()->append(item); });
    });
    // Six items, as many as there are fabrics in the test, so the FABRIC listing keeps its length
    // while its items are replaced. They share one date-time and so all tie.
    QTest::newRow("clear and append as many others") << StorageChange([=] {
        storage()->clear();
        for (const char* id : {"X1", "X2", "X3", "X4", "X5", "X6"})
            storage()->append(fabric(QLatin1String(id), QStringLiteral("2021")));
    });
    QTest::newRow("destroy") << StorageChange([] { APIStorage::destroy(); });
    QTest::newRow("destroy, then a new storage") << StorageChange([=] {
        APIStorage::destroy();
        storage()->append(fabric("NEW", "2020"));
    });
    QTest::newRow("setFileSizeForAllItems") << StorageChange([=] {
        QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
        QFile file(SAMPLE_STORAGE_DIRECTORY + QStringLiteral("F1.zfab"));
        // The file matches the path of the stored item F1 and holds 7 bytes, so that a size is
        // there to be found. The macros in this closure return from the closure alone;
        // listingFollowsEveryStorageChange() checks for that afterwards.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("seven b"), qint64(7));
        file.close();
        storage()->setFileSizeForAllItems();
    });
    QTest::newRow("start-up generation with a fabric list") << StorageChange([=] {
        myzfab list;
        for (const char* number : {"F-100", "F-200"}) {
            zfab* entry = list.tail;
            list.add(QStringLiteral("Denim"), QLatin1String(number), 1, QStringLiteral("zfab"));
            entry->flag = 1;
        }
        materials = &list;
        storage()->GenerateAPIItemListForSample();
        // The global pointer refers to a list on this closure's stack, so it has to be reset
        // before the list goes out of scope.
        materials = nullptr;
    });
    using Operation = void (APIStorage::*)();
    const std::pair<const char*, Operation> catalogue[] = {
        {"patterns", &APIStorage::generateAPIItemListForPatterns},
        {"trims", &APIStorage::generateAPIItemListForTrims},
        {"fabrics", &APIStorage::generateAPIItemListForFabrics},
        {"project files", &APIStorage::generateAPIItemListForProjectFiles},
        {"avatars", &APIStorage::generateAPIItemListForAvatars},
        {"garments", &APIStorage::generateAPIItemListForGarments},
        {"topstitches", &APIStorage::generateAPIItemListForTopstitches},
        {"button heads", &APIStorage::generateAPIItemListForButtonHeads},
        {"buttonholes", &APIStorage::generateAPIItemListForButtonHoles},
        {"zipper pullers", &APIStorage::generateAPIItemListForZipperPulers},
        {"zipper sliders", &APIStorage::generateAPIItemListForZipperSliders},
        {"zipper top stoppers", &APIStorage::generateAPIItemListForZipperTopStoppers},
        {"zipper bottom stoppers", &APIStorage::generateAPIItemListForZipperBottomStoppers},
        {"my model", &APIStorage::generateAPIItemListForMyModel},
    };
    // Kept out of the table above because this operation is given a fabric list to read, which has
    // to be set up before the call and detached after it.
    QTest::newRow("catalogue: fabric-list scan") << StorageChange([=] {
        myzfab list;
        zfab* entry = list.tail;
        list.add(QStringLiteral("Denim"), QStringLiteral("F-300"), 1, QStringLiteral("zfab"));
        entry->flag = 1;
        materials = &list;
        storage()->generateAPIItemListForTandro();
        materials = nullptr;
    });
    for (const auto& entry : catalogue) {
        // The array is gone by the time a row runs, so the closure carries its own copy of the
        // member pointer.
        const Operation operation = entry.second;
        QTest::addRow("catalogue: %s", entry.first) << StorageChange([=] { (storage()->*operation)(); });
    }
}

void ListingTest::listingFollowsEveryStorageChange()
{
    QFETCH(StorageChange, change);
    // Ties, an item of another folder, and a path whose file the storage folder may hold.
    const QStringList dateTimes {"2020-07-14.09:05:33", "2020-01-02.23:59:59", "2020-07-14.09:05:33",
                                 "2020-03-01.00:00:00", "2020-07-14.09:05:33", "2020-01-02.23:59:59"};
    // Drops the pointers without deleting anything: the items of the previous row were handed to
    // the storage, or were deleted by the row that calls initialize().
    storedItems.clear();
    for (int i = 0; i < dateTimes.size(); ++i) {
        storedItems.push_back(fabric(QStringLiteral("F%1").arg(i), dateTimes.at(i)));
        storedItems.back()->metaData.insert(QStringLiteral("Brand"), i % 2 ? "ZEV Basic" : "NQ Game");
        // F0 and F3 alone get this key, so a search on it also meets items that lack it. The
        // metadata is complete before append(), so the storage receives a finished item.
        if (i % 3 == 0)
            storedItems.back()->metaData.insert(QStringLiteral("Season Created"), "AW 20");
        APIStorage::getInstance()->append(storedItems.back());
    }
    // One of another folder, which the FABRIC listings leave out.
    storedItems.push_back(fabric(QStringLiteral("T1"), QStringLiteral("2020-05-05.05:05:05")));
    // insert() replaces the value FABRIC that fabric() has set, so the item belongs to the TRIM
    // folder alone.
    storedItems.back()->metaData.insert(QStringLiteral("Data Type"), QStringLiteral("TRIM"));
    APIStorage::getInstance()->append(storedItems.back());

    const QList<std::tuple<std::string, ZEVAPI::ZEV_FINDER_SORT, bool>> listings {
        {"FABRIC", ZEVAPI::SORT_DATE, true},  {"FABRIC", ZEVAPI::SORT_DATE, false}, {"FABRIC", ZEVAPI::SORT_NONE, true},
        {"FABRIC", ZEVAPI::SORT_NONE, false}, {"All", ZEVAPI::SORT_DATE, true},     {"All", ZEVAPI::SORT_NONE, false},
    };
    // Asks the plugin for the first 1000 items of each combination, more than the rows here can
    // produce, so the texts are whole listings.
    const auto listAll = [&] {
        QStringList texts;
        for (const auto& [folder, sort, ascending] : listings)
            texts.append(QString::fromStdString(plugin.GetItemList(folder, 1, 1000, sort, ascending, "")));
        return texts;
    };
    // The same combinations built from the reference search and sort. Comparing finished JSON and
    // not just IDs also catches a changed file size or other field in an unchanged order.
    const auto literalAll = [&] {
        QStringList texts;
        for (const auto& [folder, sort, ascending] : listings)
            texts.append(generateJSONFromLibraryAPIItemList(
                literalListing(QString::fromStdString(folder), sort != ZEVAPI::SORT_NONE, ascending)));
        return texts;
    };
    // Searches on the metadata keys the storage indexes, and on others.
    const QList<QPair<QString, QVariantMap>> searches {
        {QString(), {{"Data Type", "FABRIC"}}},
        {QString(), {{"Brand", "ZEV"}, {"Data Type", ""}}},
        {QString(), {{"Season Created", "20"}, {"Brand", "All"}}},
        {QStringLiteral("f"), {{"ZEV Service Division", "ZEV"}, {"Product Type", ""}}},
        {QString(), {{"Brand", "Basic"}, {"use", "obj"}}},
    };
    const auto searchAll = [&] {
        QList<QStringList> found;
        for (const auto& [keyword, filter] : searches)
            found.append(idsOf(APIStorage::getInstance()->GetSearchList(keyword, filter)));
        return found;
    };
    // Reads the storage's current items through the reference search, so it can be called before
    // and after the change without any preparation.
    const auto literalSearchAll = [&] {
        QList<QStringList> found;
        for (const auto& [keyword, filter] : searches)
            found.append(idsOf(literalSearch(keyword, filter)));
        return found;
    };
    // Besides checking the starting state, this asks for every listing and search once, so that
    // whatever is kept for reuse exists before the change and could be wrongly used after it.
    QCOMPARE(listAll(), literalAll());
    QCOMPARE(searchAll(), literalSearchAll());

    // Read through a static function, so it can be compared even after the change has destroyed
    // the storage.
    const quint64 generation = APIStorage::generation();
    change();
    // A failed check inside the change leaves just the closure, so the test has to stop here
    // itself; otherwise the comparisons below would run on a half-made change.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(searchAll(), literalSearchAll());
    QCOMPARE(listAll(), literalAll());
    // Asked again, the kept orders give the same texts.
    QCOMPARE(listAll(), literalAll());
    // Also where no listing could show it yet (the storage emptied): nothing kept outlives a change.
    QVERIFY(APIStorage::generation() != generation);
}

// Like the other test classes declared in a .cpp file, this one needs its moc output included
// below, after the class definition.
ZEV_TEST_MAIN(ListingTest)
#include "tst_listing.moc"
