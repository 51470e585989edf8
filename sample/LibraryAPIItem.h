// The item record of the library tab.

#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

namespace ZEVAPISample {

// Where an item's files are. Only the last path component is used to find a file in
// the storage folder; an empty thumbnail or preview path means the file stands in.
struct LibraryAPISampleItem
{
    QString filePath;
    QString iconThumbnailPath;
    QString previewThumbnailPath;
};

// One item of the library tab.
struct LibraryAPIItem
{
    QString itemID;
    QString itemName;
    QString itemType = QStringLiteral("FILE");
    QString dateTime;
    unsigned int fileSize = 0;
    QMap<QString, QVariant> metaData;
    LibraryAPISampleItem sampleItem;
};

} // namespace ZEVAPISample
