// The plug-in object's item lists: folders, favourites, pages and sort orders.

#include "plugin/LibraryWindowImplPlugin.h"

#include "core/BoundaryConstants.h"
#include "core/HostText.h"
#include "plugin/FolderOrder.h"
#include "sample/APIStorage.h"
#include "sample/APIUtility.h"

#include <QtGlobal>

#include <algorithm>

namespace ZEVAPI {

namespace {

using ZEVAPISample::LibraryAPIItem;

// Page pageNo (counted from 1) of pageSize items. The first position is computed in 64
// bits: (2^32 - 2) * (2^32 - 1) still fits, so a huge page number can never wrap round
// to an earlier page.
std::vector<size_t> pageOf(const std::vector<size_t>& order, unsigned int pageNo, unsigned int pageSize)
{
    if (order.empty() || pageSize == 0 || pageNo == 0)
        return {};
    const quint64 first = quint64(pageNo - 1) * pageSize;
    if (first >= order.size())
        return {};
    const quint64 end = std::min<quint64>(first + pageSize, order.size());
    return std::vector<size_t>(order.begin() + std::ptrdiff_t(first), order.begin() + std::ptrdiff_t(end));
}

} // namespace

std::string LibraryWindowImplPlugin::GetItemList(const std::string& folderID, unsigned int pageNo,
                                                 unsigned int pageSize, ZEV_FINDER_SORT sort, bool ascending,
                                                 const std::string&)
{
    // Every non-zero sort value orders by date-time.
    const std::vector<size_t>& order = folderOrder(fromHostText(folderID), sort != 0, ascending);
    const std::vector<LibraryAPIItem> page
        = ZEVAPISample::APIStorage::getInstance()->GetItemsAt(pageOf(order, pageNo, pageSize));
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
