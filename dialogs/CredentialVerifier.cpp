// The sign-in check against the PLM server, over the shared HTTPS exchange.

#include "dialogs/CredentialVerifier.h"

#include "core/HttpsExchange.h"
#include "core/RuntimeSettings.h"
#include "core/WipeSecret.h"
#include "plm/PLMSettingDataSample.h"

#include <QByteArray>
#include <QUrl>

namespace ZEVAPISample {

namespace {

// "Basic " and the Base64 of "id:password", built so that every buffer that held the
// password is wiped on the way.
QByteArray basicAuthorization(const QString& id, const QString& password)
{
    QByteArray passwordBytes = password.toUtf8();
    QByteArray credentials = id.toUtf8();
    credentials.reserve(credentials.size() + 1 + passwordBytes.size());
    credentials.append(':');
    credentials.append(passwordBytes);
    ZEVAPI::wipeSecret(passwordBytes);
    QByteArray encoded = credentials.toBase64();
    ZEVAPI::wipeSecret(credentials);
    QByteArray header("Basic ");
    header.reserve(header.size() + encoded.size());
    header.append(encoded);
    ZEVAPI::wipeSecret(encoded);
    return header;
}

// Runs one GET with the given authorization and tells whether the server answered 2xx.
// The exchange follows no redirect, so the credentials go nowhere else.
bool serverAccepts(const QUrl& url, const QByteArray& authorization)
{
    // The settings are read and checked once; the exchange uses what was checked.
    const ZEVAPI::RuntimeSettings::ExchangeSettings settings = ZEVAPI::RuntimeSettings::exchangeSettings();
    if (settings.problem != ZEVAPI::RuntimeSettings::SettingProblem::None)
        return false;
    const ZEVAPI::HttpsRequest request {url, QByteArrayLiteral("GET"), {{"Authorization", authorization}}, {}};
    // User input waits until the check has ended.
    return ZEVAPI::exchangeOverHttps(request, settings.tls, {settings.transferTimeoutMs, settings.transferDeadlineMs},
                                     QEventLoop::ExcludeUserInputEvents)
        .succeeded();
}

} // namespace

bool verifyCredentialsWithPLMServer(const QString& id, const QString& password)
{
    PLMSettingDataSample* settings = PLMSettingDataSample::getInstance();
    if (settings->GetPLMProtocol() != PLM_PROTOCOL_HTTPS)
        return false;
    // The end point is kept without a scheme; one typed with "https://" is taken as it is,
    // and one naming another scheme is refused rather than sent somewhere unintended.
    QString endPoint = settings->GetPLMRestAPIEndPoint().trimmed();
    if (endPoint.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        endPoint = endPoint.mid(int(qstrlen("https://")));
    if (endPoint.contains(QLatin1String("://")))
        return false;
    const QUrl url(QStringLiteral("https://") + endPoint, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // Basic credentials cannot carry a ":" in the ID: the server would split them elsewhere.
    if (id.contains(QLatin1Char(':')))
        return false;

    QByteArray authorization = basicAuthorization(id, password);
    const bool accepted = serverAccepts(url, authorization);
    ZEVAPI::wipeSecret(authorization);
    return accepted;
}

} // namespace ZEVAPISample
