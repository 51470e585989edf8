// The sample storage: singleton life, keyword-and-metadata search, lookups by ID, path
// resolution into the storage folder and file sizes.

#include "sample/APIStorage.h"
#include "sample/SampleConstants.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using ZEVAPISample::APIStorage;
using ZEVAPISample::LibraryAPIItem;

namespace {

LibraryAPIItem* makeItem(const QString& id, const QString& name, const QMap<QString, QVariant>& metaData = {},
                         const QString& filePath = QString(), const QString& iconPath = QString(),
                         const QString& previewPath = QString())
{
    auto* item = new LibraryAPIItem;
    item->itemID = id;
    item->itemName = name;
    item->metaData = metaData;
    item->sampleItem.filePath = filePath;
    item->sampleItem.iconThumbnailPath = iconPath;
    item->sampleItem.previewThumbnailPath = previewPath;
    return item;
}

QStringList idsOf(const std::vector<LibraryAPIItem>& items)
{
    QStringList ids;
    for (const LibraryAPIItem& item : items)
        ids << item.itemID;
    return ids;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}

} // namespace

class APIStorageTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void singletonLife();
    void initializeDropsPointersWithoutDeleting();
    void search_data();
    void search();
    void searchLeavesItemsUnchanged();
    void searchReturnsCopies();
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
    first->append(makeItem("A", "a.obj"));
    QCOMPARE(first->GetSearchList(QString(), {}).size(), std::size_t(1));

    APIStorage::destroy();
    APIStorage::destroy();
    APIStorage* fresh = APIStorage::getInstance();
    QVERIFY(fresh);
    QVERIFY(fresh->GetSearchList(QString(), {}).empty());
}

void APIStorageTest::initializeDropsPointersWithoutDeleting()
{
    APIStorage* storage = APIStorage::getInstance();
    LibraryAPIItem* item = makeItem("KEPT", "kept.obj");
    storage->append(item);
    storage->initialize();
    QVERIFY(storage->GetSearchList(QString(), {}).empty());
    QCOMPARE(item->itemID, QString("KEPT")); // still alive: the caller of initialize() owns it now
    delete item;
}

void APIStorageTest::appendSearchFixture(APIStorage& storage)
{
    const QString type = META_DATA_KEY_0_DATA_TYPE;
    const QString brand = META_DATA_KEY_2_BRAND;
    storage.append(makeItem("FABRIC_1", "fabric1.jpg", {{type, "FABRIC"}, {brand, "ZEV Luxury"}}));
    storage.append(makeItem("Slider_01", "Slider_01.zsd", {{type, "ZIPPER_SLIDER"}, {brand, "ZEV Basic"}}));
    storage.append(makeItem("Puller_01", "Puller_01.zpl", {{type, "ZIPPER_PULLER"}}));
    storage.append(makeItem("Top", "StopperTop_01.zsp", {{type, "ZIPPER_TOP_STOPPER"}, {brand, "ZEV Basic"}}));
    storage.append(makeItem("Bottom", "Open_StopperBottom_01.zsp", {{type, "ZIPPER_BOTTOM_STOPPER"}}));
    storage.append(makeItem("slider_id_only", "Trim.obj", {{type, "TRIM"}, {"use", "slider"}}));
}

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
    appendSearchFixture(*storage);
    QCOMPARE(idsOf(storage->GetSearchList(keyword, filter)), expected);
}

void APIStorageTest::searchLeavesItemsUnchanged()
{
    APIStorage* storage = APIStorage::getInstance();
    storage->append(makeItem("P", "p.zpl", {{META_DATA_KEY_0_DATA_TYPE, "ZIPPER_PULLER"}}));
    QVERIFY(storage->GetSearchList(QString(), {{META_DATA_KEY_2_BRAND, "ZEV Basic"}}).empty());

    LibraryAPIItem item;
    QVERIFY(storage->GetItemWithID("P", item));
    QCOMPARE(item.metaData, (QVariantMap {{META_DATA_KEY_0_DATA_TYPE, "ZIPPER_PULLER"}}));
}

void APIStorageTest::searchReturnsCopies()
{
    APIStorage* storage = APIStorage::getInstance();
    storage->append(makeItem("A", "a.obj", {{"use", "obj"}}));
    std::vector<LibraryAPIItem> found = storage->GetSearchList(QString(), {});
    QCOMPARE(found.size(), std::size_t(1));
    found[0].itemName = "changed";
    found[0].metaData.insert("use", "changed");

    LibraryAPIItem stored;
    QVERIFY(storage->GetItemWithID("A", stored));
    QCOMPARE(stored.itemName, QString("a.obj"));
    QCOMPARE(stored.metaData.value("use").toString(), QString("obj"));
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
    LibraryAPIItem* dated = makeItem("Dated", "dated.obj");
    dated->dateTime = "2020-07-14.09:05:33";
    storage->append(dated);
    QCOMPARE(storage->GetDateTimesAt({6, 7, 0}), (std::vector<QString> {"2020-07-14.09:05:33", QString(), QString()}));
}

