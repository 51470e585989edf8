#pragma once

#include <QString>

#include <cstddef>
#include <vector>

namespace ZEVAPI {

// The storage positions of page pageNo (counted from 1) of pageSize items of a folder's
// listing: by date-time text in the exchange sort's order when byDateTime is set,
// otherwise storage order (reversed when not ascending). Page 0, a page size of 0 and a
// page past the end are empty; the last page may be short.
//
// The order is kept, process-wide, per folder, sort and direction, and made again only
// when the storage has changed since (APIStorage::generation()), so that the pages after
// a folder's first cost the same however many items the storage holds. The first page by
// date-time after a change makes only the head of the order that it shows (in time linear
// in the folder's size); the first page past that head makes the whole order, once.
std::vector<size_t> folderPage(const QString& folderID, bool byDateTime, bool ascending, unsigned int pageNo,
                               unsigned int pageSize);

} // namespace ZEVAPI
