// Computes the order in which the listing's exchange sort leaves a list of keys.

#include "plugin/ExchangeSortOrder.h"

#include <algorithm>
#include <numeric>

namespace ZEVAPI {

namespace {

// Counts over the slots 0..size-1: add at a slot, sum of a prefix, and the slot holding
// the k-th unit (from 0), each in O(log size).
class FenwickTree
{
public:
    void reset(size_t size)
    {
        sums.assign(size + 1, 0);
        highestStep = 1;
        while (highestStep * 2 <= size)
            highestStep *= 2;
    }

    void add(size_t slot, int delta)
    {
        for (size_t i = slot + 1; i < sums.size(); i += i & (~i + 1))
            sums[i] += delta;
    }

    // The sum over the slots before slot.
    long sumBefore(size_t slot) const
    {
        long sum = 0;
        for (size_t i = slot; i > 0; i -= i & (~i + 1))
            sum += sums[i];
        return sum;
    }

    // The slot in which the running sum first exceeds k; every count must be 0 or 1.
    size_t slotOfUnit(long k) const
    {
        size_t slot = 0;
        for (size_t step = highestStep; step > 0; step /= 2) {
            if (slot + step < sums.size() && sums[slot + step] <= k) {
                slot += step;
                k -= sums[slot];
            }
        }
        return slot;
    }

private:
    // 32 bits (fewer than 2^31 keys are ever sorted), so that the tree takes less of the cache.
    std::vector<qint32> sums;
    size_t highestStep = 1;
};

// A set of the positions 0..size-1 that counts its members before a position in
// O(log size): one bit per position, and the counts per 64 positions in a FenwickTree, so
// that a million positions take 192 KiB and stay in the core's cache.
class PositionSet
{
public:
    explicit PositionSet(size_t size)
        : bits((size + 63) / 64, 0)
    {
        wordCounts.reset(bits.size());
    }

    // Adds a position that is not in the set yet.
    void add(size_t position)
    {
        bits[position / 64] |= quint64(1) << (position % 64);
        wordCounts.add(position / 64, 1);
    }

