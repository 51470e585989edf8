// Builds the sync request's URL and JSON body.

#include "sync/SyncRequest.h"

#include "core/BoundaryConstants.h"
#include "sample/APIUtility.h"

namespace ZEVAPI {

// Joins the address and the body as plain text, so the file path is percent-encoded and the
// version name passed through jsonQuoted() first, while the host goes in as given.
QUrl syncRequestUrl(const QString& host, const QString& openFilePath)
{
    // Separators in the path are encoded too: /a&b becomes %2Fa%26b, so the & cannot end the value
    // of f.
    const QString url = QStringLiteral("https://") + host + QLatin1Char(':') + QString::number(SYNC_SERVICE_PORT)
        + QLatin1String(SYNC_SERVICE_PATH) + QStringLiteral("?f=")
        + QString::fromLatin1(QUrl::toPercentEncoding(openFilePath));
    return QUrl(url, QUrl::TolerantMode);
}

QByteArray syncRequestBody(bool createNewVersion, const QString& versionName)
{
    // versionName is sent even when createNewVersion is false.
    const QString body = QStringLiteral("{\"createNewVersion\":") + QLatin1String(createNewVersion ? "true" : "false")
        + QStringLiteral(",\"versionName\":") + jsonQuoted(versionName) + QLatin1Char('}');
    return body.toUtf8();
}

} // namespace ZEVAPI
