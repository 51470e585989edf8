// The storage folder and the metadata keys, computed when the library is loaded.

#include "sample/SampleConstants.h"

#include <QDir>

const QString SAMPLE_STORAGE_DIRECTORY = QDir::homePath() + QStringLiteral("/Documents/zev/Assets/Tandro/");

const QString META_DATA_KEY_0_DATA_TYPE = QStringLiteral("Data Type");
const QString META_DATA_KEY_1_SERVICE_DIVISION = QStringLiteral("ZEV Service Division");
const QString META_DATA_KEY_2_BRAND = QStringLiteral("Brand");
const QString META_DATA_KEY_3_PRODUCT_TYPE = QStringLiteral("Product Type");
const QString META_DATA_KEY_4_SEASON_CREATED = QStringLiteral("Season Created");
