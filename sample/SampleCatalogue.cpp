// The sample catalogue: the items the start-up generation stores.

#include "sample/APIStorage.h"

#include "sample/FabricList.h"
#include "sample/SampleConstants.h"
#include "sample/SampleVocabulary.h"

#include <QStringList>

namespace ZEVAPISample {

namespace {

// The classification of one catalogue item; an empty text leaves its key out.
struct Classification
{
    // The braced lists passed to classificationMetaData() fill these members by position, so a
    // member that is moved or added in between shifts every value after it without a compile
    // error, as all of them are QString.
    QString dataType;
    QString serviceDivision;
    QString brand;
    QString productType;
    QString season;
};

// isEmpty() holds for a null QString as well as for an empty one, so a caller may pass QString()
// for a classification that does not apply. The key is then absent from the map, not present with
// an empty value.
void insertIfSet(QMap<QString, QVariant>& metaData, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        metaData.insert(key, QVariant(value));
}

// Builds the map one key at a time, so an avatar, which has no product type, ends up with four
// keys instead of five. The order of the calls does not matter, because QMap sorts by key.
QMap<QString, QVariant> classificationMetaData(const Classification& classification)
{
    QMap<QString, QVariant> metaData;
    insertIfSet(metaData, META_DATA_KEY_0_DATA_TYPE, classification.dataType);
    insertIfSet(metaData, META_DATA_KEY_1_SERVICE_DIVISION, classification.serviceDivision);
    insertIfSet(metaData, META_DATA_KEY_2_BRAND, classification.brand);
    insertIfSet(metaData, META_DATA_KEY_3_PRODUCT_TYPE, classification.productType);
    insertIfSet(metaData, META_DATA_KEY_4_SEASON_CREATED, classification.season);
    return metaData;
}

// Data type, "size" and "use": the classification of trims and of the user's model.
QMap<QString, QVariant> sizeAndUseMetaData(const QString& dataType, const QString& size, const QString& use)
{
    // Unlike classificationMetaData(), this inserts every value, even an empty one. "size" and
    // "use" are not among the five keys SearchIndex holds in its tables; only the data type is.
    QMap<QString, QVariant> metaData;
    metaData.insert(META_DATA_KEY_0_DATA_TYPE, QVariant(dataType));
    metaData.insert(QStringLiteral("size"), QVariant(size));
    metaData.insert(QStringLiteral("use"), QVariant(use));
    return metaData;
}

} // namespace

// The one way the generators below add an item. Paths are stored as given: nothing here makes them
// absolute or checks that the files exist. The storage supplies the record, and this function sets
// no date of its own.
static void appendItem(APIStorage& storage, const QString& id, const QString& name, const QString& filePath,
                       const QString& iconPath, const QString& previewPath, const QMap<QString, QVariant>& metaData)
{
    LibraryAPIItem* item = storage.newLibraryAPIItemWithRandomizedDate();
    item->itemID = id;
    item->itemName = name;
    // Filled in before append(), because SearchIndex::append() turns the metadata into codes at
    // the moment it is called; a later change to the map would not reach those codes.
    item->metaData = metaData;
    item->sampleItem.filePath = filePath;
    item->sampleItem.iconThumbnailPath = iconPath;
    item->sampleItem.previewThumbnailPath = previewPath;
    storage.append(item);
}

// Turns the linked chain of materials into fabric items, taking only the entries whose flag is 1.
// These items carry no division, brand, product type or season, so a non-empty filter text on one
// of those keys does not match them.
void APIStorage::generateAPIItemListForTandro()
{
    if (!materials || materials->count <= 0)
        return;
    // count may claim more entries than the chain holds: the chain's end stops the scan too.
    int visited = 0;
    // visited counts the entries passed over as well, so count limits the entries looked at and
    // not the items added: with count 3 and the flags 1, 0, 1, the scan stops after three entries
    // and adds two items.
    for (const zfab* entry = materials->head; entry && visited < materials->count; entry = entry->next, ++visited) {
        if (entry->flag != 1)
            continue;
        // The directory already ends in a slash. Number "A12" with extension "zfab" gives the
        // storage folder followed by "A12.zfab", and this full path serves as the ID, the file
        // path and both thumbnail paths.
        const QString id = SAMPLE_STORAGE_DIRECTORY + entry->number + QLatin1Char('.') + entry->extension;
        QMap<QString, QVariant> metaData;
        metaData.insert(META_DATA_KEY_0_DATA_TYPE, QVariant(ITEM_ID_FABRIC));
        metaData.insert(QStringLiteral("Owner"), QVariant(QStringLiteral("Tandro")));
        metaData.insert(QStringLiteral("Item No."), QVariant(entry->number));
        // The displayed name is built from the entry's name, while the file on disk is found by
        // its number, so the two can differ.
        appendItem(*this, id, entry->name + QLatin1Char('.') + entry->extension, id, id, id, metaData);
    }
}

// Derives the file and thumbnail names from the ID: "ZEV_MENS_1101" gives "ZEV_MENS_1101.dxf" and
// "ZEV_MENS_1101_thumb.png". Both are bare file names, without the storage folder in front.
void APIStorage::generateAPIItemListForPatterns()
{
    struct Pattern
    {
        QString id;
        QString serviceDivision;
        QString brand;
        QString productType;
        QString season;
    };
    // Each row is filled by position in the order of the members above: ID, division, brand,
    // product type, season.
    const Pattern patterns[] = {
        {QStringLiteral("ZEV_MENS_1101"), SD_ZEV, BR_ZEV_MENS, PT_FULL_SLEEVE_SHIRTS, SEASON_SPRING_SUMMER_20},
        {QStringLiteral("ZEV_WOMENS_1102"), SD_VYX, BR_WARDEX_WEB, PT_JACKETS, SEASON_AUTUMN_WINTER_19},
        {QStringLiteral("Pattern #3"), SD_OVERSEAS, BR_OVERSEAS_CASUALS, PT_CARGO, SEASON_AUTUMN_WINTER_20},
        {QStringLiteral("Pattern #4"), SD_FITTING, BR_Z_MIRROR, PT_DENIMS, SEASON_AUTUMN_WINTER_20},
    };
    for (const Pattern& pattern : patterns) {
        const QString name = pattern.id + QStringLiteral(".dxf");
        const QString thumbnail = pattern.id + QStringLiteral("_thumb.png");
        appendItem(*this, pattern.id, name, name, thumbnail, thumbnail,
                   classificationMetaData(
                       {ITEM_ID_PATTERN, pattern.serviceDivision, pattern.brand, pattern.productType, pattern.season}));
    }
}

// Trims are described by size and use instead of the classification keys, so they have no
// division, brand, product type or season. In each row the use text equals the extension of the
// file name.
void APIStorage::generateAPIItemListForTrims()
{
    struct Trim
    {
        QString id;
        QString name;
        QString thumbnail;
        QString size;
        QString use;
    };
    // The .trm rows have no thumbnail: their null QString reaches both thumbnail paths unchanged.
    // Only the two .obj rows name an image.
    const Trim trims[] = {
        {QStringLiteral("TRIM_1"), QStringLiteral("Trim1.obj"), QStringLiteral("Trim1_thumb.png"), QStringLiteral("M"),
         QStringLiteral("obj")},
        {QStringLiteral("TRIM_2"), QStringLiteral("Trim2.obj"), QStringLiteral("Trim2_thumb.png"), QStringLiteral("S"),
         QStringLiteral("obj")},
        {QStringLiteral("TRIM_3"), QStringLiteral("D-Ring.trm"), QString(), QStringLiteral("L"), QStringLiteral("trm")},
        {QStringLiteral("TRIM_4"), QStringLiteral("D-Ring_Small.trm"), QString(), QStringLiteral("XS"),
         QStringLiteral("trm")},
        {QStringLiteral("TRIM_5"), QStringLiteral("O-Ring.trm"), QString(), QStringLiteral("M"), QStringLiteral("trm")},
        {QStringLiteral("TRIM_6"), QStringLiteral("Slider.trm"), QString(), QStringLiteral("M"), QStringLiteral("trm")},
    };
    for (const Trim& trim : trims)
        appendItem(*this, trim.id, trim.name, trim.name, trim.thumbnail, trim.thumbnail,
                   sizeAndUseMetaData(ITEM_ID_TRIM, trim.size, trim.use));
}

// The IDs here are short names, unlike the full paths that generateAPIItemListForTandro() uses as
// IDs, though both give their items the fabric data type.
void APIStorage::generateAPIItemListForFabrics()
{
    struct Fabric
    {
        QString id;
        QString name;
        QString serviceDivision;
        QString brand;
        QString productType;
        QString season;
    };
    const Fabric fabrics[] = {
        {QStringLiteral("FABRIC_1"), QStringLiteral("fabric1.jpg"), SD_NQ, BR_NQ_MOVIEW, PT_FABRIC_SILK_SATIN,
         SEASON_SPRING_SUMMER_20},
        {QStringLiteral("FABRIC_2"), QStringLiteral("fabric2.jpg"), SD_FITTING, BR_ONLINE, PT_FABRIC_SILK_SATIN,
         SEASON_REGULAR_SEASON_CORE},
        {QStringLiteral("FABRIC_3"), QStringLiteral("fabric3.png"), SD_NQ, BR_NQ_GAME, PT_FABRIC_MATTE,
         SEASON_AUTUMN_WINTER_19},
        {QStringLiteral("Cotton_14_Wale_Corduroy"), QStringLiteral("Cotton_14_Wale_Corduroy.zfab"), SD_ZEV,
         BR_ZEV_LUXURY, PT_FABRIC_MATTE, SEASON_SPRING_SUMMER_20},
        {QStringLiteral("Cotton_Gabardine"), QStringLiteral("Cotton_Gabardine.zfab"), SD_ZEV, BR_ZEV_LUXURY,
         PT_FABRIC_MATTE, SEASON_SPRING_SUMMER_20},
    };
    for (const Fabric& fabric : fabrics) {
        // "fabric1.jpg" becomes the storage folder followed by "fabric/fabric1.jpg". The fabric's
        // own file is also given as icon and preview, for the .zfab rows as well as for the
        // images.
        const QString path = SAMPLE_STORAGE_DIRECTORY + QStringLiteral("fabric/") + fabric.name;
        appendItem(*this, fabric.id, fabric.name, path, path, path,
                   classificationMetaData(
                       {ITEM_ID_FABRIC, fabric.serviceDivision, fabric.brand, fabric.productType, fabric.season}));
    }
}

// Adds a single project under a fixed absolute path that does not depend on
// SAMPLE_STORAGE_DIRECTORY. The same path is given for both thumbnails.
void APIStorage::generateAPIItemListForProjectFiles()
{
    const QString path = QStringLiteral("C:/sample_assets/project/sample_zprj.zprj");
    appendItem(*this, QStringLiteral("sample_zprj"), QStringLiteral("sample_zprj.zprj"), path, path, path,
               classificationMetaData({ITEM_ID_PROJECT, SD_ZEV, BR_ZEV_LUXURY, PT_DRESSES, SEASON_SPRING_SUMMER_20}));
}

void APIStorage::generateAPIItemListForAvatars()
{
    const QStringList avatars = {QStringLiteral("FV1_Lumen"), QStringLiteral("FV1_Oriel")};
    for (const QString& id : avatars) {
        const QString name = id + QStringLiteral(".avt");
        const QString thumbnail = id + QStringLiteral(".jpg");
        // The QString() holds the place of the product type. Without it the season would land in
        // that member and be stored under the wrong key; with it, insertIfSet() leaves the key
        // out.
        appendItem(*this, id, name, name, thumbnail, thumbnail,
                   classificationMetaData({ITEM_ID_AVATAR, SD_ZEV, BR_ZEV_LUXURY, QString(), SEASON_SPRING_SUMMER_20}));
    }
}

void APIStorage::generateAPIItemListForGarments()
{
    // One text serves as both the item's name and its file path, so the path is a bare file name.
    const QString path = QStringLiteral("sample_garment.zpac");
    appendItem(*this, QStringLiteral("sample_garment"), path, path, QStringLiteral("sample_garment.png"), path,
               classificationMetaData({ITEM_ID_GARMENT, SD_NQ, BR_NQ_MOVIEW, PT_DRESSES, SEASON_SPRING_SUMMER_20}));
}

// The .sst file name is used four times, as name, file path, icon and preview, since these items
// have no separate image. The product type is left out, as for avatars.
void APIStorage::generateAPIItemListForTopstitches()
{
    const QStringList topstitches
        = {QStringLiteral("ISO_101_Single_Thread_Chainstitch"), QStringLiteral("ISO_103_Single_Thread_Bindstitch")};
    for (const QString& id : topstitches) {
        const QString name = id + QStringLiteral(".sst");
        appendItem(
            *this, id, name, name, name, name,
            classificationMetaData({ITEM_ID_TOPSTITCH, SD_NQ, BR_NQ_MOVIEW, QString(), SEASON_SPRING_SUMMER_20}));
    }
}

void APIStorage::generateAPIItemListForButtonHeads()
{
    // The ID is the file name without its extension; the .btn name made from it fills the name and
    // all three paths.
    const QString id = QStringLiteral("1_Sew-through_Button_03_Parallel");
    const QString name = id + QStringLiteral(".btn");
    appendItem(*this, id, name, name, name, name,
               classificationMetaData({ITEM_ID_BUTTONHEAD, SD_ZEV, BR_ZEV_BASIC, QString(), SEASON_SPRING_SUMMER_20}));
}

void APIStorage::generateAPIItemListForButtonHoles()
{
    const QString id = QStringLiteral("Buttonhole_1_Eyelet_Taper_Bartacking");
    const QString name = id + QStringLiteral(".bth");
    appendItem(*this, id, name, name, name, name,
               classificationMetaData({ITEM_ID_BUTTONHOLE, SD_ZEV, BR_ZEV_BASIC, QString(), SEASON_SPRING_SUMMER_20}));
}

// Zipper parts: the file is named after the ID, and the file stands in for both thumbnails,
// whose paths are set to the empty text (not left at the record's null default).
static void appendZipperPart(APIStorage& storage, const QString& id, const QString& extension, const QString& dataType)
{
    // extension must bring its own dot: "Slider_01" and ".zsd" give "Slider_01.zsd".
    const QString name = id + extension;
    appendItem(storage, id, name, name, QStringLiteral(""), QStringLiteral(""),
               classificationMetaData({dataType, SD_ZEV, BR_ZEV_BASIC, QString(), SEASON_SPRING_SUMMER_20}));
}

// Adds 80 pullers, "Puller_01" to "Puller_80", in ascending order.
void APIStorage::generateAPIItemListForZipperPulers()
{
    // QString::number() does not pad, so the numbers below 10 get their leading zero from the
    // prefix. Two loops keep every number two digits wide.
    for (int number = 1; number <= 9; ++number)
        appendZipperPart(*this, QStringLiteral("Puller_0") + QString::number(number), QStringLiteral(".zpl"),
                         ITEM_ID_ZIPPER_PULLER);
    for (int number = 10; number <= 80; ++number)
        appendZipperPart(*this, QStringLiteral("Puller_") + QString::number(number), QStringLiteral(".zpl"),
                         ITEM_ID_ZIPPER_PULLER);
}

void APIStorage::generateAPIItemListForZipperSliders()
{
    // The prefix holds the leading zero, which suits the numbers 1 to 9 only; a tenth slider would
    // come out as "Slider_010".
    for (int number = 1; number <= 9; ++number)
        appendZipperPart(*this, QStringLiteral("Slider_0") + QString::number(number), QStringLiteral(".zsd"),
                         ITEM_ID_ZIPPER_SLIDER);
}

void APIStorage::generateAPIItemListForZipperTopStoppers()
{
    appendZipperPart(*this, QStringLiteral("StopperTop_01"), QStringLiteral(".zsp"), ITEM_ID_ZIPPER_TOP_STOPPER);
}

void APIStorage::generateAPIItemListForZipperBottomStoppers()
{
    // The open and closed stoppers share one data type, so a search on the type finds both; only
    // the ID and the names made from it tell them apart.
    appendZipperPart(*this, QStringLiteral("Open_StopperBottom_01"), QStringLiteral(".zsp"),
                     ITEM_ID_ZIPPER_BOTTOM_STOPPER);
    appendZipperPart(*this, QStringLiteral("Closed_StopperBottom_01"), QStringLiteral(".zsp"),
                     ITEM_ID_ZIPPER_BOTTOM_STOPPER);
}

// The displayed name "Torso.obj" is independent of the model's file name. The model's texture
// image serves as icon and preview.
void APIStorage::generateAPIItemListForMyModel()
{
    const QString texture = QStringLiteral("C:/sample_assets/test_dir/texture0.png");
    appendItem(*this, QStringLiteral("myModel1"), QStringLiteral("Torso.obj"),
               QStringLiteral("C:/sample_assets/test_dir/r_000_09t.obj"), texture, texture,
               sizeAndUseMetaData(ITEM_ID_MY_MODEL, QStringLiteral("M"), QStringLiteral("obj")));
}

} // namespace ZEVAPISample
