// The classification vocabulary as searches see it: values select items by substring,
// with regard to case.

#include "sample/APIStorage.h"
#include "sample/SampleConstants.h"
#include "sample/SampleVocabulary.h"
#include "tests/support/TestItem.h"
#include "tests/support/TestMain.h"

using ZEVAPISample::APIStorage;
using ZEVAPISample::LibraryAPIItem;

// Every test stores one item per vocabulary constant and names the item after its value, so the
// names a search returns tell directly which values matched. The search goes through the
// process-wide storage with a single key and value as the filter. Results are compared as ordered
// lists, so expected names must stand in the order in which the items were stored. The storage is
// destroyed after each data row, because items left over would turn up again in the next search.
class SampleVocabularyTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void productTypeSubstrings_data();
    void productTypeSubstrings();
    void brandSubstrings_data();
    void brandSubstrings();
    void divisionValueIsComparedNotTheKey();

private:
    // One item per value, named after it, classified under key.
    static void appendOneItemPerValue(const QString& key, const QStringList& values);
    static QStringList namesFound(const QString& key, const QString& value);
};

// Each row stores the full set again, so without this the second row would find every name twice.
void SampleVocabularyTest::cleanup()
{
    APIStorage::destroy();
}

// The value serves as the item's identity, its name and its metadata under key. The items end up
// in the storage that namesFound searches.
void SampleVocabularyTest::appendOneItemPerValue(const QString& key, const QStringList& values)
{
    for (const QString& value : values)
        TestItem(value).name(value).meta(key, value).store();
}

// The search text is empty, so the key and value pair alone decides which items are returned.
QStringList SampleVocabularyTest::namesFound(const QString& key, const QString& value)
{
    QStringList names;
    for (const LibraryAPIItem& item : APIStorage::getInstance()->GetSearchList(QString(), {{key, value}}))
        names << item.itemName;
    return names;
}

// The order here is the order of storing and therefore that of every expected list. PT_ALL is left
// out, as it is used for searching and not as the type of an item.
static QStringList productTypes()
{
    return {PT_BERMUDA,
            PT_BLAZER,
            PT_BLOUSE,
            PT_BOXER,
            PT_BOXER_SHORT,
            PT_CAMISOLES,
            PT_CAPRIS,
            PT_CAPS,
            PT_CARGO,
            PT_CIRCULAR_KNIT_DRESS,
            PT_CIRCULAR_KNIT_TOP,
            PT_DENIMS,
            PT_DRESSES,
            PT_FULL_SLEEVE_SHIRTS,
            PT_FLAT_KNIT_DRESS,
            PT_FLAT_KNIT_TOP,
            PT_HALF_SLEEVE_SHIRTS,
            PT_JACKETS,
            PT_JEANS,
            PT_JODHPURI,
            PT_JOGGERS,
            PT_JUMPSUITS,
            PT_KNIT_BOTTOM,
            PT_KURTA,
            PT_LEGGINS,
            PT_NEHRU_JACKET,
            PT_PANTS,
            PT_PLEATED_TROUSERS,
            PT_PYJAMA,
            PT_SHIRT,
            PT_SHORTS,
            PT_SKIRT,
            PT_SUITS,
            PT_SWEATER,
            PT_SWEAT_SHIRT,
            PT_SUIT_2T,
            PT_3PC_SUIT_2T,
            PT_TANK_TOP,
            PT_TANK,
            PT_TRACK_PANT,
            PT_TROUSERS,
            PT_T_SHIRTS_CREW_NECK,
            PT_T_SHIRTS_POLO,
            PT_T_SHIRTS_V_NECK,
            PT_T_SHIRTS_WITH_POCKET,
            PT_T_SHIRTS_WITH_SHORT,
            PT_T_SHIRTS_WITH_JOGGER,
            PT_TUNICS,
            PT_VM_MY_FIT_SHIRTS,
            PT_WAIST_COAT,
            PT_BODY_SUIT,
            PT_ROMPER,
            PT_FABRIC_MATTE,
            PT_FABRIC_SHINY,
            PT_FABRIC_SILK_SATIN,
            PT_FABRIC_VELVET};
}

