// The listing order of a folder's items and its pages, kept per folder, sort and direction.

#include "plugin/FolderOrder.h"

#include "plugin/ExchangeSortOrder.h"
#include "sample/APIStorage.h"
#include "sample/SampleConstants.h"

#include <QMap>
#include <QVariant>

#include <algorithm>
#include <map>
#include <tuple>

namespace ZEVAPI {

namespace {

using ZEVAPISample::APIStorage;

struct FolderKey
{
    QString folderID;
    bool byDateTime;
    bool ascending;

    bool operator<(const FolderKey& other) const
    {
        return std::tie(folderID, byDateTime, ascending) < std::tie(other.folderID, other.byDateTime, other.ascending);
    }
};

// A folder's order as far as it is known: its first entries, or all of them.
struct KnownOrder
{
    std::vector<size_t> head;
    size_t size = 0; // the folder's number of items

    bool whole() const { return head.size() == size; }
};

// The orders made since the storage last changed. The plug-in object holds no data of
// its own and a storage can be destroyed and made anew, so they are kept here, with the
// storage generation they were made for.
struct KeptOrders
{
    quint64 generation = 0;
    std::map<FolderKey, KnownOrder> orders;
};

// A host asking for ever new folder IDs must not make the kept orders grow without end;
// a real host asks for a handful of folders.
constexpr size_t MOST_KEPT_ORDERS = 64;

KeptOrders& keptOrders()
{
    static KeptOrders kept;
    return kept;
}

// The order of the folder's items, at least its first headCount entries (by date-time;
// the other orders are always whole).
KnownOrder makeFolderOrder(const APIStorage& storage, const FolderKey& key, size_t headCount)
{
    QMap<QString, QVariant> filter;
    filter.insert(META_DATA_KEY_0_DATA_TYPE, key.folderID);
    std::vector<size_t> positions = storage.GetSearchPositions(QString(), filter);
    KnownOrder known;
    known.size = positions.size();
    if (key.byDateTime) {
        // Date-times all of the storage's own shape sort as numbers, any other as texts.
        std::vector<quint64> numbers;
        const std::vector<size_t> order = storage.GetDateTimeNumbersAt(positions, numbers)
            ? exchangeSortOrderHead(numbers, key.ascending, headCount)
            : exchangeSortOrderHead(storage.GetDateTimesAt(positions), key.ascending, headCount);
        known.head.reserve(order.size());
        for (size_t index : order)
            known.head.push_back(positions[index]);
        return known;
    }
    if (!key.ascending)
        std::reverse(positions.begin(), positions.end());
    known.head = std::move(positions);
    return known;
}

} // namespace

std::vector<size_t> folderPage(const QString& folderID, bool byDateTime, bool ascending, unsigned int pageNo,
                               unsigned int pageSize)
{
    if (pageSize == 0 || pageNo == 0)
        return {};
    const APIStorage* storage = APIStorage::getInstance();
    KeptOrders& kept = keptOrders();
    if (kept.generation != APIStorage::generation()) {
        kept.orders.clear();
        kept.generation = APIStorage::generation();
    }
    // Computed in 64 bits: (2^32 - 2) * (2^32 - 1) still fits, so a huge page number can
    // never wrap round to an earlier page.
    const quint64 first = quint64(pageNo - 1) * pageSize;
    const quint64 end = first + pageSize;
    FolderKey key {folderID, byDateTime, ascending};
    auto found = kept.orders.find(key);
    if (found == kept.orders.end()) {
        if (kept.orders.size() >= MOST_KEPT_ORDERS)
            kept.orders.clear();
        const size_t headCount = pageNo == 1 ? size_t(pageSize) : size_t(-1);
        found = kept.orders.emplace(key, makeFolderOrder(*storage, key, headCount)).first;
    } else if (!found->second.whole() && end > found->second.head.size()) {
        found->second = makeFolderOrder(*storage, key, size_t(-1));
    }
    const std::vector<size_t>& order = found->second.head;
    if (first >= order.size())
        return {};
    const auto from = order.begin() + std::ptrdiff_t(first);
    return std::vector<size_t>(from, order.begin() + std::ptrdiff_t(std::min<quint64>(end, order.size())));
}

} // namespace ZEVAPI
