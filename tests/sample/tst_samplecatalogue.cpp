// The sample catalogue: the fifteen per-kind operations item by item, and the scan of the
// process-wide fabric list with the start-up generation.

#include "sample/APIStorage.h"
#include "sample/FabricList.h"
#include "sample/SampleConstants.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using ZEVAPISample::APIStorage;
using ZEVAPISample::LibraryAPIItem;

namespace {

// Metadata of the classified kinds; an empty product type leaves its key out.
QVariantMap classified(const QString& dataType, const QString& division, const QString& brand,
                       const QString& productType, const QString& season)
{
    // Builds the expected map that catalogueItems() compares whole against an item's metadata, so
    // the keys must match exactly: a key too many fails the row just as a wrong value does.
    QVariantMap metaData {
        {"Data Type", dataType}, {"ZEV Service Division", division}, {"Brand", brand}, {"Season Created", season}};
    // An entry holding empty text would not equal a missing entry in the map comparison. Kinds
    // without a product type, such as AVATAR, therefore pass "" and get four keys instead of five.
    if (!productType.isEmpty())
        metaData.insert("Product Type", productType);
    return metaData;
}

// Counterpart of classified() for the trims and the model item, which carry exactly these three
// keys and no division, brand or season.
QVariantMap sizeAndUse(const QString& dataType, const QString& size, const QString& use)
{
    return {{"Data Type", dataType}, {"size", size}, {"use", use}};
}

// Searches with neither keyword nor filter, so the whole storage comes back in storage order. The
// instance is fetched anew on each call, and the result is a copy that stays usable after
// APIStorage::destroy().
std::vector<LibraryAPIItem> everything()
{
    return APIStorage::getInstance()->GetSearchList(QString(), {});
}

} // namespace

// Tests the process-wide storage in two ways. The table test compares a snapshot taken once in
// initTestCase() row by row; the others fill the storage themselves and rely on cleanup() having
// left it empty and materials null. The scan tests point materials at a list on their own stack
// before generating.
class SampleCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void catalogueItems_data();
    void catalogueItems();
    void catalogueHoldsNoFurtherItems();
    void pullersTwiceAppendTwiceAndLookupsFindTheFirst();
    void scanOfAnAbsentOrUnflaggedList_data();
    void scanOfAnAbsentOrUnflaggedList();
    void scanTurnsAFlaggedEntryIntoAFabric();
    void scanStopsAtTheEndOfTheChain();
    void startUpGenerationReplacesTheStorageAndMeasuresFiles();

private:
    // Every catalogue operation once, in the order of the storage's interface.
    static void runWholeCatalogue(APIStorage& storage);
    // Snapshot filled once by initTestCase(). The data rows read this copy, since cleanup()
    // destroys the storage itself after every row.
    std::vector<LibraryAPIItem> catalogue;
};

// The call order decides the item order, and the rows of catalogueItems_data() are matched by
// position, so moving a call here means moving its rows there. The fabric list scan,
// generateAPIItemListForTandro(), is not called here; it has its own tests.
void SampleCatalogueTest::runWholeCatalogue(APIStorage& storage)
{
    storage.generateAPIItemListForPatterns();
    storage.generateAPIItemListForTrims();
    storage.generateAPIItemListForFabrics();
    storage.generateAPIItemListForProjectFiles();
    storage.generateAPIItemListForAvatars();
    storage.generateAPIItemListForGarments();
    storage.generateAPIItemListForTopstitches();
    storage.generateAPIItemListForButtonHeads();
    storage.generateAPIItemListForButtonHoles();
    storage.generateAPIItemListForZipperPulers();
    storage.generateAPIItemListForZipperSliders();
    storage.generateAPIItemListForZipperTopStoppers();
    storage.generateAPIItemListForZipperBottomStoppers();
    storage.generateAPIItemListForMyModel();
}

// Runs once before all tests. The items must be copied before destroy(), which then lets the first
// test start from an empty storage.
void SampleCatalogueTest::initTestCase()
{
    runWholeCatalogue(*APIStorage::getInstance());
    catalogue = everything();
    APIStorage::destroy();
}

