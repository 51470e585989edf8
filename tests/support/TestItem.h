#pragma once

#include "sample/APIStorage.h"
#include "sample/LibraryAPIItem.h"

#include <QString>
#include <QVariant>

// A library item for a test, built field by field; the fields it does not name keep the
// record's defaults. It converts to the record, or goes into the sample storage:
//
//     TestItem("TRIM_1").name("Trim1.obj").file("Trim1.obj").meta("Data Type", "TRIM").store();
class TestItem
{
public:
    explicit TestItem(const QString& id) { item.itemID = id; }

    TestItem& name(const QString& text) { return set(item.itemName, text); }
    TestItem& dateTime(const QString& text) { return set(item.dateTime, text); }
    TestItem& fileSize(unsigned int size) { return set(item.fileSize, size); }
    TestItem& file(const QString& path) { return set(item.sampleItem.filePath, path); }
    TestItem& thumbnail(const QString& path) { return set(item.sampleItem.iconThumbnailPath, path); }
    TestItem& preview(const QString& path) { return set(item.sampleItem.previewThumbnailPath, path); }
    TestItem& meta(const QString& key, const QVariant& value)
    {
        item.metaData.insert(key, value);
        return *this;
    }

    operator ZEVAPISample::LibraryAPIItem() const { return item; }
    // A copy on the heap, for the storage (or the caller) to own.
    ZEVAPISample::LibraryAPIItem* newItem() const { return new ZEVAPISample::LibraryAPIItem(item); }
    // Appends a copy to the sample storage, which owns it.
    void store() const { ZEVAPISample::APIStorage::getInstance()->append(newItem()); }

private:
    template <typename Field, typename Value> TestItem& set(Field& field, const Value& value)
    {
        field = value;
        return *this;
    }

    ZEVAPISample::LibraryAPIItem item;
};
