// The sample storage: its items, the start-up generation, file sizes and the search filter.

#include "sample/APIStorage.h"

#include "sample/APIUtility.h"
#include "sample/SampleConstants.h"

#include <QLatin1String>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <sys/mman.h>

namespace ZEVAPISample {

APIStorage* APIStorage::_instance = nullptr;

// Process-wide rather than per storage: a storage made anew after destroy() must not
// repeat a number its predecessor had.
static quint64 itemsGeneration = 0;

quint64 APIStorage::generation()
{
    return itemsGeneration;
}

void APIStorage::itemsChanged()
{
    ++itemsGeneration;
}

namespace {

// Room for count values in values. A large query result is most of the memory the query
// touches; faulted in 4 KiB at a time, and then reached through as many address
// translations, it costs about as much as filling it. Where the system offers huge pages
// on request, the whole 2 MiB pages within the room ask for them.
template <typename Value> void reserveInLargePages(std::vector<Value>& values, size_t count)
{
    values.reserve(count);
    constexpr uintptr_t HUGE_PAGE = uintptr_t(1) << 21;
    const auto start = (reinterpret_cast<uintptr_t>(values.data()) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const auto end = reinterpret_cast<uintptr_t>(values.data() + count) & ~(HUGE_PAGE - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace

APIStorage* APIStorage::getInstance()
{
    if (!_instance) {
        _instance = new APIStorage;
        itemsChanged();
    }
    return _instance;
}

void APIStorage::destroy()
{
    delete _instance;
    _instance = nullptr;
    itemsChanged();
}

APIStorage::~APIStorage()
{
    deleteAllItems();
}

void APIStorage::deleteAllItems()
{
    for (LibraryAPIItem*& item : itemList) {
        delete item;
        item = nullptr;
    }
    forgetItems();
}

void APIStorage::forgetItems()
{
    itemList.clear();
    searchIndex.clear();
    sharedTexts.clear();
    sharedMetaData.clear();
}

void APIStorage::clear()
{
    deleteAllItems();
    itemsChanged();
}

void APIStorage::initialize()
{
    forgetItems();
    itemsChanged();
}

void APIStorage::append(LibraryAPIItem* item)
{
    if (!item)
        return;
    for (QString* text : {&item->itemType, &item->dateTime, &item->sampleItem.filePath,
                          &item->sampleItem.iconThumbnailPath, &item->sampleItem.previewThumbnailPath})
        sharedTexts.intern(*text);
    sharedMetaData.intern(item->metaData);
    itemList.push_back(item);
    searchIndex.append(*item);
    itemsChanged();
}

LibraryAPIItem* APIStorage::newLibraryAPIItemWithRandomizedDate()
{
    auto* item = new LibraryAPIItem;
    item->dateTime = GetRandomDateTimer();
    return item;
}

void APIStorage::GenerateAPIItemListForSample()
{
    clear();
    generateAPIItemListForTandro();
    setFileSizeForAllItems();
}

unsigned int APIStorage::getFileSize(const QString& path)
{
    // Only a regular file has a size here; a directory or FIFO at the path measures 0
    // instead of blocking the open or reporting a meaningless seek position.
    FILE* stream = OpenRegularFileForReading(path);
    if (!stream)
        return 0;
    off_t length = -1;
    if (fseeko(stream, 0, SEEK_END) == 0)
        length = ftello(stream);
    std::fclose(stream);
    // Sizes are 32 bits wide: a file of 4 GiB or more is recorded modulo 2^32.
    return length < 0 ? 0 : static_cast<unsigned int>(length);
}

void APIStorage::setFileSizeForAllItems()
{
    for (LibraryAPIItem* item : itemList) {
        QString path;
        GetFilePathWithID(item->itemID, path);
        item->fileSize = getFileSize(path);
    }
    itemsChanged();
}

namespace {

// One filter entry that restricts: the item's value under key must contain text.
struct FilterTerm
{
    QString key;
    QString text;
};

// The terms and the item's metadata are both in ascending key order, so one walk over
// the metadata finds every term's value: each entry is visited once, however many terms
// there are, instead of one tree lookup per term.
bool passesFilter(const LibraryAPIItem& item, const std::vector<FilterTerm>& terms)
{
    // Without terms the item is not read at all.
    if (terms.empty())
        return true;
    auto entry = item.metaData.constBegin();
    const auto end = item.metaData.constEnd();
    for (const FilterTerm& term : terms) {
        while (entry != end && entry.key() < term.key)
            ++entry;
        const bool found = entry != end && entry.key() == term.key;
        if (!SearchIndex::valueContains(found ? &entry.value() : nullptr, term.text))
            return false;
    }
    return true;
}

// The search's test: the name contains the keyword (case-blind; every name contains the
// empty one) and the metadata passes every restricting filter entry. Entries on the five
// metadata keys are read from the search index, the others from the item's metadata.
class ItemTest
{
public:
    ItemTest(const SearchIndex& index, const QString& keyword, const QMap<QString, QVariant>& filter)
        : index(index)
        , keyword(keyword)
    {
        for (auto entry = filter.constBegin(); entry != filter.constEnd(); ++entry) {
            QString text = entry.value().toString();
            // "All" in any letter case restricts nothing, and the empty text is contained
            // in every value, also in the empty text a missing key reads as.
            if (text.isEmpty() || text.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0)
                continue;
            const int keyIndex = SearchIndex::keyIndexOf(entry.key());
            if (keyIndex >= 0)
                indexed.push_back(index.test(keyIndex, text));
            else
                walked.push_back({entry.key(), std::move(text)});
        }
    }

    bool matches(size_t position, const LibraryAPIItem& item) const
    {
        for (const SearchIndex::Test& test : indexed) {
            if (!test.passes(index, position, item))
                return false;
        }
        return (keyword.isEmpty() || item.itemName.contains(keyword, Qt::CaseInsensitive))
            && passesFilter(item, walked);
    }

private:
    const SearchIndex& index;
    const QString keyword;
    std::vector<SearchIndex::Test> indexed;
    std::vector<FilterTerm> walked;
};

} // namespace

std::vector<LibraryAPIItem> APIStorage::GetSearchList(const QString& keyword, const QMap<QString, QVariant>& filter)
{
    // The matches are found first, from the search index, so that the result is
    // allocated once at its size and each copy can be fetched ahead.
    const std::vector<size_t> positions = GetSearchPositions(keyword, filter);
    std::vector<LibraryAPIItem> result;
    reserveInLargePages(result, positions.size());
    appendCopies(positions.data(), positions.size(), result);
    return result;
}

std::vector<size_t> APIStorage::GetSearchPositions(const QString& keyword, const QMap<QString, QVariant>& filter) const
{
    const ItemTest test(searchIndex, keyword, filter);
    std::vector<size_t> positions;
    reserveInLargePages(positions, itemList.size());
    for (size_t position = 0; position < itemList.size(); ++position) {
        if (test.matches(position, *itemList[position]))
            positions.push_back(position);
    }
    return positions;
}

std::vector<QString> APIStorage::GetDateTimesAt(const std::vector<size_t>& positions) const
{
    std::vector<QString> dateTimes;
    dateTimes.reserve(positions.size());
    for (size_t position : positions)
        dateTimes.push_back(position < itemList.size() ? itemList[position]->dateTime : QString());
    return dateTimes;
}

bool APIStorage::GetDateTimeNumbersAt(const std::vector<size_t>& positions, std::vector<quint64>& numbers) const
{
    return searchIndex.dateTimeNumbersAt(positions, numbers);
}

std::vector<LibraryAPIItem> APIStorage::GetItemsAt(const std::vector<size_t>& positions) const
{
    std::vector<size_t> stored;
    stored.reserve(positions.size());
    std::copy_if(positions.begin(), positions.end(), std::back_inserter(stored),
                 [this](size_t position) { return position < itemList.size(); });
    std::vector<LibraryAPIItem> items;
    reserveInLargePages(items, stored.size());
    appendCopies(stored.data(), stored.size(), items);
    return items;
}

namespace {

// Asks for the cache lines that copying item will write: the reference count at the head
// of each of its texts' data and of its map's, each a heap block of its own.
void prefetchSharedData(const LibraryAPIItem& item)
{
    for (const QString* text : {&item.itemID, &item.itemName, &item.itemType, &item.dateTime,
                                &item.sampleItem.filePath, &item.sampleItem.iconThumbnailPath,
                                &item.sampleItem.previewThumbnailPath})
        __builtin_prefetch(const_cast<QString*>(text)->data_ptr(), 1);
    // A QMap is its one data pointer, which it does not hand out.
    static_assert(sizeof(item.metaData) == sizeof(void*), "a QMap holds one pointer");
    const void* mapData = nullptr;
    std::memcpy(&mapData, &item.metaData, sizeof(mapData));
    __builtin_prefetch(mapData, 1);
}

} // namespace

void APIStorage::appendCopies(const size_t* positions, size_t count, std::vector<LibraryAPIItem>& copies) const
{
    // A copy waits for its record and then for each block it points to, which lie apart
    // on the heap once the items outgrow the caches. So the records a few copies ahead
    // are fetched first, and the blocks of the nearer ones once their records are in.
    constexpr size_t RECORDS_AHEAD = 32;
    constexpr size_t BLOCKS_AHEAD = 16;
    for (size_t i = 0; i < count; ++i) {
        if (i + RECORDS_AHEAD < count) {
            const char* record = reinterpret_cast<const char*>(itemList[positions[i + RECORDS_AHEAD]]);
            __builtin_prefetch(record);
            __builtin_prefetch(record + sizeof(LibraryAPIItem) - 1);
        }
        if (i + BLOCKS_AHEAD < count)
            prefetchSharedData(*itemList[positions[i + BLOCKS_AHEAD]]);
        copies.push_back(*itemList[positions[i]]);
    }
}

bool APIStorage::GetItemWithID(const QString& id, LibraryAPIItem& item)
{
    for (const LibraryAPIItem* stored : itemList) {
        if (stored->itemID.compare(id, Qt::CaseInsensitive) == 0) {
            item = *stored;
            return true;
        }
    }
    return false;
}

namespace {

// Every sample file lives directly in the storage folder; only the stored path's last
// component names it. A thumbnail or preview that the item does not name is its file.
bool storagePathWithID(APIStorage& storage, const QString& id, QString LibraryAPISampleItem::*kind, QString& path)
{
    LibraryAPIItem item;
    if (!storage.GetItemWithID(id, item))
        return false;
    const LibraryAPISampleItem& paths = item.sampleItem;
    const QString& stored = paths.*kind;
    path = SAMPLE_STORAGE_DIRECTORY + GetOnlyFileName(stored.isEmpty() ? paths.filePath : stored);
    return true;
}

} // namespace

bool APIStorage::GetFilePathWithID(const QString& id, QString& path)
{
    return storagePathWithID(*this, id, &LibraryAPISampleItem::filePath, path);
}

bool APIStorage::GetIconThumbnailPathWithID(const QString& id, QString& path)
{
    return storagePathWithID(*this, id, &LibraryAPISampleItem::iconThumbnailPath, path);
}

bool APIStorage::GetPreviewThumbnailPathWithID(const QString& id, QString& path)
{
    return storagePathWithID(*this, id, &LibraryAPISampleItem::previewThumbnailPath, path);
}

} // namespace ZEVAPISample
