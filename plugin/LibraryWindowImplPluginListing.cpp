// The plug-in object's item lists: folders, favourites, pages and sort orders.

#include "plugin/LibraryWindowImplPlugin.h"

#include "core/BoundaryConstants.h"
#include "core/HostText.h"
#include "plugin/FolderOrder.h"
#include "sample/APIStorage.h"
#include "sample/APIUtility.h"

namespace ZEVAPI {

using ZEVAPISample::LibraryAPIItem;

std::string LibraryWindowImplPlugin::GetItemList(const std::string& folderID, unsigned int pageNo,
                                                 unsigned int pageSize, ZEV_FINDER_SORT sort, bool ascending,
                                                 const std::string&)
{
    // Every non-zero sort value orders by date-time.
    const std::vector<LibraryAPIItem> page = ZEVAPISample::APIStorage::getInstance()->GetItemsAt(
        folderPage(fromHostText(folderID), sort != 0, ascending, pageNo, pageSize));
    return generateUtf8JSONFromLibraryAPIItemList(page);
}

std::string LibraryWindowImplPlugin::GetSearchItemList(unsigned int, unsigned int, ZEV_FINDER_SORT, bool,
                                                       const std::string&)
{
    return std::string();
}

std::string LibraryWindowImplPlugin::GetFavoriteList()
{
    // The one favourite opens the sync window: its ID is the menu action's command.
    LibraryAPIItem favourite;
    favourite.itemID = QLatin1String(SYNC_WINDOW_COMMAND);
    favourite.itemType = QStringLiteral("FILE");
    favourite.itemName = QLatin1String(ACTION_CAPTION);
    return generateUtf8JSONFromLibraryAPIItemList({favourite});
}

} // namespace ZEVAPI
