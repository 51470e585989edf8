// The search index: the stored items' metadata values in flat tables, for search and date order.

#include "sample/SearchIndex.h"

#include "sample/APIUtility.h"
#include "sample/SampleConstants.h"

namespace ZEVAPISample {

namespace {

// The array order fixes each key's index, and with it the table and the code slot it uses. It
// holds pointers, not copies, so it reads the constants themselves. keyIndex is not checked and
// must be from 0 to KEY_COUNT - 1.
const QString& indexedKey(int keyIndex)
{
    static const QString* const keys[SearchIndex::KEY_COUNT]
        = {&META_DATA_KEY_0_DATA_TYPE, &META_DATA_KEY_1_SERVICE_DIVISION, &META_DATA_KEY_2_BRAND,
           &META_DATA_KEY_3_PRODUCT_TYPE, &META_DATA_KEY_4_SEASON_CREATED};
    return *keys[keyIndex];
}

} // namespace

int SearchIndex::keyIndexOf(const QString& key)
{
    for (int i = 0; i < KEY_COUNT; ++i) {
        if (key == indexedKey(i))
            return i;
    }
    return -1;
}

bool SearchIndex::valueContains(const QVariant* value, const QString& text)
{
    // A missing value passes for an empty filter text only.
    if (!value)
        return text.isEmpty();
    // A variant that holds a string is read in place rather than copied.
    if (value->userType() == QMetaType::QString)
        return static_cast<const QString*>(value->constData())->contains(text, Qt::CaseSensitive);
    return value->toString().contains(text, Qt::CaseSensitive);
}

void SearchIndex::clear()
{
    // The three members are emptied together because codes and dateTimeNumbers are both addressed
    // by the item's position.
    tables = {};
    codes.clear();
    dateTimeNumbers.clear();
}

SearchIndex::Code SearchIndex::codeOf(KeyTable& table, const QString& text)
{
    // The shift by one keeps 0 free for MISSING: the pool's code 0 is stored as 1.
    const int code = table.texts.codeOf(text);
    return code == TextPool::NO_CODE ? NOT_IN_TABLE : Code(code + 1);
}

void SearchIndex::append(const LibraryAPIItem& item)
{
    Code itemCodes[KEY_COUNT] = {MISSING, MISSING, MISSING, MISSING, MISSING};
    // The metadata map holds its keys in ascending order; only the five are looked at.
    for (auto entry = item.metaData.constBegin(); entry != item.metaData.constEnd(); ++entry) {
        const int keyIndex = keyIndexOf(entry.key());
        if (keyIndex < 0)
            continue;
        itemCodes[keyIndex] = codeOf(tables[size_t(keyIndex)], entry.value().toString());
    }
    // Every item adds exactly KEY_COUNT codes, whichever keys it has, so the item at position 2
    // starts at code 10.
    codes.insert(codes.end(), itemCodes, itemCodes + KEY_COUNT);
    quint64 number = NOT_A_NUMBER;
    packedDateTime(item.dateTime, number);
    // Pushed for every item, even without a usable number, to keep positions aligned.
    dateTimeNumbers.push_back(number);
}

bool SearchIndex::dateTimeNumbersAt(const std::vector<size_t>& positions, std::vector<quint64>& numbers) const
{
    // Collected aside, so that a failure halfway leaves the caller's numbers as they were.
    std::vector<quint64> found;
    found.reserve(positions.size());
    for (size_t position : positions) {
        if (position >= dateTimeNumbers.size() || dateTimeNumbers[position] == NOT_A_NUMBER)
            return false;
        found.push_back(dateTimeNumbers[position]);
    }
    numbers = std::move(found);
    return true;
}

SearchIndex::Test SearchIndex::test(int keyIndex, const QString& text) const
{
    Test test;
    test.keyIndex = keyIndex;
    test.text = text;
    const KeyTable& table = tables[size_t(keyIndex)];
    // One slot per distinct text, plus slot 0 for MISSING. With the texts "Cotton" and "Silk", the
    // filter "Cot" gives 0, 1, 0.
    test.passingCodes.resize(size_t(table.texts.size()) + 1);
    test.passingCodes[MISSING] = valueContains(nullptr, text);
    for (int code = MISSING + 1; code <= table.texts.size(); ++code)
        test.passingCodes[size_t(code)] = table.texts.at(code - 1).contains(text, Qt::CaseSensitive);
    return test;
}

// The slower path for a value coded NOT_IN_TABLE: it looks the key up in the item's own map.
bool SearchIndex::Test::passesInItem(const LibraryAPIItem& item) const
{
    const auto value = item.metaData.constFind(indexedKey(keyIndex));
    return valueContains(value != item.metaData.constEnd() ? &value.value() : nullptr, text);
}

} // namespace ZEVAPISample
