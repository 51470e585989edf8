#pragma once

#include <QSslConfiguration>
#include <QString>

// Values left to the installation, read from the environment at the moment they are
// needed, each with a default:
//   ZEV_SYNC_HOST            host name of the sync service (default "localhost")
//   ZEV_CA_FILE              PEM file of extra CA certificates trusted in addition to the
//                            system's (default: none)
//   ZEV_TRANSFER_TIMEOUT_MS  how long a network exchange may stay silent before it is
//                            given up, in milliseconds (default 120000)
namespace ZEVAPI::RuntimeSettings {

QString syncServiceHost();
int transferTimeoutMs();

// The system's CA certificates plus those of ZEV_CA_FILE, with full peer verification.
QSslConfiguration tlsConfiguration();

} // namespace ZEVAPI::RuntimeSettings
