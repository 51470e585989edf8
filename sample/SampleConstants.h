// The storage folder, the metadata keys and other values the product folders share.

#pragma once

#include <QString>

// Shared by the plug-in object, the storage, the dialogs, the settings and the sync
// window. Each value is computed once, when the library is loaded.

// The storage folder: the user's home directory + "/Documents/zev/Assets/Tandro/".
// Sample files, thumbnails, previews and the sync window's images live directly in it.
extern const QString SAMPLE_STORAGE_DIRECTORY;

// Metadata keys of library items.
extern const QString META_DATA_KEY_0_DATA_TYPE;
extern const QString META_DATA_KEY_1_SERVICE_DIVISION;
extern const QString META_DATA_KEY_2_BRAND;
extern const QString META_DATA_KEY_3_PRODUCT_TYPE;
extern const QString META_DATA_KEY_4_SEASON_CREATED;