// Qt Test runs this after every test function and every data row, also when a check failed and
// returned early. The lists are locals of the tests and are gone by now, so materials must be
// reset before anything scans it again.
void SampleCatalogueTest::cleanup()
{
    materials = nullptr;
    APIStorage::destroy();
}

void SampleCatalogueTest::catalogueItems_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QVariantMap>("metaData");

    int index = 0;
    // Appends one expected row and advances the position. The running index is both the place
    // looked up in the catalogue and part of the row name: four patterns and six trims come first,
    // so the first fabric is row "10 FABRIC_1".
    auto add = [&index](const QString& id, const QString& name, const QString& file, const QString& icon,
                        const QString& preview, const QVariantMap& metaData) {
        QTest::addRow("%d %s", index, qPrintable(id)) << index << id << name << file << icon << preview << metaData;
        ++index;
    };
    const QString zevDivision = "ZEV Service Division";
    const QString ss20 = "SpringSummer 20";

    add("ZEV_MENS_1101", "ZEV_MENS_1101.dxf", "ZEV_MENS_1101.dxf", "ZEV_MENS_1101_thumb.png", "ZEV_MENS_1101_thumb.png",
        classified("PATTERN", zevDivision, "ZEV Mens", "Full Sleeve Shirts", ss20));
    add("ZEV_WOMENS_1102", "ZEV_WOMENS_1102.dxf", "ZEV_WOMENS_1102.dxf", "ZEV_WOMENS_1102_thumb.png",
        "ZEV_WOMENS_1102_thumb.png", classified("PATTERN", "VYX Platform", "WARDEX Web", "Jackets", "AutumnWinter 19"));
    add("Pattern #3", "Pattern #3.dxf", "Pattern #3.dxf", "Pattern #3_thumb.png", "Pattern #3_thumb.png",
        classified("PATTERN", "Overseas Service Division", "Overseas CASUALS", "Cargo", "AutumnWinter 20"));
    add("Pattern #4", "Pattern #4.dxf", "Pattern #4.dxf", "Pattern #4_thumb.png", "Pattern #4_thumb.png",
        classified("PATTERN", "Fitting Service Division", "Z Mirror", "Denims", "AutumnWinter 20"));

    // A path the catalogue leaves alone stays the record's null text; one it sets to "" is
    // the empty text: the columns say which.
    add("TRIM_1", "Trim1.obj", "Trim1.obj", "Trim1_thumb.png", "Trim1_thumb.png", sizeAndUse("TRIM", "M", "obj"));
    add("TRIM_2", "Trim2.obj", "Trim2.obj", "Trim2_thumb.png", "Trim2_thumb.png", sizeAndUse("TRIM", "S", "obj"));
    add("TRIM_3", "D-Ring.trm", "D-Ring.trm", QString(), QString(), sizeAndUse("TRIM", "L", "trm"));
    add("TRIM_4", "D-Ring_Small.trm", "D-Ring_Small.trm", QString(), QString(), sizeAndUse("TRIM", "XS", "trm"));
    add("TRIM_5", "O-Ring.trm", "O-Ring.trm", QString(), QString(), sizeAndUse("TRIM", "M", "trm"));
    add("TRIM_6", "Slider.trm", "Slider.trm", QString(), QString(), sizeAndUse("TRIM", "M", "trm"));

    // Fabrics use one path for file, icon and preview. The directory constant is joined without a
    // separator, so it has to bring its own trailing one.
    auto fabric = [&add](const QString& id, const QString& name, const QVariantMap& metaData) {
        const QString path = SAMPLE_STORAGE_DIRECTORY + "fabric/" + name;
        add(id, name, path, path, path, metaData);
    };
    fabric("FABRIC_1", "fabric1.jpg",
           classified("FABRIC", "NQ Service Division", "NQ Movie", "Fabric Silk/Satin", ss20));
    fabric(
        "FABRIC_2", "fabric2.jpg",
        classified("FABRIC", "Fitting Service Division", "Onlien Fitting", "Fabric Silk/Satin", "Regular/Season Core"));
    fabric("FABRIC_3", "fabric3.png",
           classified("FABRIC", "NQ Service Division", "NQ Game", "Fabric Matte", "AutumnWinter 19"));
    fabric("Cotton_14_Wale_Corduroy", "Cotton_14_Wale_Corduroy.zfab",
           classified("FABRIC", zevDivision, "ZEV Luxury", "Fabric Matte", ss20));
    fabric("Cotton_Gabardine", "Cotton_Gabardine.zfab",
           classified("FABRIC", zevDivision, "ZEV Luxury", "Fabric Matte", ss20));

    const QString project = "C:/sample_assets/project/sample_zprj.zprj";
    add("sample_zprj", "sample_zprj.zprj", project, project, project,
        classified("PROJECT", zevDivision, "ZEV Luxury", "Dresses", ss20));

    // The list elements are plain character pointers; declaring id as a QString converts each one,
    // which the + with the extension needs.
    for (const QString id : {"FV1_Lumen", "FV1_Oriel"})
        add(id, id + ".avt", id + ".avt", id + ".jpg", id + ".jpg",
            classified("AVATAR", zevDivision, "ZEV Luxury", "", ss20));

    // Only the icon is a picture here; the preview path repeats the garment file.
    add("sample_garment", "sample_garment.zpac", "sample_garment.zpac", "sample_garment.png", "sample_garment.zpac",
        classified("GARMENT", "NQ Service Division", "NQ Movie", "Dresses", ss20));

    for (const QString id : {"ISO_101_Single_Thread_Chainstitch", "ISO_103_Single_Thread_Bindstitch"})
        add(id, id + ".sst", id + ".sst", id + ".sst", id + ".sst",
            classified("TOPSTITCH", "NQ Service Division", "NQ Movie", "", ss20));

    const QString buttonHead = "1_Sew-through_Button_03_Parallel.btn";
    add("1_Sew-through_Button_03_Parallel", buttonHead, buttonHead, buttonHead, buttonHead,
        classified("BUTTONHEAD", zevDivision, "ZEV Basic", "", ss20));
    const QString buttonHole = "Buttonhole_1_Eyelet_Taper_Bartacking.bth";
    add("Buttonhole_1_Eyelet_Taper_Bartacking", buttonHole, buttonHole, buttonHole, buttonHole,
        classified("BUTTONHOLE", zevDivision, "ZEV Basic", "", ss20));

    // The "" arguments make empty but non-null paths, unlike the QString() of the .trm trims, and
    // catalogueItems() tells the two apart.
    auto zipperPart = [&](const QString& id, const QString& extension, const QString& dataType) {
        add(id, id + extension, id + extension, "", "", classified(dataType, zevDivision, "ZEV Basic", "", ss20));
    };
    // The number is padded to two digits: n = 7 gives "Puller_07" and n = 80 gives "Puller_80".
    for (int n = 1; n <= 80; ++n)
        zipperPart(QString("Puller_%1").arg(n, 2, 10, QLatin1Char('0')), ".zpl", "ZIPPER_PULLER");
    // The zero is written into the text, which gives two digits only because n stops at 9.
    for (int n = 1; n <= 9; ++n)
        zipperPart(QString("Slider_0%1").arg(n), ".zsd", "ZIPPER_SLIDER");
    zipperPart("StopperTop_01", ".zsp", "ZIPPER_TOP_STOPPER");
    zipperPart("Open_StopperBottom_01", ".zsp", "ZIPPER_BOTTOM_STOPPER");
    zipperPart("Closed_StopperBottom_01", ".zsp", "ZIPPER_BOTTOM_STOPPER");

    const QString texture = "C:/sample_assets/test_dir/texture0.png";
    // The item name is not derived from the path here: "Torso.obj" stands for a file called
    // r_000_09t.obj.
    add("myModel1", "Torso.obj", "C:/sample_assets/test_dir/r_000_09t.obj", texture, texture,
        sizeAndUse("MY_MODEL1234", "M", "obj"));

    // Guards the table itself against a lost or doubled row: 4 patterns, 6 trims, 5 fabrics, 1
    // project, 2 avatars, 1 garment, 2 topstitches, 1 button head, 1 buttonhole, 80 pullers, 9
    // sliders, 3 stoppers and 1 model make 116.
    QCOMPARE(index, 116);
}

