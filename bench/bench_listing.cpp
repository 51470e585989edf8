// The item listing: a 20-item page of GetItemList against the same page written with
// QJsonDocument, and how the search, the date order and the paging grow with the storage.

#include "bench/BenchMain.h"
#include "bench/HeapPeak.h"

#include "dialogs/APISearchDialogSample.h"
#include "plugin/LibraryWindowImplPlugin.h"
#include "sample/APIStorage.h"
#include "sample/APIUtility.h"
#include "sample/SampleConstants.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using ZEVAPI::SORT_DATE;
using ZEVAPI::SORT_NONE;
using ZEVAPI::ZEV_FINDER_SORT;
using ZEVAPISample::APIStorage;
using ZEVAPISample::LibraryAPIItem;

constexpr unsigned int PAGE_SIZE = 20;
constexpr size_t CATALOGUE_SIZE = 116;
const std::string ALL_FOLDERS = "All";

// The plug-in object with the whole sample catalogue in its storage.
class Catalogue
{
public:
    Catalogue()
    {
        APIStorage* storage = APIStorage::getInstance();
        storage->generateAPIItemListForTandro();
        storage->generateAPIItemListForPatterns();
        storage->generateAPIItemListForTrims();
        storage->generateAPIItemListForFabrics();
        storage->generateAPIItemListForProjectFiles();
        storage->generateAPIItemListForAvatars();
        storage->generateAPIItemListForGarments();
        storage->generateAPIItemListForTopstitches();
        storage->generateAPIItemListForButtonHeads();
        storage->generateAPIItemListForButtonHoles();
        storage->generateAPIItemListForZipperPulers();
        storage->generateAPIItemListForZipperSliders();
        storage->generateAPIItemListForZipperTopStoppers();
        storage->generateAPIItemListForZipperBottomStoppers();
        storage->generateAPIItemListForMyModel();
    }

    std::vector<LibraryAPIItem> items() const { return APIStorage::getInstance()->GetSearchList(QString(), {}); }

    ZEVAPI::LibraryWindowImplPlugin plugin;
};

QJsonObject jsonObjectOf(const LibraryAPIItem& item)
{
    const QString& path = item.sampleItem.filePath;
    QJsonObject object;
    object.insert(QStringLiteral("itemID"), item.itemID);
    object.insert(QStringLiteral("type"),
                  !path.isEmpty() && QFileInfo(path).isDir() ? QStringLiteral("FOLDER") : QStringLiteral("FILE"));
    object.insert(QStringLiteral("name"), item.itemName);
    object.insert(QStringLiteral("path"), path);
    object.insert(QStringLiteral("dateTime"), item.dateTime);
    object.insert(QStringLiteral("fileSize"), qint64(item.fileSize));
    object.insert(QStringLiteral("thumbnailName"), item.sampleItem.iconThumbnailPath);
    if (!item.metaData.isEmpty()) {
        QJsonObject metaData;
        for (auto entry = item.metaData.cbegin(); entry != item.metaData.cend(); ++entry)
            metaData.insert(entry.key(), entry.value().toString());
        object.insert(QStringLiteral("metaData"), QJsonArray {metaData});
    }
    return object;
}

