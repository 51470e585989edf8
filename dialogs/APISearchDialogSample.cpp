// The search criteria dialog: its criteria, the search, and the result as item-list JSON.

#include "dialogs/APISearchDialogSample.h"

#include "core/HostText.h"
#include "sample/APIStorage.h"
#include "sample/APIUtility.h"
#include "sample/SampleConstants.h"
#include "sample/SampleVocabulary.h"

#include <QVariant>

namespace ZEVAPISample {

namespace {

// Ties one search mode to its item-type ID, its dialog title and its data-type filter. rowOf()
// finds a row by position, while SetSearchModeByItemId() finds it by itemID and then relies on the
// mode stored in it, so both must agree.
struct SearchModeRow
{
    SEARCH_ITEM_MODE mode;
    // Points at the shared ID constant instead of copying it, so the text is read when a row is
    // used, not while the table is being built. Null means that no ID selects the row.
    const QString* itemID;
    const char* title;
    // Null: the search is not restricted to one data type.
    const QString* dataType;
};

// Indexed by mode value; row 0 stands for every value outside the table.
const SearchModeRow searchModes[] = {
    {SEARCH_MODE_NONE, nullptr, nullptr, nullptr},
    {SEARCH_MODE_PATTERN, &ITEM_ID_PATTERN, "Pattern Search Criteria", &ITEM_ID_PATTERN},
    {SEARCH_MODE_TRIM, &ITEM_ID_TRIM, "TRIM Search Criteria", &ITEM_ID_TRIM},
    {SEARCH_MODE_FABRIC, &ITEM_ID_FABRIC, "Fabric Search Criteria", &ITEM_ID_FABRIC},
    {SEARCH_MODE_PROJECT, &ITEM_ID_PROJECT, "Project Search Criteria", &ITEM_ID_PROJECT},
    {SEARCH_MODE_AVATAR, &ITEM_ID_AVATAR, "Avatar Search Criteria", &ITEM_ID_AVATAR},
    {SEARCH_MODE_GARMENT, &ITEM_ID_GARMENT, "Garment Search Criteria", &ITEM_ID_GARMENT},
    {SEARCH_MODE_TOPSTITCH, &ITEM_ID_TOPSTITCH, "Topstitch Search Criteria", &ITEM_ID_TOPSTITCH},
    {SEARCH_MODE_BUTTONHEAD, &ITEM_ID_BUTTONHEAD, "Buttonhead Search Criteria", &ITEM_ID_BUTTONHEAD},
    {SEARCH_MODE_BUTTONHOLE, &ITEM_ID_BUTTONHOLE, "Buttonhole Search Criteria", &ITEM_ID_BUTTONHOLE},
    {SEARCH_MODE_ZIPPER_PULLER, &ITEM_ID_ZIPPER_PULLER, "Zipper Puller Search Criteria", &ITEM_ID_ZIPPER_PULLER},
    {SEARCH_MODE_ZIPPER_SLIDER, &ITEM_ID_ZIPPER_SLIDER, "Zipper Slider Search Criteria", &ITEM_ID_ZIPPER_SLIDER},
    {SEARCH_MODE_ZIPPER_TOP_STOPPER, &ITEM_ID_ZIPPER_TOP_STOPPER, "Zipper Top Stopper Search Criteria",
     &ITEM_ID_ZIPPER_TOP_STOPPER},
    {SEARCH_MODE_ZIPPER_BOTTOM_STOPPER, &ITEM_ID_ZIPPER_BOTTOM_STOPPER, "Zipper Bottom Stopper Search Criteria",
     &ITEM_ID_ZIPPER_BOTTOM_STOPPER},
    {SEARCH_MODE_MY_MODEL, &ITEM_ID_MY_MODEL, "My Model", nullptr},
    {SEARCH_MODE_MY_TEST1, &ITEM_ID_MY_TEST1, "test1", nullptr},
};

const SearchModeRow& rowOf(SEARCH_ITEM_MODE mode)
{
    const auto value = static_cast<std::int32_t>(mode);
    // The enum has a fixed 32-bit base, so a caller can pass any such number: -1 or 16 ends up at
    // row 0 instead of reading outside the table. A mode added after SEARCH_MODE_MY_TEST1 needs
    // this bound raised as well as a row.
    if (value < 0 || value > SEARCH_MODE_MY_TEST1)
        return searchModes[SEARCH_MODE_NONE];
    // The row's own mode field is not compared here, so a row inserted out of enum order would
    // silently give other modes the wrong title and filter.
    return searchModes[value];
}

bool offersProductType(SEARCH_ITEM_MODE mode)
{
    return mode == SEARCH_MODE_PATTERN || mode == SEARCH_MODE_PROJECT || mode == SEARCH_MODE_GARMENT;
}

// Modes whose row has no data type search under "All": SEARCH_MODE_NONE, SEARCH_MODE_MY_MODEL,
// SEARCH_MODE_MY_TEST1 and values outside the table.
QString dataTypeFilterValue(SEARCH_ITEM_MODE mode)
{
    const QString* dataType = rowOf(mode).dataType;
    return dataType ? *dataType : QStringLiteral("All");
}

// Clears the combo box and shows it with its label only when there is something to offer.
void fillCriterion(QComboBox* comboBox, QLabel* label, const QStringList& entries)
{
    comboBox->clear();
    comboBox->hide();
    label->hide();
    // A criterion with nothing to offer stays hidden and empty, so its currentText() later enters
    // the search filter as an empty text.
    if (entries.isEmpty())
        return;
    comboBox->addItems(entries);
    comboBox->show();
    label->show();
}

} // namespace

APISearchDialogSample::APISearchDialogSample(QWidget* parent, Qt::WindowFlags flags, SEARCH_ITEM_MODE mode)
    : QDialog(parent, flags)
    , searchMode(SEARCH_MODE_NONE)
{
    setupUi(this);
    // Each label names its field for screen readers.
    lblItemName->setBuddy(lineEdit_ItemName);
    lblServiceDivision->setBuddy(cbServiceDivision);
    lblBrand->setBuddy(cbBrand);
    lblProductType->setBuddy(cbProductType);
    lblSeasonCreated->setBuddy(cbSeasonCreated);
    searchMode = mode;
    // Needs the widgets from setupUi() and the mode set just above, which decides whether product
    // types are offered.
    generateUI();
    connect(okButton, &QPushButton::clicked, this, &APISearchDialogSample::OnAccept);
    connect(cancelButton, &QPushButton::clicked, this, &APISearchDialogSample::OnReject);
    // Connected after the first generateUI(), so the initial fill does not run the handler; later
    // refills do. QOverload picks the int form of a signal that Qt 5 also declares with a QString.
    connect(cbServiceDivision, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &APISearchDialogSample::OnServiceDivisionComboBox);
}

void APISearchDialogSample::SetSearchModeByItemId(const std::string& itemID)
{
    const QString id = ZEVAPI::fromHostText(itemID);
    for (const SearchModeRow& row : searchModes) {
        // The null check passes over row 0, which has no ID to compare with.
        if (row.itemID && id == *row.itemID) {
            SetSearchMode(row.mode);
            return;
        }
    }
    searchMode = SEARCH_MODE_NONE;
    generateUI();
}

void APISearchDialogSample::SetSearchMode(SEARCH_ITEM_MODE mode)
{
    searchMode = mode;
    // SEARCH_MODE_NONE has no title, so the label keeps the text it had.
    if (const char* title = rowOf(mode).title)
        lblTitle->setText(QString::fromUtf8(title));
    generateUI();
}

std::string APISearchDialogSample::GetSearchResult()
{
    return itemListJsonToUtf8(searchResult);
}

std::vector<LibraryAPIItem> APISearchDialogSample::GetSearchItemList()
{
    // Reads the widgets as they stand at the call, so the matches can differ from the stored
    // searchResult if the user has changed a criterion since.
    QMap<QString, QVariant> filter;
    filter.insert(META_DATA_KEY_0_DATA_TYPE, QVariant(dataTypeFilterValue(searchMode)));
    filter.insert(META_DATA_KEY_1_SERVICE_DIVISION, QVariant(cbServiceDivision->currentText()));
    filter.insert(META_DATA_KEY_2_BRAND, QVariant(cbBrand->currentText()));
    filter.insert(META_DATA_KEY_3_PRODUCT_TYPE, QVariant(cbProductType->currentText()));
    filter.insert(META_DATA_KEY_4_SEASON_CREATED, QVariant(cbSeasonCreated->currentText()));
    return APIStorage::getInstance()->GetSearchList(lineEdit_ItemName->text(), filter);
}

void APISearchDialogSample::calculateSampleSearchResult()
{
    std::vector<LibraryAPIItem> items = GetSearchItemList();
    // The writer empties items as it goes, so the list must not be used afterwards. No match
    // stores an empty text rather than an empty JSON array.
    searchResult = items.empty() ? QString() : generateJSONReleasingLibraryAPIItems(items);
}

// The division list has to come first because the brand map is built from it, and the combo boxes
// are filled last, once the lists are ready.
void APISearchDialogSample::generateUI()
{
    generateHouseOfBrandListUI();
    generateBrandListUI();
    generateProductTypeListUI();
    generateSeasonCreatedListUI();
    setComboBoxLists();
}

void APISearchDialogSample::generateHouseOfBrandListUI()
{
    serviceDivisionList = QStringList {SD_ALL, SD_ZEV, SD_NQ, SD_VYX, SD_FITTING, SD_OVERSEAS};
}

void APISearchDialogSample::generateBrandListUI()
{
    brandListMap.clear();
    if (serviceDivisionList.isEmpty())
        return;

    QStringList allBrands {BR_ALL};
    for (const DivisionBrands& group : DIVISION_BRAND_GROUPS) {
        if (!serviceDivisionList.contains(group.division, Qt::CaseSensitive))
            continue;
        brandListMap.insert(group.division, group.brands);
        // mid(1) leaves out each group's first entry, so a group of X, A, B adds only A and B to
        // the combined list, which already opens with BR_ALL.
        allBrands += group.brands.mid(1);
    }
    if (serviceDivisionList.contains(SD_ALL, Qt::CaseSensitive))
        brandListMap.insert(SD_ALL, allBrands);
}

void APISearchDialogSample::generateProductTypeListUI()
{
    productTypeList.clear();
    // The empty list makes fillCriterion() hide the product-type box and its label.
    if (!offersProductType(searchMode))
        return;
    // Every product type but the four fabric finishes, which are never offered.
    productTypeList = QStringList {PT_ALL} + GARMENT_PRODUCT_TYPES;
}

void APISearchDialogSample::generateSeasonCreatedListUI()
{
    // The first entry is the one selected after a refill, so SEASON_ALL has to stay in front.
    seasonCreatedList = QStringList {SEASON_ALL,
                                     SEASON_INSTITUTIONAL,
                                     SEASON_PEM_CORE,
                                     SEASON_REGULAR_SEASON_CORE,
                                     SEASON_AUTUMN_WINTER_19,
                                     SEASON_SPRING_SUMMER_20,
                                     SEASON_AUTUMN_WINTER_20};
}

void APISearchDialogSample::setComboBoxLists()
{
    // Refilling the division box runs the division handler; the brand box is filled
    // after it, so it always ends up with the group of "All".
    fillCriterion(cbServiceDivision, lblServiceDivision, serviceDivisionList);
    fillCriterion(cbBrand, lblBrand, brandListMap.value(SD_ALL));
    fillCriterion(cbProductType, lblProductType, productTypeList);
    fillCriterion(cbSeasonCreated, lblSeasonCreated, seasonCreatedList);
}

void APISearchDialogSample::OnAccept()
{
    // The search runs before accept(), so the result is already there when exec() returns or a
    // slot on accepted() runs.
    calculateSampleSearchResult();
    accept();
}

void APISearchDialogSample::OnReject()
{
    // Leaves searchResult alone, so the result of an earlier accepted search survives a cancelled
    // one.
    reject();
}

void APISearchDialogSample::OnServiceDivisionComboBox(int)
{
    // The index is ignored and the division's text is the key. While the division box is refilled
    // this runs twice: clearing it gives an empty text, which has no group and empties the brands,
    // then the first entry, SD_ALL, brings in the combined list.
    cbBrand->clear();
    cbBrand->addItems(brandListMap.value(cbServiceDivision->currentText()));
}

} // namespace ZEVAPISample
