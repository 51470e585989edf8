// The plug-in object's search: the search dialog and its result.

#include "plugin/LibraryWindowImplPlugin.h"

#include "dialogs/APISearchDialogSample.h"

namespace ZEVAPI {

// The host receives the dialog's whole result: page, page size and order are not used.
bool LibraryWindowImplPlugin::GetSearchItemList(const std::string& itemID, unsigned int, unsigned int, ZEV_FINDER_SORT,
                                                bool, std::string& result)
{
    ZEVAPISample::APISearchDialogSample dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint,
                                               ZEVAPISample::SEARCH_MODE_NONE);
    dialog.SetSearchModeByItemId(itemID);
    if (dialog.exec() == 0 || dialog.result() != QDialog::Accepted)
        return false;
    result = dialog.GetSearchResult();
    return true;
}

} // namespace ZEVAPI
