// Item-list JSON: the one text format in which lists of items leave the library. The
// layout (separators, line feeds, the " : " of the metaData member) is fixed character
// by character because the host reads it as it is.

#include "sample/APIUtility.h"

#include "sample/FileSystemEntry.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <type_traits>

namespace {

// Where the writer's text goes: a Qt string (UTF-16) or UTF-8 bytes. Both take ASCII
// pieces, runs of characters that need no escape (no surrogates among them) and single
// code points.
class Utf16Text
{
public:
    explicit Utf16Text(QString& text)
        : text(text)
    { }

    void ascii(const char* characters, int length) { text.append(QLatin1String(characters, length)); }
    void ascii(char c) { text.append(QLatin1Char(c)); }
    size_t size() const { return size_t(text.size()); }
    void reserve(size_t characters) { text.reserve(int(std::min<size_t>(characters, INT_MAX / 2))); }
    // Gives back the room that was reserved and not written.
    void finish() { text.squeeze(); }
    void run(const QChar* characters, int length) { text.append(characters, length); }
    void codePoint(uint code)
    {
        if (QChar::requiresSurrogates(code)) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(ushort(code)));
        }
    }

private:
    QString& text;
};

// Writes the UTF-8 of characters outside the surrogates at out; returns the end.
char* encodeUtf8(const QChar* characters, int length, char* out)
{
    for (int i = 0; i < length; ++i) {
        const ushort code = characters[i].unicode();
        if (code < 0x80) {
            *out++ = char(code);
        } else if (code < 0x800) {
            *out++ = char(0xc0 | (code >> 6));
            *out++ = char(0x80 | (code & 0x3f));
        } else {
            *out++ = char(0xe0 | (code >> 12));
            *out++ = char(0x80 | ((code >> 6) & 0x3f));
            *out++ = char(0x80 | (code & 0x3f));
        }
    }
    return out;
}

// Writes the four bytes of a code point past U+FFFF at out; returns the end.
char* encodeSupplementary(uint code, char* out)
{
    *out++ = char(0xf0 | (code >> 18));
    *out++ = char(0x80 | ((code >> 12) & 0x3f));
    *out++ = char(0x80 | ((code >> 6) & 0x3f));
    *out++ = char(0x80 | (code & 0x3f));
    return out;
}

class Utf8Text
{
public:
    explicit Utf8Text(std::string& bytes)
        : bytes(bytes)
    { }

    void ascii(const char* characters, int length) { bytes.append(characters, size_t(length)); }
    void ascii(char c) { bytes.push_back(c); }
    size_t size() const { return bytes.size(); }
    void reserve(size_t length) { bytes.reserve(length); }
    // A string's room is given back only by copying it, which would cost more than the room.
    void finish() { }
    void run(const QChar* characters, int length)
    {
        if (length <= 0)
            return;
        // Room for the longest encoding (three bytes per character outside the
        // surrogates), then cut back to what was written.
        const size_t start = bytes.size();
        bytes.resize(start + 3 * size_t(length));
        char* const end = encodeUtf8(characters, length, &bytes[start]);
        bytes.resize(size_t(end - bytes.data()));
    }
    void codePoint(uint code)
    {
        if (code < 0x10000) {
            const QChar c {ushort(code)};
            run(&c, 1);
            return;
        }
        char encoded[4];
        encodeSupplementary(code, encoded);
        bytes.append(encoded, 4);
    }

private:
    std::string& bytes;
};

template <typename Text, int N> void appendLiteral(Text& out, const char (&literal)[N])
{
    out.ascii(literal, N - 1);
}

