// The search criteria dialog of the "Tandro" tab.

#pragma once

#include "sample/LibraryAPIItem.h"
#include "ui_APISearchDialogSample.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace ZEVAPISample {

// The kind of item a search is for. It picks the dialog's title, whether the
// product-type criterion is offered and which data type the search is restricted to.
// Values outside the list behave like SEARCH_MODE_NONE.
enum SEARCH_ITEM_MODE : std::int32_t {
    SEARCH_MODE_NONE = 0,
    SEARCH_MODE_PATTERN = 1,
    SEARCH_MODE_TRIM = 2,
    SEARCH_MODE_FABRIC = 3,
    SEARCH_MODE_PROJECT = 4,
    SEARCH_MODE_AVATAR = 5,
    SEARCH_MODE_GARMENT = 6,
    SEARCH_MODE_TOPSTITCH = 7,
    SEARCH_MODE_BUTTONHEAD = 8,
    SEARCH_MODE_BUTTONHOLE = 9,
    SEARCH_MODE_ZIPPER_PULLER = 10,
    SEARCH_MODE_ZIPPER_SLIDER = 11,
    SEARCH_MODE_ZIPPER_TOP_STOPPER = 12,
    SEARCH_MODE_ZIPPER_BOTTOM_STOPPER = 13,
    SEARCH_MODE_MY_MODEL = 14,
    SEARCH_MODE_MY_TEST1 = 15
};

// The modal search criteria dialog: a name field and the service-division, brand,
// product-type and season drop-downs. OK searches the sample storage and keeps the
// matches as item-list JSON; Cancel, Escape and closing reject without a search.
// The widgets belong to the dialog.
class APISearchDialogSample : public QDialog, public Ui::DialogSearch
{
    Q_OBJECT

public:
    APISearchDialogSample(QWidget* parent, Qt::WindowFlags flags, SEARCH_ITEM_MODE mode);

    // Picks the mode whose item-type ID equals itemID exactly; SEARCH_MODE_NONE, with
    // the title left alone, for any other ID.
    void SetSearchModeByItemId(const std::string& itemID);
    // Sets the mode and its title and rebuilds every criterion (all back to "All").
    void SetSearchMode(SEARCH_ITEM_MODE mode);

    // The item-list JSON of the last accepted search, as UTF-8; empty before one and
    // when nothing matched.
    std::string GetSearchResult();
    // The storage's matches for the current name and criteria, in storage order.
    std::vector<LibraryAPIItem> GetSearchItemList();
    void calculateSampleSearchResult();

    void generateUI();
    void generateHouseOfBrandListUI();
    void generateBrandListUI();
    void generateProductTypeListUI();
    void generateSeasonCreatedListUI();
    void setComboBoxLists();

protected slots:
    void OnAccept();
    void OnReject();
    void OnServiceDivisionComboBox(int _index);

private:
    SEARCH_ITEM_MODE searchMode;
    QString searchResult;
    QStringList serviceDivisionList;
    QMap<QString, QStringList> brandListMap;
    QStringList productTypeList;
    QStringList seasonCreatedList;
};

} // namespace ZEVAPISample
