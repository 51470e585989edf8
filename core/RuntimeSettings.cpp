// Reading and checking the environment settings of the installation.

#include "core/RuntimeSettings.h"

#include <QFile>
#include <QSslCertificate>
#include <QUrl>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZEVAPI::RuntimeSettings {

namespace {

constexpr int DEFAULT_TRANSFER_TIMEOUT_MS = 120000;
constexpr int DEFAULT_TRANSFER_DEADLINE_MS = 300000;
const char CA_FILE_VARIABLE[] = "ZEV_CA_FILE";

// A millisecond setting's value: the fallback when it is unset or blank, none when it is
// anything but ASCII digits from 1 to 2147483647 without a leading zero.
std::optional<int> millisecondsSetting(const char* name, int fallback)
{
    const QByteArray text = qgetenv(name).trimmed();
    if (text.isEmpty())
        return fallback;
    if (text.size() > 10 || text.front() == '0')
        return std::nullopt;
    qint64 value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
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

qint64 modificationNs(const struct stat& status)
{
#ifdef __APPLE__
    const timespec& modified = status.st_mtimespec;
#else
    const timespec& modified = status.st_mtim;
#endif
    return qint64(modified.tv_sec) * 1000000000 + modified.tv_nsec;
}

// What the TLS configuration was built from: the setting's path bytes and what they name.
struct CaFileKey
{
    QByteArray path;
    bool regularFile = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const CaFileKey& other) const
    {
        return path == other.path && regularFile == other.regularFile && size == other.size
            && modifiedNs == other.modifiedNs;
    }
};

CaFileKey currentCaFile()
{
    CaFileKey key;
    key.path = qgetenv(CA_FILE_VARIABLE);
    struct stat status = {};
    if (!key.path.isEmpty() && ::stat(key.path.constData(), &status) == 0 && S_ISREG(status.st_mode)) {
        key.regularFile = true;
        key.size = status.st_size;
        key.modifiedNs = modificationNs(status);
    }
    return key;
}

// The TLS configuration, or the problem of the CA file that keeps it from being built.
struct TlsSetup
{
    SettingProblem problem = SettingProblem::None;
    std::optional<QSslConfiguration> configuration;
};

// The certificates of the regular file at path, read at most once and up to one byte over
// the limit; the problem when it cannot be opened as one or holds more than the limit.
TlsSetup readCaFile(const QByteArray& path, QList<QSslCertificate>& certificates)
{
    // Without blocking: should a FIFO have taken the file's place since it was looked at,
    // the open does not wait for a writer, and the check below refuses it.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {SettingProblem::CaFileNotReadable, std::nullopt};
    QFile file;
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(descriptor, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {SettingProblem::CaFileNotReadable, std::nullopt};
    }
    const QByteArray pem = file.read(CA_FILE_SIZE_LIMIT + 1);
    if (pem.size() > CA_FILE_SIZE_LIMIT)
        return {SettingProblem::CaFileOversized, std::nullopt};
    certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    return {};
}

TlsSetup buildTlsSetup(const CaFileKey& caFile)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (caFile.path.isEmpty())
        return {SettingProblem::None, configuration};
    if (!caFile.regularFile)
        return {SettingProblem::CaFileNotReadable, std::nullopt};
    if (caFile.size > CA_FILE_SIZE_LIMIT)
        return {SettingProblem::CaFileOversized, std::nullopt};
    QList<QSslCertificate> extra;
    TlsSetup read = readCaFile(caFile.path, extra);
    if (read.problem != SettingProblem::None)
        return read;
    // Setting any CA list ends Qt's loading of the system's roots as needed, so they are
    // listed too. Reading the system's store takes about a tenth of a second and it does
    // not change while the host runs: it is read once.
    static const QList<QSslCertificate> systemAuthorities = QSslConfiguration::systemCaCertificates();
    configuration.setCaCertificates(systemAuthorities + extra);
    return {SettingProblem::None, configuration};
}

const TlsSetup& currentTlsSetup()
{
    static std::optional<CaFileKey> builtFrom;
    static TlsSetup built;
    const CaFileKey caFile = currentCaFile();
    if (!builtFrom || !(*builtFrom == caFile)) {
        built = buildTlsSetup(caFile);
        // A file that could not be opened is tried again: its permissions may change
        // without its size or modification time doing so.
        if (built.problem == SettingProblem::CaFileNotReadable)
            builtFrom.reset();
        else
            builtFrom = caFile;
    }
    return built;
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

ExchangeSettings exchangeSettings()
{
    ExchangeSettings settings;
    const std::optional<int> timeout = millisecondsSetting(TRANSFER_TIMEOUT_VARIABLE, DEFAULT_TRANSFER_TIMEOUT_MS);
    if (!timeout) {
        settings.problem = SettingProblem::TransferTimeoutNotMilliseconds;
        return settings;
    }
    const std::optional<int> deadline = millisecondsSetting(TRANSFER_DEADLINE_VARIABLE, DEFAULT_TRANSFER_DEADLINE_MS);
    if (!deadline) {
        settings.problem = SettingProblem::TransferDeadlineNotMilliseconds;
        return settings;
    }
    const TlsSetup& tls = currentTlsSetup();
    settings.problem = tls.problem;
    if (tls.configuration) {
        settings.tls = *tls.configuration;
        settings.transferTimeoutMs = *timeout;
        settings.transferDeadlineMs = *deadline;
    }
    return settings;
}

SettingProblem exchangeSettingProblem()
{
    return exchangeSettings().problem;
}

int transferTimeoutMs()
{
    return millisecondsSetting(TRANSFER_TIMEOUT_VARIABLE, DEFAULT_TRANSFER_TIMEOUT_MS)
        .value_or(DEFAULT_TRANSFER_TIMEOUT_MS);
}

int transferDeadlineMs()
{
    return millisecondsSetting(TRANSFER_DEADLINE_VARIABLE, DEFAULT_TRANSFER_DEADLINE_MS)
        .value_or(DEFAULT_TRANSFER_DEADLINE_MS);
}

QString settingText(const char* variable)
{
    return qEnvironmentVariable(variable);
}

QString caFileSetting()
{
    return QFile::decodeName(qgetenv(CA_FILE_VARIABLE));
}

std::optional<QSslConfiguration> tlsConfiguration()
{
    return currentTlsSetup().configuration;
}

} // namespace ZEVAPI::RuntimeSettings
