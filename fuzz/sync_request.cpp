// The sync request builder: the body always parses and gives back the version name, the
// query decodes back to the path's UTF-8 bytes, byte for byte, and a host name that the
// host setting accepts never moves the request to another port or path.

#include "core/BoundaryConstants.h"
#include "core/RuntimeSettings.h"
#include "fuzz/FuzzInput.h"
#include "sync/SyncRequest.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // First field: the open file's path; second: the version name; third: a host name (or
    // "localhost" when it is refused); the first bit of the input picks the NEW VERSION choice.
    const QStringList fields = fuzzFields(data, size);
    const QString path = fields.value(0);
    const QString versionName = fields.value(1);
    const QString acceptedHost = ZEVAPI::RuntimeSettings::urlHostOf(fields.value(2));
    const QString host = acceptedHost.isEmpty() ? QStringLiteral("localhost") : acceptedHost;
    const bool createNewVersion = size > 0 && (data[0] & 1);

    const QByteArray body = ZEVAPI::syncRequestBody(createNewVersion, versionName);
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    require(error.error == QJsonParseError::NoError && document.isObject());
    const QJsonObject object = document.object();
    require(object.size() == 2);
    require(object.value(QStringLiteral("createNewVersion")).toBool() == createNewVersion);
    // Qt's reader drops a byte-order mark at the start of a string.
    QString nameBack = object.value(QStringLiteral("versionName")).toString();
    QString nameIn = withoutLoneSurrogates(versionName);
    nameBack.remove(QChar(0xfeff));
    nameIn.remove(QChar(0xfeff));
    require(nameBack == nameIn);
    require(!body.contains(' ') || versionName.contains(QLatin1Char(' ')));

    const QUrl url = ZEVAPI::syncRequestUrl(host, path);
    require(url.isValid());
    require(url.scheme() == QLatin1String("https") && !url.host().isEmpty() && url.port() == ZEVAPI::SYNC_SERVICE_PORT);
    require(url.userInfo().isEmpty() && !url.hasFragment());
    require(acceptedHost.isEmpty()
            || url.authority(QUrl::FullyEncoded)
                == host + QLatin1Char(':') + QString::number(ZEVAPI::SYNC_SERVICE_PORT));
    require(url.path() == QLatin1String(ZEVAPI::SYNC_SERVICE_PATH));
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    require(query.startsWith("f="));
    const QByteArray encoded = query.mid(2);
    for (const char c : encoded)
        require(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%").contains(c));
    require(QByteArray::fromPercentEncoding(encoded) == path.toUtf8());
    return 0;
}
