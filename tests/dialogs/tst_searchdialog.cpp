// The search criteria dialog: its modes, its criteria lists, the search it runs, and
// the plug-in's search operation that runs it modally for the host.

#include "dialogs/APISearchDialogSample.h"
#include "host/driver/ModalDialogAnswerer.h"
#include "plugin/LibraryWindowImplPlugin.h"
#include "sample/APIStorage.h"
#include "tests/support/ItemListIds.h"
#include "tests/support/RecordingTranslator.h"
#include "tests/support/SlotTable.h"
#include "tests/support/TestItem.h"
#include "tests/support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using ZEVAPI::LibraryWindowImplPlugin;
using ZEVAPISample::APISearchDialogSample;
using ZEVAPISample::APIStorage;
using ZEVHost::ModalDialogAnswerer;

namespace {

// The dialog that the plug-in opens is frameless too, as pluginOkWithNoMatch() checks.
const Qt::WindowFlags pluginFlags = Qt::Dialog | Qt::FramelessWindowHint;

// Filled by position in the test data, so the order of the fields matters: division, brand,
// product type, season. A field left empty means that the item gets no such entry.
struct Classification
{
    QString division;
    QString brand;
    QString productType;
    QString season;
};

// An item of the data type, with the classification entries that are not empty.
void store(const QString& id, const QString& name, const QString& dataType, const Classification& classes = {})
{
    TestItem item(id);
    item.name(name).meta(QStringLiteral("Data Type"), dataType);
    const QList<QPair<QString, QString>> entries = {{QStringLiteral("ZEV Service Division"), classes.division},
                                                    {QStringLiteral("Brand"), classes.brand},
                                                    {QStringLiteral("Product Type"), classes.productType},
                                                    {QStringLiteral("Season Created"), classes.season}};
    // An empty field leaves the key out of the item instead of storing an empty value, so items
    // stored with the default argument carry nothing but their data type.
    for (const auto& entry : entries) {
        if (!entry.second.isEmpty())
            item.meta(entry.first, entry.second);
    }
    item.store();
}

// The first 13 types each have a mode that restricts the search to them; MY_MODEL1234 has a title
// of its own but no restriction. The order is also the order in which an unrestricted search is
// expected to list the items.
const QStringList itemTypes = {"PATTERN",
                               "TRIM",
                               "FABRIC",
                               "PROJECT",
                               "AVATAR",
                               "GARMENT",
                               "TOPSTITCH",
                               "BUTTONHEAD",
                               "BUTTONHOLE",
                               "ZIPPER_PULLER",
                               "ZIPPER_SLIDER",
                               "ZIPPER_TOP_STOPPER",
                               "ZIPPER_BOTTOM_STOPPER",
                               "MY_MODEL1234"};

// One item of every item type, with the IDs "<type>_1".
QStringList storeOneItemPerType()
{
    // The IDs are returned in storing order, so modeTable() can compare them directly with an
    // unrestricted result. The first item is "PATTERN_1", named "Sample PATTERN"; the shared word
    // "Sample" lets a name search match the whole set.
    QStringList ids;
    for (const QString& type : itemTypes) {
        store(type + QStringLiteral("_1"), QStringLiteral("Sample ") + type, type);
        ids << type + QStringLiteral("_1");
    }
    return ids;
}

// Includes the leading "All" and keeps the row order, so comparing with a list checks order and
// duplicates as well.
QStringList entriesOf(const QComboBox* comboBox)
{
    QStringList entries;
    for (int row = 0; row < comboBox->count(); ++row)
        entries << comboBox->itemText(row);
    return entries;
}

// Selects an entry as a user would, by its exact text: "Tank" must not pick "Tank Top". Changing
// the index emits the combo box's signals, which is how the brand list comes to follow the
// division. A missing text records a failure and returns from this helper, while the calling test
// carries on.
void choose(QComboBox* comboBox, const QString& text)
{
    const int row = comboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(row >= 0, qPrintable(text));
    comboBox->setCurrentIndex(row);
}

const QStringList allDivisions = {"All",          "ZEV Service Division",     "NQ Service Division",
                                  "VYX Platform", "Fitting Service Division", "Overseas Service Division"};

// One "All", then the brands of the five divisions in the order of allDivisions: 7 + 5 + 2 + 2 + 2
// = 18 brands, 19 entries. A change to a division's brands has to be made here and in
// brandsFollowTheDivision_data().
const QStringList allBrands = {"All",          "ZEV Basic",        "ZEV Luxury",     "ZEV Mens",
                               "ZEV Womens",   "ZEV Kids Boys",    "ZEV Kids Girls", "ZEV Sports",
                               "NQ Game",      "NQ Animation",     "NQ TV Show",     "NQ Movie",
                               "NQ CG Studio", "WARDEX Web",       "WARDEX Mobile",  "Onlien Fitting",
                               "Z Mirror",     "Overseas CASUALS", "Overseas 3D"};

// Compared entry by entry in the dialog's order, which is not strictly alphabetical, so do not
// sort it. It holds "All" and 52 product types, the 53 entries that modeTable() counts.
const QStringList offeredProductTypes = {
    "All",
    "Bermuda",
    "Blazer",
    "Blouse",
    "Boxer",
    "Boxer Short",
    "Camisoles",
    "Capris",
    "Caps",
    "Cargo",
    "Circular Knit Dress",
    "Circular Knit Top",
    "Denims",
    "Dresses",
    "Full Sleeve Shirts",
    "Flat Knit Dress",
    "Flat Knit Top",
    "Half Sleeve Shirts",
    "Jackets",
    "Jeans",
    "Jodhpuri",
    "Joggers",
    "Jumpsuits",
    "Knit Bottom",
    "Kurta",
    "Leggings",
    "Nehru Jacket",
    "Pants",
    "Pleated Trousers",
    "Pyjama",
    "Shirt",
    "Shorts",
    "Skirt",
    "Suits",
    "Sweater",
    "Sweatshirt",
    "Suit 2T",
    "3Pc Suit 2T",
    "Tank Top",
    "Tank",
    "Track Pant",
    "Trousers",
    "T-Shirts Crew Neck",
    "T-Shirts Polo",
    "T-Shirts V Neck",
    "T-Shirts with Pocket",
    "T-Shirts with Short",
    "T-Shirts with Jogger",
    "Tunics",
    "VW My Fit Shirts",
    "Waist Coat",
    "Body Suit",
    "Romper",
};

// "Regular/Season Core" is a single entry; the slash does not separate two seasons.
const QStringList allSeasons = {
    "All", "institutional", "PEM-Core", "Regular/Season Core", "AutumnWinter 19", "SpringSummer 20", "AutumnWinter 20"};

} // namespace

