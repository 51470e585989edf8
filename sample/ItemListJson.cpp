// Item-list JSON: the one text format in which lists of items leave the library. The
// layout (separators, line feeds, the " : " of the metaData member) is fixed character
// by character because the host reads it as it is.

#include "sample/APIUtility.h"

#include <QFileInfo>

namespace {

const QLatin1String memberSeparator(",\n");

QChar hexDigit(int value)
{
    return QLatin1Char("0123456789abcdef"[value & 0xf]);
}

// "FOLDER" when the path names an existing directory (relative to the current
// directory), "FILE" otherwise. A path with a NUL in it names nothing; Qt would warn
// about it instead of answering.
QString itemKind(const QString& filePath)
{
    if (!filePath.isEmpty() && !filePath.contains(QChar(0)) && QFileInfo(filePath).isDir())
        return QStringLiteral("FOLDER");
    return QStringLiteral("FILE");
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

} // namespace

QString jsonQuoted(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('"');
    const int length = text.size();
    for (int i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        const ushort code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            quoted += c;
            quoted += text.at(++i);
            continue;
        }
        if (c.isSurrogate()) {
            quoted += QChar(QChar::ReplacementCharacter);
            continue;
        }
        switch (code) {
        case '"':
            quoted += QLatin1String("\\\"");
            break;
        case '\\':
            quoted += QLatin1String("\\\\");
            break;
        case '\b':
            quoted += QLatin1String("\\b");
            break;
        case '\f':
            quoted += QLatin1String("\\f");
            break;
        case '\n':
            quoted += QLatin1String("\\n");
            break;
        case '\r':
            quoted += QLatin1String("\\r");
            break;
        case '\t':
            quoted += QLatin1String("\\t");
            break;
        default:
            if (code < 0x20) {
                quoted += QLatin1String("\\u00");
                quoted += hexDigit(code >> 4);
                quoted += hexDigit(code);
            } else {
                quoted += c;
            }
        }
    }
    quoted += QLatin1Char('"');
    return quoted;
}

void PutMapElement(QString& output, const QString& key, const QString& value)
{
    PutMapIntElement(output, key, jsonQuoted(value));
}

void PutMapIntElement(QString& output, const QString& key, const QString& value)
{
    output += jsonQuoted(key);
    output += QLatin1String(": ");
    output += value;
}

void PushBackItem(QString& output, const QString& itemID, const QString& name, const QString& filePath,
                  const QString& dateTime, qint64 fileSize, const QString& thumbnailName,
                  const QMap<QString, QVariant>& metaData)
{
    output += QLatin1String("{\n");
    PutMapElement(output, QStringLiteral("itemID"), itemID);
    output += memberSeparator;
    PutMapElement(output, QStringLiteral("type"), itemKind(filePath));
    output += memberSeparator;
    PutMapElement(output, QStringLiteral("name"), name);
    output += memberSeparator;
    PutMapElement(output, QStringLiteral("path"), filePath);
    output += memberSeparator;
    PutMapElement(output, QStringLiteral("dateTime"), dateTime);
    output += memberSeparator;
    // File sizes are unsigned 32-bit wherever they are kept.
    PutMapIntElement(output, QStringLiteral("fileSize"), QString::number(quint32(fileSize)));
    output += memberSeparator;
    PutMapElement(output, QStringLiteral("thumbnailName"), thumbnailName);
    if (!metaData.isEmpty()) {
        output += memberSeparator;
        output += QLatin1String("\"metaData\" : [\n{\n");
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
                output += memberSeparator;
            first = false;
            PutMapIntElement(output, entry.key(), jsonQuoted(entry.value().toString()));
        }
        output += QLatin1String("\n}\n]");
    }
    output += QLatin1String("\n}\n");
}

QString generateJSONFromLibraryAPIItemList(const std::vector<ZEVAPISample::LibraryAPIItem>& items)
{
    QString output = QStringLiteral("[\n");
    bool first = true;
    for (const ZEVAPISample::LibraryAPIItem& item : items) {
        if (!first)
            output += memberSeparator;
        first = false;
        PushBackItem(output, item.itemID, item.itemName, item.sampleItem.filePath, item.dateTime, item.fileSize,
                     item.sampleItem.iconThumbnailPath, item.metaData);
    }
    output += QLatin1String("\n]");
    return output;
}
