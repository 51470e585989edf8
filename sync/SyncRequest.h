#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace ZEVAPI {

// The request that tells the sync service which file to take.

// "https://" + host + ":" + SYNC_SERVICE_PORT + SYNC_SERVICE_PATH + "?f=" + the open file's
// path, its UTF-8 bytes percent-encoded (every byte but A-Z a-z 0-9 - . _ ~, "/" included),
// parsed in tolerant mode.
QUrl syncRequestUrl(const QString& host, const QString& openFilePath);

// {"createNewVersion":true|false,"versionName":"..."} without whitespace, in UTF-8.
QByteArray syncRequestBody(bool createNewVersion, const QString& versionName);

} // namespace ZEVAPI
