// A pool that keeps one shared copy of each distinct value, for records that repeat texts.

#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ZEVAPISample {

// Two texts are one value only when they are equal and both null or both not: QString's
// == takes the null text for the empty one, and a pooled copy taken on that word would
// turn a field set to "" into one never set, or the other way round.
inline bool sameText(const QString& first, const QString& second)
{
    return first.isNull() == second.isNull() && first == second;
}

// Hash of a metadata map: its keys and the texts of its values, in key order.
struct MetaDataHash
{
    size_t operator()(const QMap<QString, QVariant>& map) const
    {
        size_t hash = size_t(map.size());
        for (auto entry = map.constBegin(); entry != map.constEnd(); ++entry)
            hash = hash * 31 + qHash(entry.key()) * 7 + qHash(entry.value().toString());
        return hash;
    }
};

// Two metadata maps are one value only when each value has the same type and the same
// contents: QVariant's own == converts (1 equals "01" and " 1", true equals "1", two
// date-times at one instant in other offsets are equal), and a pooled copy taken on that
// word would change what an item holds and how it is written.
struct MetaDataEqual
{
    bool operator()(const QMap<QString, QVariant>& first, const QMap<QString, QVariant>& second) const
    {
        if (first.size() != second.size())
            return false;
        for (auto a = first.constBegin(), b = second.constBegin(); a != first.constEnd(); ++a, ++b) {
            if (!sameText(a.key(), b.key()) || !sameValue(a.value(), b.value()))
                return false;
        }
        return true;
    }

    // Only maps whose values are texts are pooled, so that the relation above is exact
    // equality; any other map keeps its own copy.
    static bool poolable(const QMap<QString, QVariant>& map)
    {
        for (const QVariant& value : map) {
            if (value.userType() != QMetaType::QString)
                return false;
        }
        return true;
    }

private:
    static bool sameValue(const QVariant& a, const QVariant& b)
    {
        return a.userType() == b.userType() && a.userType() == QMetaType::QString
            && sameText(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
    }
};

struct TextHash
{
    size_t operator()(const QString& text) const { return qHash(text); }
};

struct TextEqual
{
    bool operator()(const QString& first, const QString& second) const { return sameText(first, second); }
    static bool poolable(const QString&) { return true; }
};

// Equal values kept once. Each distinct value gets a code, its place in the pool, counted
// from 0; whoever takes the pool's copy shares its data (Qt's implicit sharing, so a
// holder that changes its value detaches and the others keep theirs). At most capacity
// distinct values are kept, so that a stream of values that never repeat cannot make it
// grow without end; a value that finds no room has no code.
template <typename Value, typename Hash, typename Equal> class InternPool
{
public:
    static constexpr int NO_CODE = -1;

    explicit InternPool(int capacity)
        : capacity(capacity)
    { }

    // The code of value, given to it now if the pool has not seen it; NO_CODE when the
    // pool is full and has not.
    int codeOf(const Value& value)
    {
        if (int(values.size()) >= capacity) {
            const auto found = codes.find(value);
            return found != codes.end() ? found->second : NO_CODE;
        }
        // One lookup whether the value is new or not: hashing a map is most of the work.
        const auto [entry, added] = codes.try_emplace(value, int(values.size()));
        if (added)
            values.push_back(value);
        return entry->second;
    }

    // value made to share the pool's copy of it, where the pool has (or takes) one and the
    // value is one that the pool keeps.
    void intern(Value& value)
    {
        if (!Equal::poolable(value))
            return;
        const int code = codeOf(value);
        if (code != NO_CODE)
            value = values[size_t(code)];
    }

    const Value& at(int code) const { return values[size_t(code)]; }
    int size() const { return int(values.size()); }

    void clear()
    {
        values.clear();
        codes.clear();
    }

private:
    int capacity;
    std::vector<Value> values;
    std::unordered_map<Value, int, Hash, Equal> codes;
};

using TextPool = InternPool<QString, TextHash, TextEqual>;
using MetaDataPool = InternPool<QMap<QString, QVariant>, MetaDataHash, MetaDataEqual>;

} // namespace ZEVAPISample