void SampleVocabularyTest::productTypeSubstrings_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    // An item matches when its value contains the searched text, capitals included. "T-Shirts
    // Polo" contains "Shirt" and is found; PT_SWEAT_SHIRT is not expected, so its text must not
    // contain "Shirt" in that spelling.
    QTest::newRow("Shirt") << PT_SHIRT
                           << QStringList {"Full Sleeve Shirts",   "Half Sleeve Shirts",  "Shirt",
                                           "T-Shirts Crew Neck",   "T-Shirts Polo",       "T-Shirts V Neck",
                                           "T-Shirts with Pocket", "T-Shirts with Short", "T-Shirts with Jogger",
                                           "VW My Fit Shirts"};
    // Containment works one way: "Suit 2T" does not contain "Suits" and stays out, although the
    // two share their first four letters.
    QTest::newRow("Suits") << PT_SUITS << QStringList {"Suits"};
    QTest::newRow("Suit 2T") << PT_SUIT_2T << QStringList {"Suit 2T", "3Pc Suit 2T"};
    // "Tank Top" comes first because it is stored first; a closer match is not moved ahead.
    QTest::newRow("Tank") << PT_TANK << QStringList {"Tank Top", "Tank"};
    QTest::newRow("Boxer") << PT_BOXER << QStringList {"Boxer", "Boxer Short"};
    QTest::newRow("Trousers") << PT_TROUSERS << QStringList {"Pleated Trousers", "Trousers"};
    QTest::newRow("Fabric Silk/Satin") << PT_FABRIC_SILK_SATIN << QStringList {"Fabric Silk/Satin"};
    // PT_ALL has to select every product type, so the whole list is expected back in its stored
    // order.
    QTest::newRow("All") << PT_ALL << productTypes();
}

// All types are stored for each row, so a match that is too wide shows up as a surplus name.
void SampleVocabularyTest::productTypeSubstrings()
{
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    appendOneItemPerValue(META_DATA_KEY_3_PRODUCT_TYPE, productTypes());
    QCOMPARE(namesFound(META_DATA_KEY_3_PRODUCT_TYPE, value), expected);
}

void SampleVocabularyTest::brandSubstrings_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ZEV Mens") << BR_ZEV_MENS << QStringList {"ZEV Mens"};
    // The expected names are written out as literals, so a changed text behind a constant fails
    // here even if the search still works.
    QTest::newRow("NQ Movie under its odd name") << BR_NQ_MOVIEW << QStringList {"NQ Movie"};
    QTest::newRow("online fitting as spelt") << BR_ONLINE << QStringList {"Onlien Fitting"};
    // A plain piece of text that is no constant also works as a filter, and it finds both brands
    // that contain it.
    QTest::newRow("Overseas in any brand") << "Overseas" << QStringList {"Overseas CASUALS", "Overseas 3D"};
}

void SampleVocabularyTest::brandSubstrings()
{
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    // The order of this list matters for the row that finds two brands: "Overseas CASUALS" is
    // stored before "Overseas 3D".
    appendOneItemPerValue(META_DATA_KEY_2_BRAND,
                          {BR_ZEV_BASIC, BR_ZEV_LUXURY, BR_ZEV_MENS, BR_ZEV_WOMENS, BR_ZEV_KIDS_BOYS, BR_ZEV_KIDS_GIRLS,
                           BR_ZEV_SPORTS, BR_NQ_GAME, BR_NQ_ANIMATION, BR_NQ_TV_SHOW, BR_NQ_MOVIEW, BR_NQ_CG_STUDIO,
                           BR_WARDEX_WEB, BR_WARDEX_MOBILE, BR_ONLINE, BR_Z_MIRROR, BR_OVERSEAS_CASUALS,
                           BR_OVERSEAS_3D});
    QCOMPARE(namesFound(META_DATA_KEY_2_BRAND, value), expected);
}

// One division has the same text as the key it is filed under, which makes it possible to tell
// whether a search looks at values or at keys.
void SampleVocabularyTest::divisionValueIsComparedNotTheKey()
{
    // States the premise: if the two texts ever differ, the checks below no longer separate the
    // two cases.
    QCOMPARE(SD_ZEV, META_DATA_KEY_1_SERVICE_DIVISION);
    appendOneItemPerValue(META_DATA_KEY_1_SERVICE_DIVISION, {SD_ZEV, SD_NQ, SD_VYX, SD_FITTING, SD_OVERSEAS});
    // This item has a brand and no division, so a search by division must pass over it.
    appendOneItemPerValue(META_DATA_KEY_2_BRAND, {BR_ZEV_BASIC});
    // All five division items carry this text as their key. A search that looked at keys would
    // return all of them; comparing values leaves one.
    QCOMPARE(namesFound(META_DATA_KEY_1_SERVICE_DIVISION, SD_ZEV), QStringList {"ZEV Service Division"});
    // Four of the five values contain "Service Division". The SD_VYX item is missing from the
    // result although its key contains the text, which again shows that the value decides.
    QCOMPARE(namesFound(META_DATA_KEY_1_SERVICE_DIVISION, "Service Division"),
             (QStringList {"ZEV Service Division", "NQ Service Division", "Fitting Service Division",
                           "Overseas Service Division"}));
}

ZEV_TEST_MAIN(SampleVocabularyTest)
#include "tst_samplevocabulary.moc"
