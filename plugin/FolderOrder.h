#pragma once

#include <QString>

#include <cstddef>
#include <vector>

namespace ZEVAPI {

// The storage positions of a folder's items in listing order: by date-time text in the
// exchange sort's order when byDateTime is set, otherwise storage order (reversed when
// not ascending). The order is kept, process-wide, per folder, sort and direction, and
// made again only when the storage has changed since (APIStorage::generation()), so that
// the pages after a folder's first cost the same however many items the storage holds.
// The reference stays valid until the next call.
const std::vector<size_t>& folderOrder(const QString& folderID, bool byDateTime, bool ascending);

} // namespace ZEVAPI
