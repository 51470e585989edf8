#pragma once

#include "sample/InternPool.h"
#include "sample/LibraryAPIItem.h"

#include <QString>

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <vector>

namespace ZEVAPISample {

// What the storage's search and date order read without visiting the items themselves.
// The values of the five metadata keys (META_DATA_KEY_0_DATA_TYPE to
// META_DATA_KEY_4_SEASON_CREATED) of every stored item, as text, in one contiguous array
// of small codes: per key, a code into a table of the distinct texts the key has. A
// search reads a filter entry on one of these keys from the array instead of walking
// each item's metadata map, and tests each distinct text once instead of once per item.
// And every item's date-time as the number packedDateTime() makes of it, where it has
// the fixed shape. The storage keeps it in step with its list.
class SearchIndex
{
public:
    static constexpr int KEY_COUNT = 5;

    // The place of key among the five, or -1 for any other key.
    static int keyIndexOf(const QString& key);

    // The filter test on one metadata value: value (null for a key the item lacks, which
    // reads as the empty text) contains text, with regard to case.
    static bool valueContains(const QVariant* value, const QString& text);

    void clear();
    // Adds the next stored item's values.
    void append(const LibraryAPIItem& item);

    // The date-time numbers of the items at the positions, in the order given, when each
    // of those date-times has the fixed shape; false otherwise, numbers untouched.
    bool dateTimeNumbersAt(const std::vector<size_t>& positions, std::vector<quint64>& numbers) const;

    // Which of the item values under one key pass a filter text, decided once per
    // distinct text; passes() then answers per item.
    class Test
    {
    public:
        // Whether the item at position passes; item is that stored item, read only when
        // its value did not fit in the table.
        bool passes(const SearchIndex& index, size_t position, const LibraryAPIItem& item) const
        {
            const Code code = index.codes[position * KEY_COUNT + size_t(keyIndex)];
            return code != NOT_IN_TABLE ? passingCodes[code] != 0 : passesInItem(item);
        }

    private:
        friend class SearchIndex;
        bool passesInItem(const LibraryAPIItem& item) const;
        int keyIndex = 0;
        QString text;
        std::vector<char> passingCodes;
    };
    // The test for the filter text text under the key at keyIndex: a value passes when it
    // contains text (with regard to case); a key the item lacks reads as the empty text.
    Test test(int keyIndex, const QString& text) const;

private:
    using Code = quint16;
    // Code 0 stands for a key the item lacks; the last code for a value that found no
    // room in the table (a key with more distinct texts than codes), read from the item.
    static constexpr Code MISSING = 0;
    static constexpr Code NOT_IN_TABLE = 0xffff;

    // A key's distinct texts; the text of code c is texts.at(c - 1), as c = 0 stands for MISSING.
    struct KeyTable
    {
        TextPool texts {NOT_IN_TABLE - 1};
    };

    Code codeOf(KeyTable& table, const QString& text);

    std::array<KeyTable, KEY_COUNT> tables;
    // KEY_COUNT codes per item, in storage order.
    std::vector<Code> codes;
    // Per item; NOT_A_NUMBER for a date-time of another shape.
    static constexpr quint64 NOT_A_NUMBER = ~quint64(0);
    std::vector<quint64> dateTimeNumbers;
};

} // namespace ZEVAPISample