// The baseline writer: the same members through QJsonDocument, compact.
std::string qjsonPage(const std::vector<LibraryAPIItem>& page)
{
    QJsonArray array;
    for (const LibraryAPIItem& item : page)
        array.append(jsonObjectOf(item));
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

std::vector<LibraryAPIItem> pageOf(const std::vector<LibraryAPIItem>& items, unsigned int pageNo, unsigned int pageSize)
{
    const size_t first = size_t(pageNo - 1) * pageSize;
    if (pageNo == 0 || first >= items.size())
        return {};
    const size_t end = std::min(first + pageSize, items.size());
    return std::vector<LibraryAPIItem>(items.begin() + std::ptrdiff_t(first), items.begin() + std::ptrdiff_t(end));
}

// The baseline listing: the same search and page as GetItemList, written by qjsonPage.
std::string baselineItemList(const std::string& folderID, unsigned int pageNo, unsigned int pageSize, bool byDate)
{
    QMap<QString, QVariant> filter;
    filter.insert(META_DATA_KEY_0_DATA_TYPE, QString::fromUtf8(folderID.c_str()));
    std::vector<LibraryAPIItem> items = APIStorage::getInstance()->GetSearchList(QString(), filter);
    if (byDate)
        std::stable_sort(items.begin(), items.end(),
                         [](const LibraryAPIItem& a, const LibraryAPIItem& b) { return a.dateTime < b.dateTime; });
    return qjsonPage(pageOf(items, pageNo, pageSize));
}

bool sameJson(const std::string& a, const std::string& b)
{
    const QJsonDocument left = QJsonDocument::fromJson(QByteArray::fromStdString(a));
    const QJsonDocument right = QJsonDocument::fromJson(QByteArray::fromStdString(b));
    return left.isArray() && left == right;
}

bool distinctDateTimes(std::vector<LibraryAPIItem> items)
{
    std::sort(items.begin(), items.end(),
              [](const LibraryAPIItem& a, const LibraryAPIItem& b) { return a.dateTime < b.dateTime; });
    return std::adjacent_find(items.begin(), items.end(),
                              [](const LibraryAPIItem& a, const LibraryAPIItem& b) { return a.dateTime == b.dateTime; })
        == items.end();
}

// Checks that the catalogue is the expected one and that both writers give the same
// page; false (with the benchmark skipped) otherwise.
bool readyToCompare(benchmark::State& state, Catalogue& catalogue, ZEV_FINDER_SORT sort)
{
    const std::vector<LibraryAPIItem> items = catalogue.items();
    if (items.size() != CATALOGUE_SIZE) {
        state.SkipWithError("the catalogue does not hold 116 items");
        return false;
    }
    // Items with equal date-times may legitimately come out in another order.
    if (sort != SORT_NONE && !distinctDateTimes(items))
        return true;
    const std::string product = catalogue.plugin.GetItemList(ALL_FOLDERS, 1, PAGE_SIZE, sort, true, std::string());
    if (!sameJson(product, baselineItemList(ALL_FOLDERS, 1, PAGE_SIZE, sort != SORT_NONE))) {
        state.SkipWithError("GetItemList and the QJsonDocument page differ");
        return false;
    }
    return true;
}

void ItemListPage_GetItemList(benchmark::State& state, ZEV_FINDER_SORT sort)
{
    Catalogue catalogue;
    if (!readyToCompare(state, catalogue, sort))
        return;
    for ([[maybe_unused]] auto _ : state) {
        std::string page = catalogue.plugin.GetItemList(ALL_FOLDERS, 1, PAGE_SIZE, sort, true, std::string());
        benchmark::DoNotOptimize(page);
    }
}

void ItemListPage_QJsonBaseline(benchmark::State& state, ZEV_FINDER_SORT sort)
{
    Catalogue catalogue;
    if (!readyToCompare(state, catalogue, sort))
        return;
    for ([[maybe_unused]] auto _ : state) {
        std::string page = baselineItemList(ALL_FOLDERS, 1, PAGE_SIZE, sort != SORT_NONE);
        benchmark::DoNotOptimize(page);
    }
}

BENCHMARK_CAPTURE(ItemListPage_GetItemList, storage_order, SORT_NONE);
BENCHMARK_CAPTURE(ItemListPage_QJsonBaseline, storage_order, SORT_NONE);
BENCHMARK_CAPTURE(ItemListPage_GetItemList, by_date, SORT_DATE);
BENCHMARK_CAPTURE(ItemListPage_QJsonBaseline, by_date, SORT_DATE);

// The writers alone, on the same 20 items.
void PageWriter_ItemListJson(benchmark::State& state)
{
    Catalogue catalogue;
    const std::vector<LibraryAPIItem> page = pageOf(catalogue.items(), 1, PAGE_SIZE);
    for ([[maybe_unused]] auto _ : state) {
        std::string text = generateJSONFromLibraryAPIItemList(page).toUtf8().toStdString();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(PageWriter_ItemListJson);

void PageWriter_QJsonBaseline(benchmark::State& state)
{
    Catalogue catalogue;
    const std::vector<LibraryAPIItem> page = pageOf(catalogue.items(), 1, PAGE_SIZE);
    for ([[maybe_unused]] auto _ : state) {
        std::string text = qjsonPage(page);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(PageWriter_QJsonBaseline);

// A copy that shares no text with the original, so a storage is not a few strings
// referenced many times over.
QString deepCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

// The two kinds of storage the growth benchmarks fill. CATALOGUE_COPIES: copies of the
// 116 catalogue items over and over, only ID and name made unique, so copies of one item
// have equal texts, maps and date-times (which tie). DISTINCT_TEXTS: every ID, name, path
// and date-time differs, and so does every metadata map (an "Item No." of its own), as in
// a real store; the five indexed values stay the catalogue's. CATALOGUE_COPIES_TEXTS_TOGETHER
// is the first with each item's ID and name made again once every item exists, one after
// another, so that they lie in storage order on the heap instead of each among its own
// item's blocks: not a store a host makes, it shows how much of the search's growth is
// where the items' own texts lie.
enum Store : int64_t { CATALOGUE_COPIES = 0, DISTINCT_TEXTS = 1, CATALOGUE_COPIES_TEXTS_TOGETHER = 2 };

const char* storeName(int64_t store)
{
    switch (store) {
    case DISTINCT_TEXTS:
        return "distinct_texts";
    case CATALOGUE_COPIES_TEXTS_TOGETHER:
        return "catalogue_copies_texts_together";
    default:
        return "catalogue_copies";
    }
}

// A date-time of the fixed shape for each serial below 2^20, a different one for each, in
// an order unrelated to the serials' (an odd multiplier permutes the numbers modulo 2^20).
QString distinctDateTime(size_t serial)
{
    const quint64 value = (quint64(serial) * 2654435761u) % (quint64(1) << 20);
    return QStringLiteral("2020-%1-%2.%3:%4:%5")
        .arg(1 + value / (86400 * 28) % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + value / 86400 % 28, 2, 10, QLatin1Char('0'))
        .arg(value / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(value / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(value % 60, 2, 10, QLatin1Char('0'));
}

LibraryAPIItem* detachedCopy(const LibraryAPIItem& item, size_t serial, Store store)
{
    auto* copy = new LibraryAPIItem;
    const QString suffix = QStringLiteral("#%1").arg(serial);
    const bool distinct = store == DISTINCT_TEXTS;
    const auto text = [&](const QString& original) { return distinct ? original + suffix : deepCopy(original); };
    copy->itemID = item.itemID + suffix;
    copy->itemName = item.itemName + suffix;
    copy->itemType = deepCopy(item.itemType);
    copy->dateTime = distinct ? distinctDateTime(serial) : deepCopy(item.dateTime);
    copy->fileSize = item.fileSize;
    for (auto entry = item.metaData.cbegin(); entry != item.metaData.cend(); ++entry)
        copy->metaData.insert(deepCopy(entry.key()), QVariant(deepCopy(entry.value().toString())));
    if (distinct)
        copy->metaData.insert(QStringLiteral("Item No."), QVariant(QString::number(serial)));
    copy->sampleItem.filePath = text(item.sampleItem.filePath);
    copy->sampleItem.iconThumbnailPath = text(item.sampleItem.iconThumbnailPath);
    copy->sampleItem.previewThumbnailPath = text(item.sampleItem.previewThumbnailPath);
    return copy;
}

// The plug-in object with a storage of up to itemCount copies of the catalogue items, in
// catalogue order over and over, at every size (116 too), so that sizes differ only in
// their number of items. Each copy is made with texts of its own; the storage keeps one
// copy of texts that repeat. The copies are this object's; the storage holds the first
// of them.
class GrownStorage
{
public:
    explicit GrownStorage(size_t itemCount, Store store = CATALOGUE_COPIES)
    {
        const std::vector<LibraryAPIItem> originals = catalogue.items();
        if (originals.size() != CATALOGUE_SIZE || itemCount < CATALOGUE_SIZE)
            return;
        copies.reserve(itemCount);
        for (size_t serial = 0; serial < itemCount; ++serial)
            copies.push_back(detachedCopy(originals[serial % originals.size()], serial, store));
        if (store == CATALOGUE_COPIES_TEXTS_TOGETHER)
            makeOwnTextsTogether();
        restore();
    }

    ~GrownStorage()
    {
        APIStorage::getInstance()->initialize();
        qDeleteAll(copies);
    }

    GrownStorage(const GrownStorage&) = delete;
    GrownStorage& operator=(const GrownStorage&) = delete;

    // False, with the benchmark skipped, when the catalogue is not whole.
    bool ready(benchmark::State& state) const
    {
        if (copies.empty())
            state.SkipWithError("the catalogue does not hold 116 items");
        return !copies.empty();
    }

    // The first itemCount items (all by default) stored anew: a change of the storage, so
    // the next listing orders again.
    void restore(size_t itemCount = size_t(-1))
    {
        APIStorage* storage = APIStorage::getInstance();
        storage->initialize();
        for (size_t i = 0; i < std::min(itemCount, copies.size()); ++i)
            storage->append(copies[i]);
    }

    const std::vector<LibraryAPIItem*>& items() const { return copies; }
    ZEVAPI::LibraryWindowImplPlugin& plugin() { return catalogue.plugin; }

private:
    // Every ID and name made anew in storage order, all before any old one is let go, so
    // that the allocator cannot hand a new text the block an old one has just left.
    void makeOwnTextsTogether()
    {
        std::vector<QString> made;
        made.reserve(2 * copies.size());
        for (const LibraryAPIItem* copy : copies) {
            made.push_back(deepCopy(copy->itemID));
            made.push_back(deepCopy(copy->itemName));
        }
        for (size_t i = 0; i < copies.size(); ++i) {
            copies[i]->itemID = made[2 * i];
            copies[i]->itemName = made[2 * i + 1];
        }
    }

    Catalogue catalogue;
    std::vector<LibraryAPIItem*> copies;
};

// Nanoseconds that work() takes, done repetitions times in a row.
template <typename Work> double timed(int repetitions, Work work)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < repetitions; ++i)
        work();
    return double(clock.nsecsElapsed());
}

// What timedInTurns() measured: each work's nanoseconds per round, and the rounds' ratios
// of the first to the second.
struct TimesInTurns
{
    std::vector<double> first, second, ratios;
};

// Times two works once in each of the state's rounds, the one that goes first changing from
// round to round, so that neither gains from running after the other. Each work returns
// its own nanoseconds.
template <typename First, typename Second>
TimesInTurns timedInTurns(benchmark::State& state, First first, Second second)
{
    TimesInTurns times;
    int round = 0;
    for ([[maybe_unused]] auto _ : state) {
        double ns[2] = {};
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (round + turn) % 2;
            ns[which] = which == 0 ? first() : second();
        }
        times.first.push_back(ns[0]);
        times.second.push_back(ns[1]);
        times.ratios.push_back(ns[0] / ns[1]);
        ++round;
    }
    return times;
}

// Enough repetitions at itemCount items to visit about 300,000 items in one timing.
int repetitionsFor(size_t itemCount)
{
    return int(std::max<size_t>(1, 300000 / itemCount));
}

long minorPageFaults()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Nanoseconds this thread has spent in the kernel so far (page faults, the clearing of
// fresh pages, unmapping), as the kernel accounts them.
double kernelNanoseconds()
{
    struct rusage usage = {};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_stime.tv_sec) * 1e9 + double(usage.ru_stime.tv_usec) * 1e3;
}

// Five entries as the search dialog sends them: one "All", the others real substring
// tests; items without a season or a service division fail.
QMap<QString, QVariant> fiveEntryFilter()
{
    QMap<QString, QVariant> filter;
    filter.insert(META_DATA_KEY_0_DATA_TYPE, QString());
    filter.insert(META_DATA_KEY_1_SERVICE_DIVISION, QStringLiteral("Service Division"));
    filter.insert(META_DATA_KEY_2_BRAND, QStringLiteral("All"));
    filter.insert(META_DATA_KEY_3_PRODUCT_TYPE, QString());
    filter.insert(META_DATA_KEY_4_SEASON_CREATED, QStringLiteral(" 2"));
    return filter;
}

void SearchList_FiveEntryFilter(benchmark::State& state)
{
    const size_t itemCount = size_t(state.range(0));
    GrownStorage grown(itemCount);
    if (!grown.ready(state))
        return;
    APIStorage* storage = APIStorage::getInstance();
    const QMap<QString, QVariant> filter = fiveEntryFilter();

    // A few searches first, so that the heap has grown to what a search needs, as in a
    // host that has been running a while.
    for (int warmUp = 0; warmUp < 3; ++warmUp)
        benchmark::DoNotOptimize(storage->GetSearchList(QString(), filter));

    size_t matches = 0;
    const long faultsBefore = minorPageFaults();
    for ([[maybe_unused]] auto _ : state) {
        std::vector<LibraryAPIItem> found = storage->GetSearchList(QString(), filter);
        matches = found.size();
        benchmark::DoNotOptimize(found);
    }
    const long faults = minorPageFaults() - faultsBefore;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(itemCount));
    state.counters["matches"] = double(matches);
    state.counters["page_faults"] = state.iterations() ? double(faults) / double(state.iterations()) : 0.0;
    state.counters["per_item"] = benchmark::Counter(
        double(itemCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// 116 and 10,000 are the figures compared; 1,000 and 100,000 show where the cost per item
// settles once the items no longer fit in the caches.
BENCHMARK(SearchList_FiveEntryFilter)->Arg(116)->Arg(1000)->Arg(10000)->Arg(100000);

// The items of the storage that a search with the filter finds, as the storage's own
// records, and a copy of them the way the search copies its matches: the floor a search
// is compared with.
std::vector<const LibraryAPIItem*> matchesOf(const GrownStorage& grown, const QMap<QString, QVariant>& filter)
{
    std::vector<const LibraryAPIItem*> matches;
    for (size_t position : APIStorage::getInstance()->GetSearchPositions(QString(), filter))
        matches.push_back(grown.items()[position]);
    return matches;
}

void copyMatches(const std::vector<const LibraryAPIItem*>& matches)
{
    std::vector<LibraryAPIItem> copied;
    copied.reserve(matches.size());
    for (const LibraryAPIItem* item : matches)
        copied.push_back(*item);
    benchmark::DoNotOptimize(copied);
}

// The search's growth with its sizes alternating: each round times the search at both
// sizes, the order swapping from round to round, so that both see the same machine load.
// The figure is the median of the rounds' own ratios of the cost per item, larger /
// smaller. Copying the same matches is timed beside it at each size, for how much of the
// growth is the copies' own, and so is the kernel's share of the searches' time (summed
// over all rounds, as the kernel accounts it): a result too large for the C library to
// keep in its heap is mapped afresh at every search, its pages cleared by the kernel.
void SearchList_AlternatingSizes(benchmark::State& state)
{
    const size_t sizes[2] = {size_t(state.range(0)), size_t(state.range(1))};
    GrownStorage grown(sizes[1], Store(state.range(2)));
    state.SetLabel(storeName(state.range(2)));
    if (!grown.ready(state))
        return;
    APIStorage* storage = APIStorage::getInstance();
    const QMap<QString, QVariant> filter = fiveEntryFilter();
    const auto search = [&] { benchmark::DoNotOptimize(storage->GetSearchList(QString(), filter)); };
    std::vector<const LibraryAPIItem*> matches[2];
    for (int which = 0; which < 2; ++which) {
        grown.restore(sizes[which]);
        matches[which] = matchesOf(grown, filter);
    }
    std::vector<double> perItem[2], copyPerItem[2], ratios, copyRatios;
    double kernelNs[2] = {}, itemsSearched[2] = {};
    int round = 0;
    for ([[maybe_unused]] auto _ : state) {
        double ns[2] = {}, copyNs[2] = {};
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (round + turn) % 2;
            const int repetitions = repetitionsFor(sizes[which]);
            const double items = double(repetitions) * double(sizes[which]);
            grown.restore(sizes[which]);
            search();
            const double kernelBefore = kernelNanoseconds();
            ns[which] = timed(repetitions, search) / items;
            kernelNs[which] += kernelNanoseconds() - kernelBefore;
            itemsSearched[which] += items;
            copyNs[which] = timed(repetitions, [&] { copyMatches(matches[which]); }) / items;
            perItem[which].push_back(ns[which]);
            copyPerItem[which].push_back(copyNs[which]);
        }
        ratios.push_back(ns[1] / ns[0]);
        copyRatios.push_back(copyNs[1] / copyNs[0]);
        ++round;
    }
    state.counters["smaller_ns_per_item"] = median(perItem[0]);
    state.counters["larger_ns_per_item"] = median(perItem[1]);
    state.counters["ratio"] = median(ratios);
    state.counters["copy_smaller_ns_per_item"] = median(copyPerItem[0]);
    state.counters["copy_larger_ns_per_item"] = median(copyPerItem[1]);
    state.counters["copy_ratio"] = median(copyRatios);
    state.counters["kernel_smaller_ns_per_item"] = kernelNs[0] / std::max(1.0, itemsSearched[0]);
    state.counters["kernel_larger_ns_per_item"] = kernelNs[1] / std::max(1.0, itemsSearched[1]);
}
BENCHMARK(SearchList_AlternatingSizes)
    ->Args({116, 10000, CATALOGUE_COPIES})
    ->Args({10000, 1000000, CATALOGUE_COPIES})
    ->Args({116, 10000, DISTINCT_TEXTS})
    ->Args({10000, 1000000, DISTINCT_TEXTS})
    ->Args({10000, 1000000, CATALOGUE_COPIES_TEXTS_TOGETHER})
    ->Iterations(11)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The search against copying its matches: the same items, found beforehand, copied into
// a result in the same way, the two alternating from round to round.
void SearchList_VersusCopyingMatches(benchmark::State& state)
{
    const size_t itemCount = size_t(state.range(0));
    GrownStorage grown(itemCount);
    if (!grown.ready(state))
        return;
    APIStorage* storage = APIStorage::getInstance();
    const QMap<QString, QVariant> filter = fiveEntryFilter();
    const std::vector<const LibraryAPIItem*> matches = matchesOf(grown, filter);
    const auto search = [&] { benchmark::DoNotOptimize(storage->GetSearchList(QString(), filter)); };
    const auto copy = [&] { copyMatches(matches); };
    search();
    copy();
    const int repetitions = repetitionsFor(itemCount);
    const TimesInTurns times = timedInTurns(
        state, [&] { return timed(repetitions, search); }, [&] { return timed(repetitions, copy); });
    state.counters["matches"] = double(matches.size());
    state.counters["search_ms"] = median(times.first) / repetitions / 1e6;
    state.counters["copy_ms"] = median(times.second) / repetitions / 1e6;
    state.counters["ratio"] = median(times.ratios);
}
BENCHMARK(SearchList_VersusCopyingMatches)->Arg(10000)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

// The search dialog's result (its search, then the JSON of every match, as OK makes it)
// against the writer alone on the same items, alternating. Every criterion is "All", so
// every stored item is a match.
void SearchDialog_ResultVersusWriter(benchmark::State& state)
{
    const size_t itemCount = size_t(state.range(0));
    GrownStorage grown(itemCount);
    if (!grown.ready(state))
        return;
    ZEVAPISample::APISearchDialogSample dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint,
                                               ZEVAPISample::SEARCH_MODE_NONE);
    const std::vector<LibraryAPIItem> items = dialog.GetSearchItemList();
    if (items.size() != itemCount) {
        state.SkipWithError("the dialog does not find every item");
        return;
    }
    dialog.calculateSampleSearchResult();
    if (QString::fromStdString(dialog.GetSearchResult()) != generateJSONFromLibraryAPIItemList(items)) {
        state.SkipWithError("the dialog's result is not the writer's text");
        return;
    }
    const TimesInTurns times = timedInTurns(
        state, [&] { return timed(1, [&] { dialog.calculateSampleSearchResult(); }); },
        [&] { return timed(1, [&] { benchmark::DoNotOptimize(generateJSONFromLibraryAPIItemList(items)); }); });
    state.counters["dialog_ns_per_item"] = median(times.first) / double(itemCount);
    state.counters["writer_ns_per_item"] = median(times.second) / double(itemCount);
    state.counters["ratio"] = median(times.ratios);
}
BENCHMARK(SearchDialog_ResultVersusWriter)->Arg(10000)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);

// A folder's first page by date-time after a change of the storage: the whole order is
// made again, exchange-sort ties included. The cost per stored item between 116 and 1,000
// items shows how the ordering grows.
void ItemListByDate_PerStoredItem(benchmark::State& state)
{
    const size_t itemCount = size_t(state.range(0));
    GrownStorage grown(itemCount);
    if (!grown.ready(state))
        return;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        grown.restore();
        state.ResumeTiming();
        std::string page = grown.plugin().GetItemList(ALL_FOLDERS, 1, PAGE_SIZE, SORT_DATE, true, std::string());
        benchmark::DoNotOptimize(page);
    }
    state.counters["per_item"] = benchmark::Counter(
        double(itemCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ItemListByDate_PerStoredItem)->Arg(116)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same first page by date-time after a change at 1,000, 100,000 and 1,000,000 stored
// items, the sizes rotating from round to round. At each size the median over its
// repetitions (each after a change of its own, untimed) is the round's cost per item; the
// figures are the medians of the rounds' own ratios against 1,000 items. With the second
// argument 2, page 2 is timed instead, right after page 1 (untimed): the first page past
// the head that page 1 made, which makes the whole order.
void ItemListByDate_AlternatingSizes(benchmark::State& state)
{
    const size_t sizes[3] = {1000, 100000, 1000000};
    const unsigned int timedPage = unsigned(state.range(1));
    GrownStorage grown(sizes[2], Store(state.range(0)));
    state.SetLabel(storeName(state.range(0)));
    if (!grown.ready(state))
        return;
    const auto page = [&](unsigned int pageNo) {
        benchmark::DoNotOptimize(
            grown.plugin().GetItemList(ALL_FOLDERS, pageNo, PAGE_SIZE, SORT_DATE, true, std::string()));
    };
    std::vector<double> perItem[3], ratios[3];
    int round = 0;
    for ([[maybe_unused]] auto _ : state) {
        double ns[3] = {};
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (round + turn) % 3;
            std::vector<double> runs;
            for (int repetition = 0; repetition < repetitionsFor(sizes[which] * 20); ++repetition) {
                grown.restore(sizes[which]);
                if (timedPage > 1)
                    page(1);
                runs.push_back(timed(1, [&] { page(timedPage); }));
            }
            ns[which] = median(runs) / double(sizes[which]);
            perItem[which].push_back(ns[which]);
        }
        for (int which = 1; which < 3; ++which)
            ratios[which].push_back(ns[which] / ns[0]);
        ++round;
    }
    state.counters["ns_per_item_1000"] = median(perItem[0]);
    state.counters["ns_per_item_100000"] = median(perItem[1]);
    state.counters["ns_per_item_1000000"] = median(perItem[2]);
    state.counters["ratio_100000"] = median(ratios[1]);
    state.counters["ratio_1000000"] = median(ratios[2]);
}
BENCHMARK(ItemListByDate_AlternatingSizes)
    ->ArgNames({"store", "page"})
    ->Args({CATALOGUE_COPIES, 1})
    ->Args({DISTINCT_TEXTS, 1})
    ->Args({CATALOGUE_COPIES, 2})
    ->Args({DISTINCT_TEXTS, 2})
    ->Iterations(6)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The most heap the first page by date-time after a change holds at once, over what the
// process held before it, at 1,000,000 stored items (one page each iteration).
void ItemListByDate_FirstPagePeakMemory(benchmark::State& state)
{
    const size_t itemCount = size_t(state.range(0));
    GrownStorage grown(itemCount, Store(state.range(1)));
    state.SetLabel(storeName(state.range(1)));
    if (!grown.ready(state))
        return;
    std::vector<double> peaks;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        grown.restore();
        const size_t before = heapInUse();
        resetHeapPeak();
        state.ResumeTiming();
        std::string page = grown.plugin().GetItemList(ALL_FOLDERS, 1, PAGE_SIZE, SORT_DATE, true, std::string());
        benchmark::DoNotOptimize(page);
        peaks.push_back(double(heapPeak() - before));
    }
    state.counters["peak_MB"] = median(peaks) / 1e6;
}
BENCHMARK(ItemListByDate_FirstPagePeakMemory)
    ->Args({1000000, CATALOGUE_COPIES})
    ->Args({1000000, DISTINCT_TEXTS})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The most heap the search dialog's result holds at once on its way to the host's text:
// the search, the JSON and GetSearchResult's UTF-8, over what the process held before,
// per character of the text (ASCII here, so one byte each). The floor is the texts that
// must exist together: the Qt string (2 bytes a character) and the host's bytes (1).
void SearchDialog_ResultPeakMemory(benchmark::State& state)
{
    const size_t itemCount = size_t(state.range(0));
    GrownStorage grown(itemCount, Store(state.range(1)));
    state.SetLabel(storeName(state.range(1)));
    if (!grown.ready(state))
        return;
    std::vector<double> perCharacter;
    size_t characters = 0;
    for ([[maybe_unused]] auto _ : state) {
        ZEVAPISample::APISearchDialogSample dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint,
                                                   ZEVAPISample::SEARCH_MODE_NONE);
        const size_t before = heapInUse();
        resetHeapPeak();
        dialog.calculateSampleSearchResult();
        const std::string text = dialog.GetSearchResult();
        characters = text.size();
        perCharacter.push_back(double(heapPeak() - before) / double(std::max<size_t>(1, characters)));
    }
    state.counters["characters"] = double(characters);
    state.counters["peak_bytes_per_character"] = median(perCharacter);
}
BENCHMARK(SearchDialog_ResultPeakMemory)
    ->Args({100000, CATALOGUE_COPIES})
    ->Args({100000, DISTINCT_TEXTS})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The host scrolling on: page 2 by date-time, after the folder's first page was listed.
// A page should cost the same however many items the storage holds.
void ItemListPage_AfterFirstPage(benchmark::State& state)
{
    const size_t itemCount = size_t(state.range(0));
    GrownStorage grown(itemCount);
    if (!grown.ready(state))
        return;
    const std::string first = grown.plugin().GetItemList(ALL_FOLDERS, 1, PAGE_SIZE, SORT_DATE, true, std::string());
    benchmark::DoNotOptimize(first);
    for ([[maybe_unused]] auto _ : state) {
        std::string page = grown.plugin().GetItemList(ALL_FOLDERS, 2, PAGE_SIZE, SORT_DATE, true, std::string());
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(ItemListPage_AfterFirstPage)->Arg(116)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

ZEV_BENCHMARK_MAIN();
