// The listing order of a folder's items, kept per folder, sort and direction.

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

// The orders made since the storage last changed. The plug-in object holds no data of
// its own and a storage can be destroyed and made anew, so they are kept here, with the
// storage generation they were made for.
struct KeptOrders
{
    quint64 generation = 0;
    std::map<FolderKey, std::vector<size_t>> orders;
};

// A host asking for ever new folder IDs must not make the kept orders grow without end;
// a real host asks for a handful of folders.
constexpr size_t MOST_KEPT_ORDERS = 64;

KeptOrders& keptOrders()
{
    static KeptOrders kept;
    return kept;
}

std::vector<size_t> makeFolderOrder(const APIStorage& storage, const QString& folderID, bool byDateTime, bool ascending)
{
    QMap<QString, QVariant> filter;
    filter.insert(META_DATA_KEY_0_DATA_TYPE, folderID);
    std::vector<size_t> positions = storage.GetSearchPositions(QString(), filter);
    if (byDateTime) {
        // Date-times all of the storage's own shape sort as numbers, any other as texts.
        std::vector<quint64> numbers;
        const std::vector<size_t> order = storage.GetDateTimeNumbersAt(positions, numbers)
            ? exchangeSortOrder(numbers, ascending)
            : exchangeSortOrder(storage.GetDateTimesAt(positions), ascending);
        std::vector<size_t> sorted;
        sorted.reserve(order.size());
        for (size_t index : order)
            sorted.push_back(positions[index]);
        return sorted;
    }
    if (!ascending)
        std::reverse(positions.begin(), positions.end());
    return positions;
}

} // namespace

const std::vector<size_t>& folderOrder(const QString& folderID, bool byDateTime, bool ascending)
{
    const APIStorage* storage = APIStorage::getInstance();
    KeptOrders& kept = keptOrders();
    if (kept.generation != APIStorage::generation()) {
        kept.orders.clear();
        kept.generation = APIStorage::generation();
    }
    FolderKey key {folderID, byDateTime, ascending};
    const auto found = kept.orders.find(key);
    if (found != kept.orders.end())
        return found->second;
    if (kept.orders.size() >= MOST_KEPT_ORDERS)
        kept.orders.clear();
    std::vector<size_t> order = makeFolderOrder(*storage, folderID, byDateTime, ascending);
    return kept.orders.emplace(std::move(key), std::move(order)).first->second;
}

} // namespace ZEVAPI
