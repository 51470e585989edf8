#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QtGlobal>

#include <optional>

// Values left to the installation, read from the environment at the moment they are
// needed, each with a default:
//   ZEV_SYNC_HOST             host name of the sync service (default "localhost")
//   ZEV_CA_FILE               PEM file of extra CA certificates trusted in addition to the
//                             system's, a readable regular file of at most 16 MiB, opened by
//                             the bytes of its path as they are set (default: none)
//   ZEV_TRANSFER_TIMEOUT_MS   how long a network exchange may stay silent before it is
//                             given up, in milliseconds (default 120000)
//   ZEV_TRANSFER_DEADLINE_MS  how long a network exchange may last in all, in
//                             milliseconds (default 300000)
// A millisecond setting that is set and not blank holds, after trimming blanks, a decimal
// number from 1 to 2147483647 in ASCII digits alone: no sign, no leading zero, nothing else.
namespace ZEVAPI::RuntimeSettings {

constexpr qint64 CA_FILE_SIZE_LIMIT = 16 * 1024 * 1024;

constexpr char TRANSFER_TIMEOUT_VARIABLE[] = "ZEV_TRANSFER_TIMEOUT_MS";
constexpr char TRANSFER_DEADLINE_VARIABLE[] = "ZEV_TRANSFER_DEADLINE_MS";

// What keeps the settings of a network exchange from making a sound one, in the order
// exchangeSettingProblem() checks them.
enum class SettingProblem {
    None,
    // ZEV_TRANSFER_TIMEOUT_MS is set to something that is no number of milliseconds.
    TransferTimeoutNotMilliseconds,
    // The same for ZEV_TRANSFER_DEADLINE_MS.
    TransferDeadlineNotMilliseconds,
    // ZEV_CA_FILE names no readable regular file: nothing there, a folder, a FIFO, a
    // socket, a device, or a file that cannot be opened.
    CaFileNotReadable,
    // ZEV_CA_FILE names a file larger than CA_FILE_SIZE_LIMIT.
    CaFileOversized,
};

// The first problem of the settings that an exchange reads (the two millisecond settings,
// then the CA file), or None. Nothing that could block is opened: the CA file is opened
// only once its path names a regular file.
SettingProblem exchangeSettingProblem();

// The settings of one network exchange, read and checked together, so that an exchange
// uses what was checked: the first problem in exchangeSettingProblem()'s order, or None
// with the values to use.
struct ExchangeSettings
{
    SettingProblem problem = SettingProblem::None;
    // Set when there is no problem.
    QSslConfiguration tls;
    int transferTimeoutMs = 0;
    int transferDeadlineMs = 0;
};

ExchangeSettings exchangeSettings();

// ZEV_SYNC_HOST as it is set (empty when unset).
QString syncServiceHostSetting();

// The sync service's host as the request URL carries it: urlHostOf(ZEV_SYNC_HOST without
// surrounding blanks), or "localhost" when that is empty. Empty when the setting is no
// plain host name.
QString syncServiceHost();

// A host name as a URL carries it (an IDN name in its ACE form, an IPv6 address in
// brackets), or the empty text when it is no plain host name: when QUrl's strict host
// parsing refuses it, or it holds "/", "?", "#", "@" or a ":" outside an IPv6 literal in
// brackets, any of which would move a request to another port, path or machine.
QString urlHostOf(const QString& name);

// The millisecond settings' values: the default when unset or blank. A value outside the
// rule gives the default too; exchangeSettingProblem() tells it, and no exchange starts then.
int transferTimeoutMs();
int transferDeadlineMs();

// A setting as it is set, decoded as Qt decodes the environment (empty when unset).
QString settingText(const char* variable);

// ZEV_CA_FILE as Qt decodes a local file name (empty when unset), as it is shown to users.
QString caFileSetting();

// Full peer verification against the system's CA certificates (Qt's own default
// configuration as it is) plus, when ZEV_CA_FILE names one, those of that file. Built
// once and kept while the setting names the same file with the same size and
// modification time. None when the CA file is one of exchangeSettingProblem()'s.
std::optional<QSslConfiguration> tlsConfiguration();

} // namespace ZEVAPI::RuntimeSettings
