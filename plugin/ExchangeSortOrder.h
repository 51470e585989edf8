#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace ZEVAPI {

// The order in which the listing's exchange sort leaves a list whose sort keys are keys:
// for each position from the first, every later item that orders before it (after it,
// when descending; keys compared as text by UTF-16 code units) takes its place at once.
// Equal keys are never exchanged with each other directly, so ties come out in the order
// that sort gives, not a stable one. Returns indices into keys. O(n log n) for every input.
std::vector<size_t> exchangeSortOrder(const std::vector<QString>& keys, bool ascending);
// The same order for keys that are numbers ordering as the texts would (packedDateTime()),
// which sort without reaching into texts.
std::vector<size_t> exchangeSortOrder(const std::vector<quint64>& keys, bool ascending);

// The head of the same order: its first entries, at least count of them (all of them when
// there are no more keys), exactly as the whole order has them. It holds every key that
// orders before the count-th and then that key's whole tie group, so it is found in time
// linear in the number of keys: a selection of the count-th key, one pass that gathers
// the keys up to it, and a walk of its tie group past the fewer than count keys before it.
std::vector<size_t> exchangeSortOrderHead(const std::vector<QString>& keys, bool ascending, size_t count);
std::vector<size_t> exchangeSortOrderHead(const std::vector<quint64>& keys, bool ascending, size_t count);

} // namespace ZEVAPI
