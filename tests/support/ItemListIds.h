#pragma once

#include "sample/LibraryAPIItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <string>
#include <vector>

// The item IDs of items, in their order.
inline QStringList idsOf(const std::vector<ZEVAPISample::LibraryAPIItem>& items)
{
    QStringList ids;
    for (const ZEVAPISample::LibraryAPIItem& item : items)
        ids.append(item.itemID);
    return ids;
}

// The item IDs of an item-list JSON text in order, or {"<not a JSON list>"} when the
// text does not parse as a JSON array.
inline QStringList listedIDs(const std::string& text)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {QStringLiteral("<not a JSON list>")};
    QStringList ids;
    for (const QJsonValue item : document.array())
        ids.append(item.toObject().value(QStringLiteral("itemID")).toString());
    return ids;
}
