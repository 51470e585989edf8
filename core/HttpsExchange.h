#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QString>

namespace ZEVAPI {

// How one HTTPS exchange ended.
struct HttpsExchangeResult
{
    enum class Error {
        // A 2xx answer arrived whole.
        None,
        // An answer outside 2xx (a redirect included): status and reason as received.
        Status,
        // The connection closed before any answer came.
        ClosedBeforeAnswer,
        // Nothing accepted the connection at the host and port.
        ConnectionRefused,
        // The host name did not resolve.
        HostNotFound,
        // The service's certificate does not lead to a trusted authority (whatever else
        // may be wrong with it).
        UntrustedCertificate,
        // The service's certificate is trusted but made out for another host name.
        HostNameMismatch,
        // The service stayed silent for the transfer timeout, or the whole exchange ran
        // past its deadline.
        TimedOut,
        // Any other failure of the connection or of TLS: errorText says which.
        Network,
    };

    Error error = Error::None;
    // The HTTP status and reason phrase of the answer; 0 and empty when none came.
    int status = 0;
    QString reason;
    // The network layer's text for the failure ("Unknown error" when there was none).
    QString errorText;

    bool succeeded() const { return error == Error::None; }
    bool timedOut() const { return error == Error::TimedOut; }
};

// Sends one request and waits for its end in a local event loop that processes the
// events that flags allow; returns when the exchange has ended, one way or another.
//
// The request is the caller's (URL and headers); the exchange adds the TLS configuration,
// an explicit Content-Length and these rules:
// - The request is sent at most once: the body is handed over as a device that cannot
//   be rewound, so a connection that closes before the answer is not retried, and a
//   redirect is never followed.
// - The answer's body is read and dropped as it arrives; only its status is kept.
// - It ends when the service stays silent for ZEV_TRANSFER_TIMEOUT_MS, and in any case
//   after ZEV_TRANSFER_DEADLINE_MS.
// A fresh network access manager serves each exchange, so that nothing of an earlier
// one (a failed handshake) carries over.
HttpsExchangeResult exchangeOverHttps(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                                      const QSslConfiguration& tls, QEventLoop::ProcessEventsFlags flags);

} // namespace ZEVAPI