void SampleCatalogueTest::catalogueItems()
{
    QFETCH(int, index);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, icon);
    QFETCH(QString, preview);
    QFETCH(QVariantMap, metaData);

    // A catalogue that is too short fails the row here instead of being read past its end.
    QVERIFY(index < int(catalogue.size()));
    const LibraryAPIItem& item = catalogue[std::size_t(index)];
    QCOMPARE(item.itemID, id);
    QCOMPARE(item.itemName, name);
    QCOMPARE(item.itemType, QString("FILE"));
    QCOMPARE(item.fileSize, 0u);
    QCOMPARE(item.sampleItem.filePath, file);
    QCOMPARE(item.sampleItem.iconThumbnailPath, icon);
    QCOMPARE(item.sampleItem.previewThumbnailPath, preview);
    // QString counts null and empty text as equal, so the comparisons above cannot tell a path
    // never set from one set to "". These two checks can.
    QCOMPARE(item.sampleItem.iconThumbnailPath.isNull(), icon.isNull());
    QCOMPARE(item.sampleItem.previewThumbnailPath.isNull(), preview.isNull());
    QCOMPARE(item.metaData, metaData);
    // Pins the stored type itself, whatever conversions the comparison of two QVariants may allow.
    for (const QVariant& value : item.metaData)
        QCOMPARE(value.userType(), int(QMetaType::QString));
    // The date differs from item to item, so only its shape is checked: digits as in "2020-03-15"
    // followed by a dot. What comes after the dot is free, and the digits are not checked as a
    // real date.
    const QRegularExpression dateShape("^\\d{4}-\\d{2}-\\d{2}\\.");
    QVERIFY2(dateShape.match(item.dateTime).hasMatch(), qPrintable(item.dateTime));
}