    long countBefore(size_t position) const
    {
        const size_t word = position / 64;
        const quint64 lowerBits = (quint64(1) << (position % 64)) - 1;
        const long inWord = word < bits.size() ? long(__builtin_popcountll(bits[word] & lowerBits)) : 0;
        return wordCounts.sumBefore(word) + inWord;
    }

private:
    std::vector<quint64> bits;
    FenwickTree wordCounts;
};

// How the exchange sort treats a group of equal keys. The pass for position i carries the
// best item found so far along the rest of the list; each item that orders before it
// takes position i and leaves the one it displaced in its own slot. Items of the group
// are therefore moved only by items that order before the group, and what that does to
// the group's order is a queue: walking the list in its original order, each item of the
// group joins the back, and each item that orders before the group, met while the queue
// is not empty, sends the queue's front to the back. The final queue is the group's order
// in the result. The groups themselves follow one another in key order.
//
// The queue is kept as a ring: the k-th item of the group is inserted at the ring index
// just behind the front, and r items ordering before the group between it and the next
// member move the front on by r. Where each item ends up in the ring is then found
// backwards, the last inserted taking its index among the free slots first.
//
// The exchange sort's order from byKey, the positions sorted by key and, among equal
// keys, by position; sameKey(a, b) tells whether byKey[a] and byKey[b] have equal keys.
template <typename SameKey> std::vector<size_t> orderOfGroups(const std::vector<size_t>& byKey, SameKey sameKey)
{
    const size_t count = byKey.size();
    std::vector<size_t> order;
    order.reserve(count);
    PositionSet orderedBefore(count); // the original positions of the groups already placed
    FenwickTree freeSlots;
    std::vector<size_t> insertedAt;
    std::vector<size_t> ring;

    for (size_t first = 0; first < count;) {
        size_t end = first + 1;
        while (end < count && sameKey(first, end))
            ++end;
        const size_t size = end - first;

        if (size == 1) {
            order.push_back(byKey[first]);
        } else {
            insertedAt.resize(size);
            size_t front = 0;
            // The items placed before a member's position; none is at a member's own
            // position, and every one of the `first` items placed lies before the end.
            long placedBefore = orderedBefore.countBefore(byKey[first]);
            for (size_t k = 0; k < size; ++k) {
                const long placedBeforeNext
                    = k + 1 < size ? orderedBefore.countBefore(byKey[first + k + 1]) : long(first);
                const long passing = placedBeforeNext - placedBefore;
                placedBefore = placedBeforeNext;
                insertedAt[k] = front;
                front = (front + 1 + size_t(passing)) % (k + 1);
            }
            freeSlots.reset(size);
            for (size_t slot = 0; slot < size; ++slot)
                freeSlots.add(slot, 1);
            ring.resize(size);
            for (size_t k = size; k-- > 0;) {
                const size_t slot = freeSlots.slotOfUnit(long(insertedAt[k]));
                ring[slot] = byKey[first + k];
                freeSlots.add(slot, -1);
            }
            for (size_t i = 0; i < size; ++i)
                order.push_back(ring[(front + i) % size]);
        }

        for (size_t i = first; i < end; ++i)
            orderedBefore.add(byKey[i]);
        first = end;
    }
    return order;
}

// The head of the order around its boundary key, the count-th: where(i) tells whether the
// key at i orders before it (< 0), ties with it (0) or orders after it (> 0), and
// orderOf(indices) gives the whole order of the keys at those indices (increasing), as
// indices into them. The keys before the boundary come first, in the order of their own
// subsequence: a group's order depends only on where the keys that order before it stand
// among its members, and those all belong to the subsequence. Then the boundary's tie
// group, by the queue of orderOfGroups() walked directly: fewer than count keys order
// before it, so it turns at most that many times.
template <typename Where, typename OrderOf>
std::vector<size_t> headAroundBoundary(size_t size, Where where, OrderOf orderOf)
{
    std::vector<size_t> before, ties;
    for (size_t i = 0; i < size; ++i) {
        const int side = where(i);
        if (side < 0)
            before.push_back(i);
        else if (side == 0)
            ties.push_back(i);
    }
    std::vector<size_t> head;
    head.reserve(before.size() + ties.size());
    for (size_t index : orderOf(before))
        head.push_back(before[index]);

    std::vector<size_t> queue;
    queue.reserve(ties.size() + before.size());
    size_t front = 0;
    size_t nextBefore = 0;
    const auto passUpTo = [&](size_t end) {
        for (; nextBefore < before.size() && before[nextBefore] < end; ++nextBefore) {
            if (front < queue.size())
                queue.push_back(queue[front++]);
        }
    };
    for (size_t member : ties) {
        passUpTo(member);
        queue.push_back(member);
    }
    passUpTo(size);
    head.insert(head.end(), queue.begin() + std::ptrdiff_t(front), queue.end());
    return head;
}

// The keys at the indices, in their order.
template <typename Key> std::vector<Key> keysAt(const std::vector<Key>& keys, const std::vector<size_t>& indices)
{
    std::vector<Key> selected;
    selected.reserve(indices.size());
    for (size_t index : indices)
        selected.push_back(keys[index]);
    return selected;
}

} // namespace

std::vector<size_t> exchangeSortOrder(const std::vector<QString>& keys, bool ascending)
{
    const size_t count = keys.size();
    const auto before
        = [&keys, ascending](size_t a, size_t b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; };
    std::vector<size_t> byKey(count);
    std::iota(byKey.begin(), byKey.end(), size_t(0));
    // Members of a group in their original order.
    std::sort(byKey.begin(), byKey.end(),
              [&before](size_t a, size_t b) { return before(a, b) || (!before(b, a) && a < b); });
    return orderOfGroups(byKey, [&keys, &byKey](size_t a, size_t b) { return keys[byKey[a]] == keys[byKey[b]]; });
}

std::vector<size_t> exchangeSortOrder(const std::vector<quint64>& keys, bool ascending)
{
    // (number, position) pairs sorted in place of keys reached through their positions.
    struct NumberAt
    {
        quint64 number;
        size_t position;
    };
    std::vector<NumberAt> sorted(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        // Descending, the larger number orders first; equal ones still by position.
        sorted[i] = {ascending ? keys[i] : ~keys[i], i};
    std::sort(sorted.begin(), sorted.end(), [](const NumberAt& a, const NumberAt& b) {
        return a.number < b.number || (a.number == b.number && a.position < b.position);
    });
    std::vector<size_t> byKey(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        byKey[i] = sorted[i].position;
    return orderOfGroups(byKey, [&sorted](size_t a, size_t b) { return sorted[a].number == sorted[b].number; });
}

std::vector<size_t> exchangeSortOrderHead(const std::vector<QString>& keys, bool ascending, size_t count)
{
    if (count >= keys.size())
        return exchangeSortOrder(keys, ascending);
    if (count == 0)
        return {};
    const auto before
        = [&keys, ascending](size_t a, size_t b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; };
    std::vector<size_t> indices(keys.size());
    std::iota(indices.begin(), indices.end(), size_t(0));
    std::nth_element(indices.begin(), indices.begin() + std::ptrdiff_t(count - 1), indices.end(), before);
    const size_t boundary = indices[count - 1];
    indices = {};
    return headAroundBoundary(
        keys.size(), [&](size_t i) { return before(i, boundary) ? -1 : before(boundary, i) ? 1 : 0; },
        [&](const std::vector<size_t>& subset) { return exchangeSortOrder(keysAt(keys, subset), ascending); });
}

std::vector<size_t> exchangeSortOrderHead(const std::vector<quint64>& keys, bool ascending, size_t count)
{
    if (count >= keys.size())
        return exchangeSortOrder(keys, ascending);
    if (count == 0)
        return {};
    // Descending, the larger number orders first.
    const auto rank = [ascending](quint64 key) { return ascending ? key : ~key; };
    quint64 boundary = 0;
    {
        std::vector<quint64> ranks(keys.size());
        std::transform(keys.begin(), keys.end(), ranks.begin(), rank);
        std::nth_element(ranks.begin(), ranks.begin() + std::ptrdiff_t(count - 1), ranks.end());
        boundary = ranks[count - 1];
    }
    return headAroundBoundary(
        keys.size(),
        [&](size_t i) {
            const quint64 key = rank(keys[i]);
            return key < boundary ? -1 : key == boundary ? 0 : 1;
        },
        [&](const std::vector<size_t>& subset) { return exchangeSortOrder(keysAt(keys, subset), ascending); });
}

} // namespace ZEVAPI
