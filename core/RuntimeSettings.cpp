#include "core/RuntimeSettings.h"

#include <QSslCertificate>

namespace ZEVAPI::RuntimeSettings {

QString syncServiceHost()
{
    const QString host = qEnvironmentVariable("ZEV_SYNC_HOST").trimmed();
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

int transferTimeoutMs()
{
    bool ok = false;
    const int timeout = qEnvironmentVariableIntValue("ZEV_TRANSFER_TIMEOUT_MS", &ok);
    return ok && timeout > 0 ? timeout : 120000;
}

QSslConfiguration tlsConfiguration()
{
    // Loading the system's store takes about a tenth of a second on the GUI thread and it
    // does not change while the host runs, so it is read once.
    static const QList<QSslCertificate> systemAuthorities = QSslConfiguration::systemCaCertificates();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = systemAuthorities;
    const QString caFile = qEnvironmentVariable("ZEV_CA_FILE");
    if (!caFile.isEmpty())
        authorities += QSslCertificate::fromPath(caFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    configuration.setCaCertificates(authorities);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

} // namespace ZEVAPI::RuntimeSettings
