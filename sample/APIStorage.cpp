// The sample storage: its items, the start-up generation, file sizes and the search filter.

#include "sample/APIStorage.h"

#include "sample/APIUtility.h"
#include "sample/SampleConstants.h"

#include <QLatin1String>

#include <cstdio>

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
    itemList.clear();
    searchIndex.clear();
}

void APIStorage::clear()
{
    deleteAllItems();
    itemsChanged();
}

void APIStorage::initialize()
{
    itemList.clear();
    searchIndex.clear();
    itemsChanged();
}

void APIStorage::append(LibraryAPIItem* item)
{
    if (!item)
        return;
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
    // The result is allocated once, for as many items as could match, and filled in the
    // same pass: a result grown by doubling faults its pages in afresh on every large
    // search, and the pages past the last match are never touched.
    const ItemTest test(searchIndex, keyword, filter);
    std::vector<LibraryAPIItem> result;
    result.reserve(itemList.size());
    for (size_t position = 0; position < itemList.size(); ++position) {
        if (test.matches(position, *itemList[position]))
            result.push_back(*itemList[position]);
    }
    return result;
}

std::vector<size_t> APIStorage::GetSearchPositions(const QString& keyword, const QMap<QString, QVariant>& filter) const
{
    const ItemTest test(searchIndex, keyword, filter);
    std::vector<size_t> positions;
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
    std::vector<LibraryAPIItem> items;
    items.reserve(positions.size());
    for (size_t position : positions) {
        if (position < itemList.size())
            items.push_back(*itemList[position]);
    }
    return items;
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