// The rows look only at positions 0 to 115, so surplus items at the end would go unnoticed without
// this check.
void SampleCatalogueTest::catalogueHoldsNoFurtherItems()
{
    QCOMPARE(catalogue.size(), std::size_t(116));
}

void SampleCatalogueTest::pullersTwiceAppendTwiceAndLookupsFindTheFirst()
{
    APIStorage* storage = APIStorage::getInstance();
    storage->generateAPIItemListForZipperPulers();
    const std::vector<LibraryAPIItem> firstRound = everything();
    storage->generateAPIItemListForZipperPulers();
    const std::vector<LibraryAPIItem> both = everything();
    // Generating appends without looking for duplicates: 80 pullers twice make 160, the second
    // round starting at position 80.
    QCOMPARE(both.size(), std::size_t(160));

    // Each item draws its own date, which tells the rounds apart.
    QCOMPARE(both[std::size_t(41)].itemID, QString("Puller_42"));
    // Numbering starts at 1, so position 41 holds Puller_42, and its duplicate sits at 80 + 41 =
    // 121.
    QCOMPARE(both[std::size_t(80 + 41)].itemID, QString("Puller_42"));
    for (const std::size_t index : {std::size_t(0), std::size_t(41), std::size_t(79)}) {
        LibraryAPIItem found;
        // The lower-case ID ("puller_42") shows that the lookup ignores case. Comparing dates then
        // shows that it returned the item of the first round, tried at both ends and inside.
        QVERIFY(storage->GetItemWithID(firstRound[index].itemID.toLower(), found));
        QCOMPARE(found.dateTime, firstRound[index].dateTime);
    }
}

void SampleCatalogueTest::scanOfAnAbsentOrUnflaggedList_data()
{
    QTest::addColumn<bool>("haveList");
    QTest::addColumn<int>("entries");
    QTest::newRow("no list") << false << 0;
    QTest::newRow("empty list") << true << 0;
    QTest::newRow("list built only with add") << true << 3;
}

void SampleCatalogueTest::scanOfAnAbsentOrUnflaggedList()
{
    QFETCH(bool, haveList);
    QFETCH(int, entries);
    myzfab list;
    // Entries are added but no flag is set, so even the row with three entries must yield no
    // items.
    for (int i = 0; i < entries; ++i)
        list.add(QString("Fabric%1").arg(i), QString::number(1000 + i), 1, "zfab");
    // Separates having no list at all (null) from having a list without entries; both must be
    // accepted.
    materials = haveList ? &list : nullptr;

    APIStorage* storage = APIStorage::getInstance();
    storage->generateAPIItemListForTandro();
    QVERIFY(everything().empty());
    storage->GenerateAPIItemListForSample();
    QVERIFY(everything().empty());
}

