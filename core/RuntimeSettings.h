#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QtGlobal>

#include <optional>

// Values left to the installation, read from the environment at the moment they are
// needed, each with a default:
//   ZEV_SYNC_HOST             host name of the sync service (default "localhost")
//   ZEV_CA_FILE               PEM file of extra CA certificates trusted in addition to the
//                             system's, at most 16 MiB (default: none)
//   ZEV_TRANSFER_TIMEOUT_MS   how long a network exchange may stay silent before it is
//                             given up, in milliseconds (default 120000)
//   ZEV_TRANSFER_DEADLINE_MS  how long a network exchange may last in all, in
//                             milliseconds (default 300000)
namespace ZEVAPI::RuntimeSettings {

constexpr qint64 CA_FILE_SIZE_LIMIT = 16 * 1024 * 1024;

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

int transferTimeoutMs();
int transferDeadlineMs();

// ZEV_CA_FILE as it is set (empty when unset).
QString caFileSetting();

// Full peer verification against the system's CA certificates (Qt's own default
// configuration as it is) plus, when ZEV_CA_FILE names one, those of that file. Built
// once and kept while the setting names the same file with the same size and
// modification time. None when the file is larger than CA_FILE_SIZE_LIMIT.
std::optional<QSslConfiguration> tlsConfiguration();

} // namespace ZEVAPI::RuntimeSettings
