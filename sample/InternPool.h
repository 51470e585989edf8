// A pool that keeps one shared copy of each distinct value, for records that repeat texts.

#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ZEVAPISample {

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

struct TextHash
{
    size_t operator()(const QString& text) const { return qHash(text); }
};

// Equal values kept once. Each distinct value gets a code, its place in the pool, counted
// from 0; whoever takes the pool's copy shares its data (Qt's implicit sharing, so a
// holder that changes its value detaches and the others keep theirs). At most capacity
// distinct values are kept, so that a stream of values that never repeat cannot make it
// grow without end; a value that finds no room has no code.
template <typename Value, typename Hash> class InternPool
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
        const auto found = codes.find(value);
        if (found != codes.end())
            return found->second;
        if (int(values.size()) >= capacity)
            return NO_CODE;
        const int code = int(values.size());
        values.push_back(value);
        codes.emplace(value, code);
        return code;
    }

    // value made to share the pool's copy of it, where the pool has (or takes) one.
    void intern(Value& value)
    {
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
    std::unordered_map<Value, int, Hash> codes;
};

using TextPool = InternPool<QString, TextHash>;
using MetaDataPool = InternPool<QMap<QString, QVariant>, MetaDataHash>;

} // namespace ZEVAPISample
