#include "plugin/LibraryWindowImplPlugin.h"

#include "core/BoundaryConstants.h"
#include "core/HostText.h"
#include "sample/APIStorage.h"
#include "sample/APIUtility.h"
#include "sample/SampleConstants.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace ZEVAPI {

namespace {

using ZEVAPISample::LibraryAPIItem;

bool hasEqualDateTimes(const std::vector<LibraryAPIItem>& items)
{
    QStringList dateTimes;
    dateTimes.reserve(int(items.size()));
    for (const LibraryAPIItem& item : items)
        dateTimes.append(item.dateTime);
    std::sort(dateTimes.begin(), dateTimes.end());
    return std::adjacent_find(dateTimes.begin(), dateTimes.end()) != dateTimes.end();
}

// The exchange sort on date-time text: for each position, every later item that orders
// before it (after it, when descending) takes its place at once. Equal date-times are
// never exchanged with each other directly, so their relative order is the one this
// sort gives, not a stable one. Without equal date-times every correct sort gives the
// same order, so the quadratic exchange runs only where ties make it matter.
void sortByDateTime(std::vector<LibraryAPIItem>& items, bool ascending)
{
    const auto before = [ascending](const LibraryAPIItem& a, const LibraryAPIItem& b) {
        return ascending ? a.dateTime < b.dateTime : b.dateTime < a.dateTime;
    };
    if (!hasEqualDateTimes(items)) {
        std::sort(items.begin(), items.end(), before);
        return;
    }
    const size_t count = items.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            if (before(items[j], items[i]))
                std::swap(items[i], items[j]);
        }
    }
}

// Page pageNo (counted from 1) of pageSize items. The first position is computed in 64
// bits: (2^32 - 2) * (2^32 - 1) still fits, so a huge page number can never wrap round
// to an earlier page.
std::vector<LibraryAPIItem> pageOf(const std::vector<LibraryAPIItem>& items, unsigned int pageNo, unsigned int pageSize)
{
    if (items.empty() || pageSize == 0 || pageNo == 0)
        return {};
    const quint64 first = quint64(pageNo - 1) * pageSize;
    if (first >= items.size())
        return {};
    const quint64 end = std::min<quint64>(first + pageSize, items.size());
    return std::vector<LibraryAPIItem>(items.begin() + std::ptrdiff_t(first), items.begin() + std::ptrdiff_t(end));
}

} // namespace

std::string LibraryWindowImplPlugin::GetItemList(const std::string& folderID, unsigned int pageNo,
                                                 unsigned int pageSize, ZEV_FINDER_SORT sort, bool ascending,
                                                 const std::string&)
{
    QMap<QString, QVariant> filter;
    filter.insert(META_DATA_KEY_0_DATA_TYPE, fromHostText(folderID));
    std::vector<LibraryAPIItem> items = ZEVAPISample::APIStorage::getInstance()->GetSearchList(QString(), filter);

    if (sort != 0)
        sortByDateTime(items, ascending);
    else if (!ascending)
        std::reverse(items.begin(), items.end());

    return toHostText(generateJSONFromLibraryAPIItemList(pageOf(items, pageNo, pageSize)));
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
    return toHostText(generateJSONFromLibraryAPIItemList({favourite}));
}

} // namespace ZEVAPI
