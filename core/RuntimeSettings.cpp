#include "core/RuntimeSettings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QUrl>

namespace ZEVAPI::RuntimeSettings {

namespace {

int positiveMilliseconds(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Whether the text holds nothing that a URL reads as the end of its host: none of "/",
// "?", "#", "@", and a ":" only within an IPv6 literal in brackets.
bool holdsOnlyAHost(const QString& host)
{
    for (const char reserved : {'/', '?', '#', '@'}) {
        if (host.contains(QLatin1Char(reserved)))
            return false;
    }
    return !host.contains(QLatin1Char(':')) || (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')));
}

// What the TLS configuration was built from: the setting and the file it named.
struct CaFileKey
{
    QString path;
    qint64 size = 0;
    QDateTime modified;

    bool operator==(const CaFileKey& other) const
    {
        return path == other.path && size == other.size && modified == other.modified;
    }
};

CaFileKey currentCaFile()
{
    CaFileKey key;
    key.path = caFileSetting();
    if (!key.path.isEmpty()) {
        const QFileInfo file(key.path);
        key.size = file.size();
        key.modified = file.fileTime(QFileDevice::FileModificationTime);
    }
    return key;
}

// The certificates of the file, or none when it holds more than the limit by the time
// it is read.
std::optional<QList<QSslCertificate>> readCaFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QList<QSslCertificate>();
    const QByteArray pem = file.read(CA_FILE_SIZE_LIMIT + 1);
    if (pem.size() > CA_FILE_SIZE_LIMIT)
        return std::nullopt;
    return QSslCertificate::fromData(pem, QSsl::Pem);
}

std::optional<QSslConfiguration> buildTlsConfiguration(const CaFileKey& caFile)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (caFile.path.isEmpty())
        return configuration;
    if (caFile.size > CA_FILE_SIZE_LIMIT)
        return std::nullopt;
    const std::optional<QList<QSslCertificate>> extra = readCaFile(caFile.path);
    if (!extra)
        return std::nullopt;
    // Setting any CA list ends Qt's loading of the system's roots as needed, so they are
    // listed too. Reading the system's store takes about a tenth of a second and it does
    // not change while the host runs: it is read once.
    static const QList<QSslCertificate> systemAuthorities = QSslConfiguration::systemCaCertificates();
    configuration.setCaCertificates(systemAuthorities + *extra);
    return configuration;
}

} // namespace

QString syncServiceHostSetting()
{
    return qEnvironmentVariable("ZEV_SYNC_HOST");
}

QString syncServiceHost()
{
    const QString host = syncServiceHostSetting().trimmed();
    return host.isEmpty() ? QStringLiteral("localhost") : urlHostOf(host);
}

QString urlHostOf(const QString& name)
{
    if (!holdsOnlyAHost(name))
        return QString();
    QUrl url;
    url.setHost(name, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    // The form the URL text will carry is checked too, in case normalising made a
    // separator of some other character.
    const QString host = url.authority(QUrl::FullyEncoded);
    return holdsOnlyAHost(host) ? host : QString();
}

int transferTimeoutMs()
{
    return positiveMilliseconds("ZEV_TRANSFER_TIMEOUT_MS", 120000);
}

int transferDeadlineMs()
{
    return positiveMilliseconds("ZEV_TRANSFER_DEADLINE_MS", 300000);
}

QString caFileSetting()
{
    return qEnvironmentVariable("ZEV_CA_FILE");
}

std::optional<QSslConfiguration> tlsConfiguration()
{
    static std::optional<CaFileKey> builtFrom;
    static std::optional<QSslConfiguration> built;
    const CaFileKey caFile = currentCaFile();
    if (!builtFrom || !(*builtFrom == caFile)) {
        built = buildTlsConfiguration(caFile);
        builtFrom = caFile;
    }
    return built;
}

} // namespace ZEVAPI::RuntimeSettings
