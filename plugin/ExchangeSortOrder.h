#pragma once

#include <QString>

#include <cstddef>
#include <vector>

namespace ZEVAPI {

// The order in which the listing's exchange sort leaves a list whose sort keys are keys:
// for each position from the first, every later item that orders before it (after it,
// when descending; keys compared as text by UTF-16 code units) takes its place at once.
// Equal keys are never exchanged with each other directly, so ties come out in the order
// that sort gives, not a stable one. Returns indices into keys. O(n log n) for every input;
// when every key has the fixed "yyyy-MM-dd.hh:mm:ss" shape of the storage's date-times,
// the keys are sorted as numbers, which order as the texts do.
std::vector<size_t> exchangeSortOrder(const std::vector<QString>& keys, bool ascending);

} // namespace ZEVAPI