template <typename Text> void appendEscape(Text& out, ushort code)
{
    switch (code) {
    case '"':
        return appendLiteral(out, "\\\"");
    case '\\':
        return appendLiteral(out, "\\\\");
    case '\b':
        return appendLiteral(out, "\\b");
    case '\f':
        return appendLiteral(out, "\\f");
    case '\n':
        return appendLiteral(out, "\\n");
    case '\r':
        return appendLiteral(out, "\\r");
    case '\t':
        return appendLiteral(out, "\\t");
    default: {
        const char hex[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', hex[(code >> 4) & 0xf], hex[code & 0xf]};
        out.ascii(escape, 6);
    }
    }
}

// The text as a JSON string, quotes included. The characters that need nothing are
// appended a run at a time; a surrogate pair is one code point, a lone surrogate U+FFFD.
template <typename Text> void appendQuoted(Text& out, const QString& text)
{
    out.ascii('"');
    const QChar* const characters = text.constData();
    const int length = text.size();
    int runStart = 0;
    for (int i = 0; i < length; ++i) {
        const ushort code = characters[i].unicode();
        if (code >= 0x20 && code != '"' && code != '\\' && !QChar::isSurrogate(code))
            continue;
        out.run(characters + runStart, i - runStart);
        if (QChar::isHighSurrogate(code) && i + 1 < length && characters[i + 1].isLowSurrogate()) {
            out.codePoint(QChar::surrogateToUcs4(code, characters[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(code)) {
            out.codePoint(QChar::ReplacementCharacter);
        } else {
            appendEscape(out, code);
        }
        runStart = i + 1;
    }
    out.run(characters + runStart, length - runStart);
    out.ascii('"');
}

template <typename Text> void appendMemberSeparator(Text& out)
{
    appendLiteral(out, ",\n");
}

// A member whose value text is already JSON.
template <typename Text, typename Value> void appendMember(Text& out, const QString& key, const Value& writeValue)
{
    appendQuoted(out, key);
    appendLiteral(out, ": ");
    writeValue();
}

template <typename Text> void appendStringMember(Text& out, const QString& key, const QString& value)
{
    appendMember(out, key, [&] { appendQuoted(out, value); });
}

// "FOLDER" when the path names an existing directory (relative to the current
// directory), "FILE" otherwise. The file system is asked at every listing.
bool namesDirectory(const QString& filePath)
{
    using ZEVAPISample::FileSystemEntry;
    return FileSystemEntry::at(filePath, FileSystemEntry::LinkTarget).kind == FileSystemEntry::Directory;
}

// Only a key holding a surrogate or U+FFFD can be written like another key, since lone
// surrogates are written as U+FFFD.
bool mayBeWrittenLikeAnotherKey(const QString& key)
{
    for (const QChar c : key) {
        if (c.isSurrogate() || c == QChar(QChar::ReplacementCharacter))
            return true;
    }
    return false;
}

template <typename Text>
void appendItem(Text& out, const QString& itemID, const QString& name, const QString& filePath, const QString& dateTime,
                qint64 fileSize, const QString& thumbnailName, const QMap<QString, QVariant>& metaData)
{
    appendLiteral(out, "{\n");
    appendStringMember(out, QStringLiteral("itemID"), itemID);
    appendMemberSeparator(out);
    appendMember(out, QStringLiteral("type"), [&] {
        if (namesDirectory(filePath))
            appendLiteral(out, "\"FOLDER\"");
        else
            appendLiteral(out, "\"FILE\"");
    });
    appendMemberSeparator(out);
    appendStringMember(out, QStringLiteral("name"), name);
    appendMemberSeparator(out);
    appendStringMember(out, QStringLiteral("path"), filePath);
    appendMemberSeparator(out);
    appendStringMember(out, QStringLiteral("dateTime"), dateTime);
    appendMemberSeparator(out);
    appendMember(out, QStringLiteral("fileSize"), [&] {
        // File sizes are unsigned 32-bit wherever they are kept.
        char digits[10];
        int first = sizeof(digits);
        quint32 size = quint32(fileSize);
        do {
            digits[--first] = char('0' + size % 10);
            size /= 10;
        } while (size != 0);
        out.ascii(digits + first, int(sizeof(digits)) - first);
    });
    appendMemberSeparator(out);
    appendStringMember(out, QStringLiteral("thumbnailName"), thumbnailName);
    if (!metaData.isEmpty()) {
        appendMemberSeparator(out);
        appendLiteral(out, "\"metaData\" : [\n{\n");
        // Names are unique in the object: of keys written alike, the first in key order stands.
        QStringList namesThatMayRepeat;
        bool first = true;
        for (auto entry = metaData.cbegin(); entry != metaData.cend(); ++entry) {
            if (mayBeWrittenLikeAnotherKey(entry.key())) {
                const QString name = jsonQuoted(entry.key());
                if (namesThatMayRepeat.contains(name))
                    continue;
                namesThatMayRepeat.append(name);
            }
            if (!first)
                appendMemberSeparator(out);
            first = false;
            appendStringMember(out, entry.key(), entry.value().toString());
        }
        appendLiteral(out, "\n}\n]");
    }
    appendLiteral(out, "\n}\n");
}

// Items given to be consumed (not const) are released one by one as soon as they are
// written, while their texts are still in the cache: releasing them all afterwards would
// read every text's header from memory once more.
//
// A long list's text is reserved once its first items are written, from their average
// size and a margin, so that it is not grown by doubling (which leaves up to half of it
// unused, and copies it where it cannot grow in place); the room left over at the end is
// given back.
template <typename Text, typename Items> void appendItemList(Text& out, Items& items)
{
    constexpr size_t SAMPLED_ITEMS = 32;
    appendLiteral(out, "[\n");
    const size_t start = out.size();
    size_t written = 0;
    for (auto& item : items) {
        if (written == SAMPLED_ITEMS && items.size() > 2 * SAMPLED_ITEMS) {
            const size_t perItem = (out.size() - start) / written + 1;
            out.reserve(out.size() + perItem * (items.size() - written) / 8 * 9 + 8);
        }
        if (written != 0)
            appendMemberSeparator(out);
        ++written;
        appendItem(out, item.itemID, item.itemName, item.sampleItem.filePath, item.dateTime, item.fileSize,
                   item.sampleItem.iconThumbnailPath, item.metaData);
        if constexpr (!std::is_const_v<std::remove_reference_t<decltype(item)>>)
            item = ZEVAPISample::LibraryAPIItem();
    }
    appendLiteral(out, "\n]");
    if (written > 2 * SAMPLED_ITEMS)
        out.finish();
}

} // namespace

QString jsonQuoted(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    Utf16Text out(quoted);
    appendQuoted(out, text);
    return quoted;
}

void PutMapElement(QString& output, const QString& key, const QString& value)
{
    Utf16Text out(output);
    appendStringMember(out, key, value);
}

void PutMapIntElement(QString& output, const QString& key, const QString& value)
{
    Utf16Text out(output);
    appendMember(out, key, [&] { output += value; });
}

void PushBackItem(QString& output, const QString& itemID, const QString& name, const QString& filePath,
                  const QString& dateTime, qint64 fileSize, const QString& thumbnailName,
                  const QMap<QString, QVariant>& metaData)
{
    Utf16Text out(output);
    appendItem(out, itemID, name, filePath, dateTime, fileSize, thumbnailName, metaData);
}

QString generateJSONFromLibraryAPIItemList(const std::vector<ZEVAPISample::LibraryAPIItem>& items)
{
    QString output;
    Utf16Text out(output);
    appendItemList(out, items);
    return output;
}

QString generateJSONReleasingLibraryAPIItems(std::vector<ZEVAPISample::LibraryAPIItem>& items)
{
    QString output;
    Utf16Text out(output);
    appendItemList(out, items);
    items.clear();
    return output;
}

std::string itemListJsonToUtf8(const QString& json)
{
    // The bytes are counted first, so that the string is allocated once at its size: the
    // text can be most of what the process holds.
    const QChar* const characters = json.constData();
    const int length = json.size();
    size_t byteCount = 0;
    for (int i = 0; i < length; ++i) {
        const ushort code = characters[i].unicode();
        if (!QChar::isSurrogate(code)) {
            byteCount += code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
        } else if (QChar::isHighSurrogate(code) && i + 1 < length && characters[i + 1].isLowSurrogate()) {
            byteCount += 4;
            ++i;
        } else {
            return json.toUtf8().toStdString(); // a lone surrogate, which the writer never leaves
        }
    }
    std::string bytes(byteCount, '\0');
    char* out = &bytes[0];
    int runStart = 0;
    for (int i = 0; i < length; ++i) {
        if (!characters[i].isHighSurrogate())
            continue;
        out = encodeUtf8(characters + runStart, i - runStart, out);
        out = encodeSupplementary(QChar::surrogateToUcs4(characters[i], characters[i + 1]), out);
        runStart = ++i + 1;
    }
    encodeUtf8(characters + runStart, length - runStart, out);
    return bytes;
}

std::string generateUtf8JSONFromLibraryAPIItemList(const std::vector<ZEVAPISample::LibraryAPIItem>& items)
{
    std::string output;
    Utf8Text out(output);
    appendItemList(out, items);
    return output;
}