void SampleCatalogueTest::scanTurnsAFlaggedEntryIntoAFabric()
{
    myzfab list;
    list.add("Unflagged", "1000", 1, "zfab");
    list.add("Denim", "1001", 1, "zfab");
    list.add("Silk", "1002", 7, "zfab");
    // The chain is Unflagged, Denim, Silk in the order added, so head->next is Denim, the one
    // entry expected to come through.
    list.head->next->flag = 1;
    list.head->next->next->flag = 2; // only 1 counts
    materials = &list;

    APIStorage::getInstance()->generateAPIItemListForTandro();
    const std::vector<LibraryAPIItem> items = everything();
    QCOMPARE(items.size(), std::size_t(1));
    const LibraryAPIItem& item = items[0];
    // The entry's number and extension form the ID, which doubles as all three paths, while the
    // entry's name and extension form the item name "Denim.zfab".
    const QString id = SAMPLE_STORAGE_DIRECTORY + "1001.zfab";
    QCOMPARE(item.itemID, id);
    QCOMPARE(item.itemName, QString("Denim.zfab"));
    QCOMPARE(item.itemType, QString("FILE"));
    QCOMPARE(item.sampleItem.filePath, id);
    QCOMPARE(item.sampleItem.iconThumbnailPath, id);
    QCOMPARE(item.sampleItem.previewThumbnailPath, id);
    QCOMPARE(item.metaData, (QVariantMap {{"Data Type", "FABRIC"}, {"Owner", "Tandro"}, {"Item No.", "1001"}}));
    QVERIFY(!item.dateTime.isEmpty());

    QString path;
    QVERIFY(APIStorage::getInstance()->GetFilePathWithID(id, path));
    QCOMPARE(path, id);

    // The scan reads the list and leaves it as it was.
    QCOMPARE(list.count, 3);
    QCOMPARE(list.head->next->name, QString("Denim"));
    QCOMPARE(list.head->next->flag, 1);
}

void SampleCatalogueTest::scanStopsAtTheEndOfTheChain()
{
    myzfab list;
    list.add("Denim", "1001", 1, "zfab");
    list.add("Linen", "1002", 1, "zfab");
    list.head->flag = 1;
    list.head->next->flag = 1;
    // With two linked entries and a count of 10, a scan that went by the count alone would step
    // past the last link. The expected names also fix the order as that of the chain.
    list.count = 10; // claims more entries than the chain holds
    materials = &list;

    APIStorage::getInstance()->generateAPIItemListForTandro();
    QStringList names;
    for (const LibraryAPIItem& item : everything())
        names << item.itemName;
    QCOMPARE(names, (QStringList {"Denim.zfab", "Linen.zfab"}));
}

void SampleCatalogueTest::startUpGenerationReplacesTheStorageAndMeasuresFiles()
{
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
    QFile file(SAMPLE_STORAGE_DIRECTORY + "1001.zfab");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(321, 'z')), qint64(321));
    // Closing flushes buffered data, so the full 321 bytes are on disk before the generation reads
    // the size.
    file.close();

    myzfab list;
    list.add("Denim", "1001", 1, "zfab");
    list.add("Absent", "2002", 1, "zfab");
    list.head->flag = 1;
    list.head->next->flag = 1;
    materials = &list;

    APIStorage* storage = APIStorage::getInstance();
    // These six trims are there to be dropped: the expected list below has no room for them, which
    // shows that the start-up generation replaces the contents instead of appending.
    storage->generateAPIItemListForTrims();
    storage->GenerateAPIItemListForSample();
    QStringList sizes;
    for (const LibraryAPIItem& item : everything())
        sizes << item.itemName + "=" + QString::number(item.fileSize);
    // The first entry has the file written above and reports its 321 bytes. No file is made for
    // 2002.zfab, and that entry is still listed, with size 0.
    QCOMPARE(sizes, (QStringList {"Denim.zfab=321", "Absent.zfab=0"}));
}

ZEV_TEST_MAIN(SampleCatalogueTest)
#include "tst_samplecatalogue.moc"
