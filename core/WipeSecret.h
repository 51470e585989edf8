// Overwrites a secret (a password, a request with credentials, a TLS session) before letting it go.

#pragma once

#include <QByteArray>
#include <QString>

namespace ZEVAPI {

// Overwrites the secret when this is the last holder of its buffer (a shared buffer is
// left to its other holders), then empties it.
inline void wipeSecret(QString& secret)
{
    if (secret.isDetached())
        secret.fill(QChar(u'\0'));
    secret.clear();
}

inline void wipeSecret(QByteArray& secret)
{
    if (secret.isDetached())
        secret.fill('\0');
    secret.clear();
}

} // namespace ZEVAPI
