// Every item list the writer makes parses as JSON and gives back the names, paths and
// metadata that went in, each metadata name once; its UTF-8 form is the same text.

#include "fuzz/FuzzInput.h"
#include "sample/APIUtility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// What the reader gives back for a text the writer was given. Qt's JSON reader drops a
// byte-order mark at the start of a string, although the text it reads holds it.
QString readBack(const QString& text)
{
    QString expected = withoutLoneSurrogates(text);
    expected.remove(QChar(0xfeff));
    return expected;
}

QString read(const QJsonValue& value)
{
    QString text = value.toString();
    text.remove(QChar(0xfeff));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Fields: item ID, name, path, date-time, thumbnail, then metadata key/value pairs;
    // a field equal to U+001D starts the next item.
    std::vector<ZEVAPISample::LibraryAPIItem> items;
    const QStringList fields = fuzzFields(data, size);
    ZEVAPISample::LibraryAPIItem item;
    int position = 0;
    QString pendingKey;
    auto finishItem = [&] {
        items.push_back(item);
        item = ZEVAPISample::LibraryAPIItem();
        position = 0;
    };
    for (const QString& field : fields) {
        if (field == QString(QChar(0x1d))) {
            finishItem();
            continue;
        }
        switch (position++) {
        case 0:
            item.itemID = field;
            break;
        case 1:
            item.itemName = field;
            break;
        case 2:
            item.sampleItem.filePath = field;
            break;
        case 3:
            item.dateTime = field;
            break;
        case 4:
            item.sampleItem.iconThumbnailPath = field;
            break;
        default:
            if (position % 2 == 0)
                pendingKey = field;
            else
                item.metaData.insert(pendingKey, field);
        }
        item.fileSize = unsigned(size * 2654435761u);
    }
    finishItem();

    const QString json = generateJSONFromLibraryAPIItemList(items);
    // The UTF-8 the host receives is written without the Qt string, and is the same text.
    require(QByteArray::fromStdString(generateUtf8JSONFromLibraryAPIItemList(items)) == json.toUtf8());
    // Items handed over to be released as they are written give the same text.
    std::vector<ZEVAPISample::LibraryAPIItem> handedOver = items;
    require(generateJSONReleasingLibraryAPIItems(handedOver) == json);
    require(handedOver.empty());
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    require(error.error == QJsonParseError::NoError);
    require(document.isArray());
    const QJsonArray array = document.array();
    require(array.size() == int(items.size()));
    for (int i = 0; i < array.size(); ++i) {
        const ZEVAPISample::LibraryAPIItem& in = items[size_t(i)];
        const QJsonObject out = array.at(i).toObject();
        require(read(out.value(QStringLiteral("itemID"))) == readBack(in.itemID));
        require(read(out.value(QStringLiteral("name"))) == readBack(in.itemName));
        require(read(out.value(QStringLiteral("path"))) == readBack(in.sampleItem.filePath));
        require(read(out.value(QStringLiteral("dateTime"))) == readBack(in.dateTime));
        require(read(out.value(QStringLiteral("thumbnailName"))) == readBack(in.sampleItem.iconThumbnailPath));
        require(out.value(QStringLiteral("fileSize")).toDouble() == double(in.fileSize));
        const QString type = out.value(QStringLiteral("type")).toString();
        require(type == QLatin1String("FILE") || type == QLatin1String("FOLDER"));
        if (in.metaData.isEmpty()) {
            require(!out.contains(QStringLiteral("metaData")));
            continue;
        }
        const QJsonArray metaArray = out.value(QStringLiteral("metaData")).toArray();
        require(metaArray.size() == 1);
        const QJsonObject meta = metaArray.at(0).toObject();
        // Names are unique: of the keys written alike (lone surrogates become U+FFFD) the
        // first in key order stands. Pairs are compared as sorted lists, because the reader
        // may give two written names as one text (see readBack) and keeps both.
        QSet<QString> names;
        QList<QPair<QString, QString>> expected;
        for (auto entry = in.metaData.cbegin(); entry != in.metaData.cend(); ++entry) {
            const QString name = withoutLoneSurrogates(entry.key());
            if (names.contains(name))
                continue;
            names.insert(name);
            expected.append({readBack(entry.key()), readBack(entry.value().toString())});
        }
        QList<QPair<QString, QString>> written;
        for (auto entry = meta.constBegin(); entry != meta.constEnd(); ++entry)
            written.append({readBack(entry.key()), read(entry.value())});
        std::sort(expected.begin(), expected.end());
        std::sort(written.begin(), written.end());
        require(written == expected);
    }
    return 0;
}