// The tests up to criteriaNarrowTheSearch() build the dialog themselves and read its widgets
// directly. The plugin tests go through LibraryWindowImplPlugin, whose search blocks in a modal
// dialog, so they prepare a ModalDialogAnswerer before the call. Both kinds search the items in
// the shared APIStorage, which init() and cleanup() reset around each test row.
class SearchDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formAndMetaObject();
    void modeTable_data();
    void modeTable();
    void constructedModeKeepsTheTitle();
    void modeChangeResetsTheCriteria();
    void comboContents();
    void brandsFollowTheDivision_data();
    void brandsFollowTheDivision();
    void criteriaNarrowTheSearch_data();
    void criteriaNarrowTheSearch();

    void pluginResultEqualsTheListing();
    void pluginOkWithNoMatch();
    void pluginRejected_data();
    void pluginRejected();
};

// Runs before each row. The tests compare complete result lists, so items left over from an
// earlier row would break them; destroying the storage first makes getInstance() begin anew.
void SearchDialogTest::init()
{
    APIStorage::destroy();
    APIStorage::getInstance();
}

// QTRY_VERIFY keeps processing events while it waits, which gives dialogs with a pending deletion
// the chance to go away. A window that stays open fails the test that left it behind, before it
// can disturb the next one.
void SearchDialogTest::cleanup()
{
    APIStorage::destroy();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void SearchDialogTest::formAndMetaObject()
{
    // Installed just for the constructor, so that the recorded list holds the texts the form looks
    // up while it is built and nothing from the checks below.
    RecordingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    translator.seen.clear(); // installing asks for the layout direction
    APISearchDialogSample dialog(nullptr, pluginFlags, ZEVAPISample::SEARCH_MODE_NONE);
    QCoreApplication::removeTranslator(&translator);

    // The entries read "context|source text", in the order of the lookups. "Search Criteria" comes
    // twice because the window title and the title label share it. The context is the form's name,
    // not the class name, so renaming the form would detach existing translations.
    QCOMPARE(translator.seen,
             QStringList({"DialogSearch|Search Criteria", "DialogSearch|Search Criteria", "DialogSearch|Name",
                          "DialogSearch|ZEV Service Division", "DialogSearch|Brand", "DialogSearch|Product Type",
                          "DialogSearch|Season Created", "DialogSearch|OK", "DialogSearch|Cancel"}));
    QCOMPARE(dialog.objectName(), QStringLiteral("DialogSearch"));
    QCOMPARE(dialog.size(), QSize(285, 227));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Search Criteria"));
    QCOMPARE(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(dialog.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    for (const char* name : {"cbServiceDivision", "cbBrand", "cbProductType", "cbSeasonCreated"}) {
        auto* comboBox = dialog.findChild<QComboBox*>(QLatin1String(name));
        // The null check comes first, so a renamed or missing combo box fails with its name
        // instead of crashing on parent().
        QVERIFY2(comboBox && comboBox->parent() == dialog.findChild<QFrame*>(QStringLiteral("frame")), name);
        QCOMPARE(comboBox->minimumWidth(), 120);
        QCOMPARE(comboBox->maximumWidth(), 120);
        QCOMPARE(comboBox->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
    for (const char* name : {"okButton", "cancelButton"}) {
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(button && button->parent() == &dialog, name);
        QCOMPARE(button->minimumSize(), QSize(73, 29));
        // 16777215 is Qt's largest widget size, which means no limit: the buttons may grow in
        // width, while the equal minimum and maximum fix their height at 29.
        QCOMPARE(button->maximumSize(), QSize(16777215, 29));
    }

    const QMetaObject* meta = dialog.metaObject();
    QCOMPARE(QByteArray(meta->className()), QByteArray("ZEVAPISample::APISearchDialogSample"));
    // The dialog inherits from the form class as well as from a widget class, so the form part can
    // lie at another address than the dialog itself. The static_cast makes that adjustment, and
    // qt_metacast has to arrive at the same pointer.
    QCOMPARE(dialog.qt_metacast("Ui::DialogSearch"), static_cast<void*>(static_cast<Ui::DialogSearch*>(&dialog)));
    // Pins the names, parameters and access of the slots, so a renamed or added slot shows up
    // here.
    QCOMPARE(slotTableOf(meta),
             QStringLiteral("OnAccept() protected slot\n"
                            "OnReject() protected slot\n"
                            "OnServiceDivisionComboBox(int) protected slot"));
}

// Lists how an item ID selects a mode: the title, whether product types are offered, and the type
// the search is held to. Product types are expected for patterns, projects and garments.
void SearchDialogTest::modeTable_data()
{
    QTest::addColumn<QByteArray>("itemID");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("productTypeOffered");
    // Items of the one type the mode restricts the search to; empty: every item.
    QTest::addColumn<QString>("onlyType");

    // The ID is a QByteArray and not a C string, so that a row can hold an embedded NUL.
    const auto row
        = [](const char* name, const QByteArray& id, const char* title, bool productType, const QString& onlyType) {
              QTest::addRow("%s", name) << id << QString::fromUtf8(title) << productType << onlyType;
          };
    row("pattern", "PATTERN", "Pattern Search Criteria", true, "PATTERN");
    row("trim", "TRIM", "TRIM Search Criteria", false, "TRIM");
    row("fabric", "FABRIC", "Fabric Search Criteria", false, "FABRIC");
    row("project", "PROJECT", "Project Search Criteria", true, "PROJECT");
    row("avatar", "AVATAR", "Avatar Search Criteria", false, "AVATAR");
    row("garment", "GARMENT", "Garment Search Criteria", true, "GARMENT");
    row("topstitch", "TOPSTITCH", "Topstitch Search Criteria", false, "TOPSTITCH");
    row("buttonhead", "BUTTONHEAD", "Buttonhead Search Criteria", false, "BUTTONHEAD");
    row("buttonhole", "BUTTONHOLE", "Buttonhole Search Criteria", false, "BUTTONHOLE");
    row("zipper puller", "ZIPPER_PULLER", "Zipper Puller Search Criteria", false, "ZIPPER_PULLER");
    row("zipper slider", "ZIPPER_SLIDER", "Zipper Slider Search Criteria", false, "ZIPPER_SLIDER");
    row("zipper top stopper", "ZIPPER_TOP_STOPPER", "Zipper Top Stopper Search Criteria", false, "ZIPPER_TOP_STOPPER");
    row("zipper bottom stopper", "ZIPPER_BOTTOM_STOPPER", "Zipper Bottom Stopper Search Criteria", false,
        "ZIPPER_BOTTOM_STOPPER");
    // This ID is known, since it sets a title, but it does not restrict the search, so the 14
    // stored items are expected.
    row("my model, not restricted", "MY_MODEL1234", "My Model", false, QString());
    row("my test1, not restricted", "MY_TEST1", "test1", false, QString());
    // IDs are matched with regard to case. "Pattern" counts as unknown, which leaves the
    // constructor's title in place and the search unrestricted.
    row("case differs", "Pattern", "Search Criteria", false, QString());
    row("lower case", "zipper_puller", "Search Criteria", false, QString());
    row("favourite ID", "BUTTON1", "Search Criteria", false, QString());
    row("empty ID", "", "Search Criteria", false, QString());
    // The length is given because the bytes after the NUL have to be kept: 7 for GARMENT, 1 for
    // the NUL and 4 for TRIM make 12. Without it the array would end at GARMENT and the row would
    // test nothing new.
    row("read up to the first NUL", QByteArray("GARMENT\0TRIM", 12), "Garment Search Criteria", true, "GARMENT");
}

void SearchDialogTest::modeTable()
{
    QFETCH(QByteArray, itemID);
    QFETCH(QString, title);
    QFETCH(bool, productTypeOffered);
    QFETCH(QString, onlyType);
    const QStringList everyItem = storeOneItemPerType();

    // Built without a mode, so the title and restriction checked below come from
    // SetSearchModeByItemId().
    APISearchDialogSample dialog(nullptr, pluginFlags, ZEVAPISample::SEARCH_MODE_NONE);
    dialog.SetSearchModeByItemId(itemID.toStdString());

    QCOMPARE(dialog.lblTitle->text(), title);
    // The dialog is not shown in this test, so isVisible() would be false for its widgets in any
    // mode. isHidden() reports whether a widget was hidden explicitly, which is what the mode
    // decides.
    QCOMPARE(!dialog.cbProductType->isHidden(), productTypeOffered);
    QCOMPARE(!dialog.lblProductType->isHidden(), productTypeOffered);
    QCOMPARE(dialog.cbProductType->count(), productTypeOffered ? 53 : 0);
    for (QWidget* shown : std::initializer_list<QWidget*> {
             dialog.lineEdit_ItemName, dialog.lblItemName, dialog.cbServiceDivision, dialog.lblServiceDivision,
             dialog.cbBrand, dialog.lblBrand, dialog.cbSeasonCreated, dialog.lblSeasonCreated})
        QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));
    // A type such as "TRIM" expects the single ID "TRIM_1"; an empty one expects the full list in
    // storing order.
    QCOMPARE(idsOf(dialog.GetSearchItemList()),
             onlyType.isEmpty() ? everyItem : QStringList {onlyType + QStringLiteral("_1")});
}

// A mode given to the constructor sets the restriction and the product types but leaves the
// general title. The title of a mode comes with SetSearchMode() or SetSearchModeByItemId(), so
// code that wants it has to call one of them.
void SearchDialogTest::constructedModeKeepsTheTitle()
{
    storeOneItemPerType();
    APISearchDialogSample dialog(nullptr, pluginFlags, ZEVAPISample::SEARCH_MODE_PROJECT);

    QCOMPARE(dialog.lblTitle->text(), QStringLiteral("Search Criteria"));
    QVERIFY(!dialog.cbProductType->isHidden());
    QCOMPARE(entriesOf(dialog.cbProductType), offeredProductTypes);
    QCOMPARE(idsOf(dialog.GetSearchItemList()), QStringList {"PROJECT_1"});
}

// Fills in the criteria in one mode and switches to another: the combo boxes go back to "All",
// while the typed name stays.
void SearchDialogTest::modeChangeResetsTheCriteria()
{
    storeOneItemPerType();
    APISearchDialogSample dialog(nullptr, pluginFlags, ZEVAPISample::SEARCH_MODE_NONE);
    dialog.SetSearchMode(ZEVAPISample::SEARCH_MODE_GARMENT);
    QTest::keyClicks(dialog.lineEdit_ItemName, QStringLiteral("sample"));
    // The division has to be chosen before the brand, since choosing it refills the brand list.
    choose(dialog.cbServiceDivision, QStringLiteral("NQ Service Division"));
    choose(dialog.cbBrand, QStringLiteral("NQ Game"));
    choose(dialog.cbProductType, QStringLiteral("Jeans"));
    choose(dialog.cbSeasonCreated, QStringLiteral("PEM-Core"));

    // Trim mode offers no product types, so the list filled for garments has to be emptied as well
    // as hidden.
    dialog.SetSearchMode(ZEVAPISample::SEARCH_MODE_TRIM);
    QCOMPARE(dialog.lblTitle->text(), QStringLiteral("TRIM Search Criteria"));
    QCOMPARE(dialog.lineEdit_ItemName->text(), QStringLiteral("sample"));
    QCOMPARE(dialog.cbServiceDivision->currentText(), QStringLiteral("All"));
    QCOMPARE(entriesOf(dialog.cbBrand), allBrands);
    QCOMPARE(dialog.cbBrand->currentText(), QStringLiteral("All"));
    QVERIFY(dialog.cbProductType->isHidden());
    QCOMPARE(dialog.cbProductType->count(), 0);
    QCOMPARE(dialog.cbSeasonCreated->currentText(), QStringLiteral("All"));
    // The kept name "sample" still applies and matches "Sample TRIM" without regard to case. The
    // stored items have no classification, so this also relies on the combo boxes being back at
    // "All".
    QCOMPARE(idsOf(dialog.GetSearchItemList()), QStringList {"TRIM_1"});

    // An unknown ID drops the restriction but leaves the title as it was.
    dialog.SetSearchModeByItemId("NO_SUCH_TYPE");
    QCOMPARE(dialog.lblTitle->text(), QStringLiteral("TRIM Search Criteria"));
    // The name field still holds "sample" here, but the 14 stored names start with "Sample", so it
    // does not narrow the count.
    QCOMPARE(dialog.GetSearchItemList().size(), std::size_t(itemTypes.size()));

    // A value outside the table behaves like no mode and keeps the title too.
    dialog.SetSearchMode(static_cast<ZEVAPISample::SEARCH_ITEM_MODE>(99));
    QCOMPARE(dialog.lblTitle->text(), QStringLiteral("TRIM Search Criteria"));
    QVERIFY(dialog.cbProductType->isHidden());
    QCOMPARE(dialog.GetSearchItemList().size(), std::size_t(itemTypes.size()));
}

void SearchDialogTest::comboContents()
{
    APISearchDialogSample dialog(nullptr, pluginFlags, ZEVAPISample::SEARCH_MODE_NONE);
    // Pattern mode is one of those with product types, so the four lists can be checked together.
    dialog.SetSearchModeByItemId("PATTERN");

    QCOMPARE(entriesOf(dialog.cbServiceDivision), allDivisions);
    QCOMPARE(entriesOf(dialog.cbBrand), allBrands);
    QCOMPARE(entriesOf(dialog.cbProductType), offeredProductTypes);
    QCOMPARE(entriesOf(dialog.cbSeasonCreated), allSeasons);
    for (QComboBox* comboBox : {dialog.cbServiceDivision, dialog.cbBrand, dialog.cbProductType, dialog.cbSeasonCreated})
        QCOMPARE(comboBox->currentText(), QStringLiteral("All"));
}

// Each list starts with "All", which stands for the brands of the chosen division and not of the
// whole catalogue.
void SearchDialogTest::brandsFollowTheDivision_data()
{
    QTest::addColumn<QString>("division");
    QTest::addColumn<QStringList>("brands");
    QTest::addRow("ZEV") << "ZEV Service Division"
                         << QStringList {"All",        "ZEV Basic",     "ZEV Luxury",     "ZEV Mens",
                                         "ZEV Womens", "ZEV Kids Boys", "ZEV Kids Girls", "ZEV Sports"};
    QTest::addRow("NQ") << "NQ Service Division"
                        << QStringList {"All", "NQ Game", "NQ Animation", "NQ TV Show", "NQ Movie", "NQ CG Studio"};
    QTest::addRow("VYX") << "VYX Platform" << QStringList {"All", "WARDEX Web", "WARDEX Mobile"};
    QTest::addRow("Fitting") << "Fitting Service Division" << QStringList {"All", "Onlien Fitting", "Z Mirror"};
    QTest::addRow("Overseas") << "Overseas Service Division" << QStringList {"All", "Overseas CASUALS", "Overseas 3D"};
}

void SearchDialogTest::brandsFollowTheDivision()
{
    QFETCH(QString, division);
    QFETCH(QStringList, brands);
    APISearchDialogSample dialog(nullptr, pluginFlags, ZEVAPISample::SEARCH_MODE_NONE);
    // The dialog has to be on screen for the isVisible() check below, because a widget inside a
    // hidden window does not count as visible.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    choose(dialog.cbServiceDivision, division);
    QCOMPARE(entriesOf(dialog.cbBrand), brands);
    QCOMPARE(dialog.cbBrand->currentText(), QStringLiteral("All"));
    QVERIFY(dialog.cbBrand->isVisible());

    // Going back to "All" has to bring back the full brand list, not leave the one of the last
    // division.
    choose(dialog.cbServiceDivision, QStringLiteral("All"));
    QCOMPARE(entriesOf(dialog.cbBrand), allBrands);
}

void SearchDialogTest::criteriaNarrowTheSearch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("productType");
    QTest::addColumn<QString>("season");
    QTest::addColumn<QStringList>("found");

    // An empty typed name and "All" in a combo box both mean no restriction, so a row sets just
    // the criteria it is about.
    const auto row = [](const char* name, const QString& typed, const QString& division, const QString& brand,
                        const QString& productType, const QString& season, const QStringList& found) {
        QTest::addRow("%s", name) << typed << division << brand << productType << season << found;
    };
    row("everything at All", "", "All", "All", "All", "All", {"P1", "P2", "P3", "P4"});
    // Finds "Mens Jacket" and "Winter jacket", whose case differs from the typed text and from
    // each other.
    row("name ignores case", "JACKET", "All", "All", "All", "All", {"P1", "P3"});
    row("division", "", "NQ Service Division", "All", "All", "All", {"P2"});
    // The division alone would give P1 and P4; the brand then leaves P1.
    row("division and brand", "", "ZEV Service Division", "ZEV Mens", "All", "All", {"P1"});
    // "Shirt" is an entry of its own in the list, yet it has to find P2, whose product type is
    // "Half Sleeve Shirts".
    row("product type by substring", "", "All", "All", "Shirt", "All", {"P2"});
    row("season", "", "All", "All", "All", "AutumnWinter 19", {"P3"});
    row("all criteria at once", "coat", "ZEV Service Division", "ZEV Womens", "Jackets", "SpringSummer 20", {"P4"});
}

void SearchDialogTest::criteriaNarrowTheSearch()
{
    QFETCH(QString, name);
    QFETCH(QString, division);
    QFETCH(QString, brand);
    QFETCH(QString, productType);
    QFETCH(QString, season);
    QFETCH(QStringList, found);
    store("P1", "Mens Jacket", "PATTERN", {"ZEV Service Division", "ZEV Mens", "Jackets", "PEM-Core"});
    store("P2", "Game Shirt", "PATTERN", {"NQ Service Division", "NQ Game", "Half Sleeve Shirts", "PEM-Core"});
    store("P3", "Winter jacket", "PATTERN", {"Overseas Service Division", "Overseas 3D", "Jackets", "AutumnWinter 19"});
    store("P4", "Womens Coat", "PATTERN", {"ZEV Service Division", "ZEV Womens", "Jackets", "SpringSummer 20"});
    // Has the classification of P1 and a name containing "Jacket", so nothing but its data type
    // keeps it out of the results.
    store("F1", "Mens Jacket fabric", "FABRIC", {"ZEV Service Division", "ZEV Mens", "Jackets", "PEM-Core"});
    APISearchDialogSample dialog(nullptr, pluginFlags, ZEVAPISample::SEARCH_MODE_NONE);
    dialog.SetSearchModeByItemId("PATTERN");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.lineEdit_ItemName, name);
    // Division before brand: the other way round, refilling the brand list would put the chosen
    // brand back to "All".
    choose(dialog.cbServiceDivision, division);
    choose(dialog.cbBrand, brand);
    choose(dialog.cbProductType, productType);
    choose(dialog.cbSeasonCreated, season);
    // Accepting the dialog runs the search, so the result is read after this click. The dialog was
    // opened with show() and not exec(), so the test goes on by itself.
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(listedIDs(dialog.GetSearchResult()), found);
}

// Checks that accepting the dialog without criteria gives the same text as the plain listing, down
// to the byte, and that the result replaces what the string held before.
void SearchDialogTest::pluginResultEqualsTheListing()
{
    LibraryWindowImplPlugin plugin;
    storeOneItemPerType();
    store("PATTERN_2", "Second pattern", "PATTERN", {"VYX Platform", "WARDEX Web", "Skirt", "PEM-Core"});
    // The quotation marks have to be escaped in the JSON, and the search and the listing have to
    // do it alike.
    store("PATTERN_3", "Third \"quoted\" pattern", "PATTERN");
    const std::string listing = plugin.GetItemList("PATTERN", 1, 100, ZEVAPI::SORT_NONE, true, std::string());
    QCOMPARE(listedIDs(listing), QStringList({"PATTERN_1", "PATTERN_2", "PATTERN_3"}));

    // Has to exist before the search is called, because that call does not return until the dialog
    // is closed; the click happens from inside it.
    ModalDialogAnswerer answerer([](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    std::string result = "previous";
    // The numbers and sort arguments differ on purpose from those of the listing above. The result
    // still has to hold the three patterns in the same order, so these arguments must not affect
    // the search.
    QVERIFY(plugin.GetSearchItemList("PATTERN", 2, 1, ZEVAPI::SORT_DATE, false, result));

    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.dialogName(), QStringLiteral("DialogSearch"));
    QCOMPARE(QString::fromStdString(result), QString::fromStdString(listing));
}

void SearchDialogTest::pluginOkWithNoMatch()
{
    LibraryWindowImplPlugin plugin;
    storeOneItemPerType();
    QString title;
    bool frameless = false;
    // The dialog's state is copied out here and checked after the call, when the dialog may be
    // gone. A failing QCOMPARE inside the lambda would return from the lambda and not from the
    // test.
    ModalDialogAnswerer answerer([&](QDialog* dialog) {
        title = dialog->findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
        frameless = dialog->windowFlags().testFlag(Qt::FramelessWindowHint);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_ItemName")),
                         QStringLiteral("no such name"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    std::string result = "previous";
    // Accepting counts as success even without a match: the call returns true and replaces
    // "previous" with an empty string, not with an empty JSON array.
    QVERIFY(plugin.GetSearchItemList("ZIPPER_PULLER", 1, 10, ZEVAPI::SORT_NONE, true, result));

    QCOMPARE(answerer.count(), 1);
    QCOMPARE(title, QStringLiteral("Zipper Puller Search Criteria"));
    QVERIFY(frameless);
    QCOMPARE(result, std::string());
}

// The number selects the way of closing in pluginRejected(): 0 clicks Cancel, 1 presses Escape,
// and 2 closes the window.
void SearchDialogTest::pluginRejected_data()
{
    QTest::addColumn<int>("how");
    QTest::addRow("Cancel") << 0;
    QTest::addRow("Escape") << 1;
    QTest::addRow("close") << 2;
}

// The three ways have to look the same to the host: the call returns false and the string keeps
// what it held.
void SearchDialogTest::pluginRejected()
{
    QFETCH(int, how);
    LibraryWindowImplPlugin plugin;
    storeOneItemPerType();
    ModalDialogAnswerer answerer([how](QDialog* dialog) {
        // Escape and close() do not pass through the Cancel button; QDialog turns both into a
        // rejection, so they are tried separately.
        if (how == 0)
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    std::string result = "previous";
    QVERIFY(!plugin.GetSearchItemList("TRIM", 1, 10, ZEVAPI::SORT_NONE, true, result));

    QCOMPARE(answerer.count(), 1);
    // The untouched "previous" tells a rejected dialog from an accepted one without hits, which
    // empties the string.
    QCOMPARE(result, std::string("previous"));
}

ZEV_TEST_MAIN(SearchDialogTest)
#include "tst_searchdialog.moc"
