#pragma once

#include "sample/APIStorage.h"
#include "sample/LibraryAPIItem.h"

#include <QLatin1String>
#include <QMap>
#include <QString>
#include <QVariant>

#include <vector>

// The storage search written out literally, the reference for the storage's own: the
// items whose name contains keyword (case-blind) and whose metadata value under every
// filter key (the empty text when the item lacks it) contains the filter text (with
// case), an "All" in any case imposing nothing; in storage order. It reads the items
// through a search with neither keyword nor filter.
inline std::vector<ZEVAPISample::LibraryAPIItem> literalSearch(const QString& keyword,
                                                               const QMap<QString, QVariant>& filter)
{
    std::vector<ZEVAPISample::LibraryAPIItem> found;
    for (const ZEVAPISample::LibraryAPIItem& item :
         ZEVAPISample::APIStorage::getInstance()->GetSearchList(QString(), {})) {
        bool passes = item.itemName.contains(keyword, Qt::CaseInsensitive);
        for (auto entry = filter.constBegin(); passes && entry != filter.constEnd(); ++entry) {
            const QString text = entry.value().toString();
            if (text.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0)
                passes = item.metaData.value(entry.key()).toString().contains(text, Qt::CaseSensitive);
        }
        if (passes)
            found.push_back(item);
    }
    return found;
}
