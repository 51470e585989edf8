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

    void add(size_t slot, long delta)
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
    std::vector<long> sums;
    size_t highestStep = 1;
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
// The exchange sort's order from byKey, the positions sorted by key and, among equal
// keys, by position; sameKey(a, b) tells whether byKey[a] and byKey[b] have equal keys.
template <typename SameKey> std::vector<size_t> orderOfGroups(const std::vector<size_t>& byKey, SameKey sameKey)
{
    const size_t count = byKey.size();
    std::vector<size_t> order;
    order.reserve(count);
    FenwickTree orderedBefore; // the original positions of the groups already placed
    orderedBefore.reset(count);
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
            for (size_t k = 0; k < size; ++k) {
                const size_t position = byKey[first + k];
                const size_t nextMember = k + 1 < size ? byKey[first + k + 1] : count;
                const long passing = orderedBefore.sumBefore(nextMember) - orderedBefore.sumBefore(position + 1);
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
            orderedBefore.add(byKey[i], 1);
        first = end;
    }
    return order;
}

// A date-time of the fixed "yyyy-MM-dd.hh:mm:ss" shape: 19 characters, ASCII digits in
// the 14 digit places and the separators in theirs.
constexpr char DATE_TIME_SHAPE[] = "0000-00-00.00:00:00";
constexpr int DATE_TIME_LENGTH = sizeof(DATE_TIME_SHAPE) - 1;

// The digits of a date-time of the fixed shape as one number. Texts of that shape differ
// only in their digits, in the same places, so the numbers order as the texts do.
bool packedDateTime(const QString& text, quint64& packed)
{
    if (text.size() != DATE_TIME_LENGTH)
        return false;
    const QChar* characters = text.constData();
    quint64 number = 0;
    for (int i = 0; i < DATE_TIME_LENGTH; ++i) {
        const ushort c = characters[i].unicode();
        if (DATE_TIME_SHAPE[i] == '0') {
            if (c < '0' || c > '9')
                return false;
            number = number * 10 + (c - '0');
        } else if (c != ushort(DATE_TIME_SHAPE[i])) {
            return false;
        }
    }
    packed = number;
    return true;
}

// The order when every key has the fixed date-time shape: (number, position) pairs sorted
// in place of texts reached through their positions. Empty when a key has another shape.
std::vector<size_t> packedExchangeSortOrder(const std::vector<QString>& keys, bool ascending)
{
    struct PackedKey
    {
        quint64 number;
        size_t position;
    };
    std::vector<PackedKey> packed(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        quint64 number = 0;
        if (!packedDateTime(keys[i], number))
            return {};
        // Descending, the larger number orders first; equal ones still by position.
        packed[i] = {ascending ? number : ~number, i};
    }
    std::sort(packed.begin(), packed.end(), [](const PackedKey& a, const PackedKey& b) {
        return a.number < b.number || (a.number == b.number && a.position < b.position);
    });
    std::vector<size_t> byKey(packed.size());
    for (size_t i = 0; i < packed.size(); ++i)
        byKey[i] = packed[i].position;
    return orderOfGroups(byKey, [&packed](size_t a, size_t b) { return packed[a].number == packed[b].number; });
}

} // namespace

std::vector<size_t> exchangeSortOrder(const std::vector<QString>& keys, bool ascending)
{
    if (keys.empty())
        return {};
    std::vector<size_t> order = packedExchangeSortOrder(keys, ascending);
    if (!order.empty())
        return order;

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

} // namespace ZEVAPI