void APIStorageTest::lookupTakesFirstIdIgnoringCase()
{
    APIStorage* storage = APIStorage::getInstance();
    storage->append(makeItem("Other", "other.obj", {}, "other.obj"));
    storage->append(
        makeItem("Puller_01", "first.zpl", {{"use", "first"}}, "first.zpl", "first_icon.png", "first_preview.png"));
    storage->append(makeItem("PULLER_01", "second.zpl", {{"use", "second"}}, "second.zpl", "second_icon.png",
                             "second_preview.png"));

    LibraryAPIItem item;
    QVERIFY(storage->GetItemWithID("puller_01", item));
    QCOMPARE(item.itemID, QString("Puller_01"));
    QCOMPARE(item.itemName, QString("first.zpl"));
    QCOMPARE(item.itemType, QString("FILE"));
    QCOMPARE(item.metaData, (QVariantMap {{"use", "first"}}));
    QCOMPARE(item.sampleItem.filePath, QString("first.zpl"));

    QString path;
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
        QVERIFY(!storage->GetItemWithID("missing", item));
        QCOMPARE(item.itemID, untouched);
        QVERIFY(!storage->GetFilePathWithID("missing", path));
        QVERIFY(!storage->GetIconThumbnailPathWithID("missing", path));
        QVERIFY(!storage->GetPreviewThumbnailPathWithID("missing", path));
        QCOMPARE(path, untouched);
        storage->append(makeItem("present", "present.obj", {}, "present.obj"));
        storage->append(makeItem("", "no id.obj"));
    }
}

void APIStorageTest::pathResolution_data()
{
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("iconPath");
    QTest::addColumn<QString>("previewPath");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("preview");

    const QString drivePath = "C:/sample_assets/project/sample_zprj.zprj";
    QTest::newRow("drive-letter paths keep only their last component")
        << drivePath << drivePath << drivePath << "sample_zprj.zprj"
        << "sample_zprj.zprj"
        << "sample_zprj.zprj";
    QTest::newRow("empty thumbnails fall back to the file") << "Slider_01.zsd"
                                                            << ""
                                                            << ""
                                                            << "Slider_01.zsd"
                                                            << "Slider_01.zsd"
                                                            << "Slider_01.zsd";
    QTest::newRow("each thumbnail its own") << "sample_garment.zpac"
                                            << "sample_garment.png"
                                            << "sample_garment.zpac"
                                            << "sample_garment.zpac"
                                            << "sample_garment.png"
                                            << "sample_garment.zpac";
    QTest::newRow("every path empty resolves to the folder itself") << ""
                                                                    << ""
                                                                    << ""
                                                                    << ""
                                                                    << ""
                                                                    << "";
    QTest::newRow("folder inside the storage folder is ignored") << SAMPLE_STORAGE_DIRECTORY + "fabric/fabric1.jpg"
                                                                 << "a/b/icon.png"
                                                                 << "preview/"
                                                                 << "fabric1.jpg"
                                                                 << "icon.png"
                                                                 << "";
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
    storage->append(makeItem("ITEM", "item", {}, filePath, iconPath, previewPath));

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
    QVERIFY(SAMPLE_STORAGE_DIRECTORY.startsWith(QDir::homePath() + "/"));
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
    writeFile(SAMPLE_STORAGE_DIRECTORY + "Trim1.obj", QByteArray(1234, 'x'));
    writeFile(SAMPLE_STORAGE_DIRECTORY + "empty.obj", QByteArray());
    writeFile(SAMPLE_STORAGE_DIRECTORY + "other.obj", QByteArray(7, 'y'));
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY + "folder.obj"));
    QCOMPARE(mkfifo(QFile::encodeName(SAMPLE_STORAGE_DIRECTORY + "pipe.obj").constData(), 0600), 0);

    APIStorage* storage = APIStorage::getInstance();
    storage->append(makeItem("TRIM_1", "Trim1.obj", {}, "C:/assets/Trim1.obj"));
    storage->append(makeItem("EMPTY", "empty.obj", {}, "empty.obj"));
    storage->append(makeItem("MISSING", "missing.obj", {}, "missing.obj"));
    storage->append(makeItem("trim_1", "other.obj", {}, "other.obj")); // resolves through TRIM_1
    storage->append(makeItem("NO_PATH", "no path")); // resolves to the storage folder itself
    storage->append(makeItem("FOLDER", "folder.obj", {}, "folder.obj"));
    storage->append(makeItem("PIPE", "pipe.obj", {}, "pipe.obj"));

    const std::vector<LibraryAPIItem> before = storage->GetSearchList(QString(), {});
    for (const LibraryAPIItem& item : before)
        QCOMPARE(item.fileSize, 0u);

    storage->setFileSizeForAllItems();
    QStringList sizes;
    for (const LibraryAPIItem& item : storage->GetSearchList(QString(), {}))
        sizes << item.itemID + "=" + QString::number(item.fileSize);
    QCOMPARE(sizes,
             (QStringList {"TRIM_1=1234", "EMPTY=0", "MISSING=0", "trim_1=1234", "NO_PATH=0", "FOLDER=0", "PIPE=0"}));

    QCOMPARE(storage->getFileSize(SAMPLE_STORAGE_DIRECTORY + "other.obj"), 7u);
    QCOMPARE(storage->getFileSize(SAMPLE_STORAGE_DIRECTORY + "missing.obj"), 0u);
    QCOMPARE(storage->getFileSize(QString()), 0u);

    QFile huge(SAMPLE_STORAGE_DIRECTORY + "huge.bin");
    QVERIFY(huge.open(QIODevice::WriteOnly));
    if (!huge.resize((qint64(1) << 32) + 5))
        QSKIP("this file system cannot hold a sparse file of more than 4 GiB");
    QCOMPARE(storage->getFileSize(huge.fileName()), 5u); // sizes are 32 bits wide
}

ZEV_TEST_MAIN(APIStorageTest)
#include "tst_apistorage.moc"
