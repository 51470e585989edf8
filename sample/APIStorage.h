#pragma once

// The storage's interface is spoken in these: the item record, the shared constants
// (storage folder, metadata keys, item-type IDs and the classification vocabulary) and
// the fabric list that the start-up generation scans. Whoever includes the storage
// has them all.
#include "sample/FabricList.h"
#include "sample/InternPool.h"
#include "sample/LibraryAPIItem.h"
#include "sample/SampleConstants.h"
#include "sample/SampleVocabulary.h"
#include "sample/SearchIndex.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace ZEVAPISample {

// The process-wide in-memory store of library items. It owns every item in its list;
// everything it hands out is a copy. GUI thread only.
class APIStorage
{
public:
    static APIStorage* getInstance();
    static void destroy();

    // A number that changes with every change of the stored items, in whichever storage
    // the process has: append (and so every catalogue operation), clear(), initialize(),
    // setFileSizeForAllItems(), destroy() and the making of a new storage. Whatever is
    // derived from the items and kept (positions above all) is valid while it stays the same.
    static quint64 generation();

    // Deletes every item and empties the list.
    void clear();
    // Empties the list without deleting the items it referred to.
    void initialize();

    // The start-up generation: clear(), the fabric-list scan, then the file sizes.
    void GenerateAPIItemListForSample();
    void setFileSizeForAllItems();
    // Size of the regular file at path, modulo 2^32; 0 when there is no such file to open.
    unsigned int getFileSize(const QString& path);

    // Copies of the items whose name contains keyword (case-blind) and whose metadata
    // passes every filter entry, in storage order.
    std::vector<LibraryAPIItem> GetSearchList(const QString& keyword, const QMap<QString, QVariant>& filter);

    // Where the items that GetSearchList copies stand in the list: positions counted from
    // 0, in storage order.
    std::vector<size_t> GetSearchPositions(const QString& keyword, const QMap<QString, QVariant>& filter) const;
    // The date-time of the item at each position, in the order given; the empty text for
    // a position past the end.
    std::vector<QString> GetDateTimesAt(const std::vector<size_t>& positions) const;
    // The same date-times as numbers that order as the texts do (packedDateTime()), when
    // every one of them has the fixed "yyyy-MM-dd.hh:mm:ss" shape; false otherwise, with
    // numbers untouched.
    bool GetDateTimeNumbersAt(const std::vector<size_t>& positions, std::vector<quint64>& numbers) const;
    // Copies of the items at the positions, in the order given; a position past the end
    // is skipped.
    std::vector<LibraryAPIItem> GetItemsAt(const std::vector<size_t>& positions) const;

    // Lookups by item ID, case-blind, first match; the output is written only when found.
    bool GetItemWithID(const QString& id, LibraryAPIItem& item);
    bool GetFilePathWithID(const QString& id, QString& path);
    bool GetIconThumbnailPathWithID(const QString& id, QString& path);
    bool GetPreviewThumbnailPathWithID(const QString& id, QString& path);

    // A new default item with a random date-time; the caller owns it.
    LibraryAPIItem* newLibraryAPIItemWithRandomizedDate();

    // Appends a heap item; the storage takes ownership. The catalogue operations and
    // the fabric-list scan add their items through it, and so can a host or a test. The
    // item's type, date-time, paths and metadata map are made to share the storage's copy
    // of an equal value where it has one; every value stays as it was.
    void append(LibraryAPIItem* item);

    // The fabric-list scan and the per-kind sample catalogue; each appends.
    void generateAPIItemListForTandro();
    void generateAPIItemListForPatterns();
    void generateAPIItemListForTrims();
    void generateAPIItemListForFabrics();
    void generateAPIItemListForProjectFiles();
    void generateAPIItemListForAvatars();
    void generateAPIItemListForGarments();
    void generateAPIItemListForTopstitches();
    void generateAPIItemListForButtonHeads();
    void generateAPIItemListForButtonHoles();
    void generateAPIItemListForZipperPulers();
    void generateAPIItemListForZipperSliders();
    void generateAPIItemListForZipperTopStoppers();
    void generateAPIItemListForZipperBottomStoppers();
    void generateAPIItemListForMyModel();

private:
    APIStorage() = default;
    ~APIStorage();
    APIStorage(const APIStorage&) = delete;
    APIStorage& operator=(const APIStorage&) = delete;

    void deleteAllItems();
    static void itemsChanged();
    // Empties the list, the search index and the pools, leaving the items alone.
    void forgetItems();
    // Appends copies of the items at the count positions (each within the list), in the
    // order given.
    void appendCopies(const size_t* positions, size_t count, std::vector<LibraryAPIItem>& copies) const;

    static APIStorage* _instance;
    std::vector<LibraryAPIItem*> itemList;
    // The five metadata keys' values and the date-times of the items in itemList,
    // position for position.
    SearchIndex searchIndex;
    // The stored items' texts that tend to repeat (type, date-time, paths) and metadata
    // maps, one shared copy of each: copies of the items then touch those few copies,
    // which stay in the cache, instead of one apart per item. IDs and names, unique as a
    // rule, are left as they come.
    TextPool sharedTexts {MOST_SHARED_VALUES};
    MetaDataPool sharedMetaData {MOST_SHARED_VALUES};
    static constexpr int MOST_SHARED_VALUES = 1 << 14;
};

} // namespace ZEVAPISample
