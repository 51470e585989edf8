#pragma once

// The one HTTPS exchange that the upload and the sign-in check share.

#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

namespace ZEVAPI {

// One HTTPS request: the URL (scheme https; its path and query go on the request line as
// they are encoded), the method, the caller's header fields in the order given, and the body.
struct HttpsRequest
{
    QUrl url;
    QByteArray method;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// How one HTTPS exchange ended.
struct HttpsExchangeResult
{
    enum class Error {
        // A final 2xx answer arrived whole.
        None,
        // A final answer outside 2xx (a redirect included): status and reason as received.
        Status,
        // The connection closed before a final answer's head came whole: after the whole
        // request (requestWritten), or during it (requestStarted alone).
        ClosedBeforeAnswer,
        // Nothing accepted the connection at the host and port.
        ConnectionRefused,
        // The proxy taken for the URL (see exchangeOverHttps) refused or failed the
        // connection ("Proxy denied connection", "Authentication required", ...), or the
        // proxy settings give none that can carry TLS ("No suitable proxy found"): errorText
        // is Qt's text. No byte of the request reached the service.
        ProxyFailed,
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
        // The answer is no HTTP/1.x answer, or its head is over the limits (see
        // core/HttpAnswer.h).
        UnreadableAnswer,
        // The caller cancelled the exchange.
        Cancelled,
        // The wait ended before the exchange did, for another reason than the exchange's
        // own: the application is quitting (QCoreApplication::exit()).
        Interrupted,
        // Any other failure of the connection or of TLS (an answer cut short among them,
        // a body read to the close that ended with a bare TCP close, without TLS
        // close_notify, too: errorText "Connection closed", status and reason those of the
        // final answer whose body was cut): errorText says which.
        Network,
    };

    // What the service can be known to have done with the request.
    enum class Outcome {
        // A final 2xx answer whose end was proven (its Content-Length, its last chunk, no body
        // by its status, or TLS close_notify before the close of a body read to the close).
        Done,
        // The service did not take it: no whole request reached it (nothing, or only part of
        // it, left the socket), or its own final non-2xx answer came (but 502 and 504, which
        // a gateway gives when it lost the service's answer).
        NotDone,
        // The whole request left, and no whole final answer of the service came: closed, cut,
        // timed out, unreadable, cancelled, interrupted, 502, 504.
        Unknown,
    };

    Error error = Error::Interrupted;
    // The final answer's HTTP status and reason phrase; 0 and empty when none came whole.
    int status = 0;
    QString reason;
    // The network layer's text for a failure of the connection or of TLS, in the words
    // (and translation) of Qt's own HTTP layer; empty for the other kinds.
    QString errorText;
    // Every byte of the request left the socket as encrypted bytes, handed to the network
    // (not merely taken into the socket's TLS buffer). False: no whole request reached the
    // service. True: the service may have it, whatever the result.
    bool requestWritten = false;
    // At least one encrypted byte of the request (the handshake's not counted) left the
    // socket. False: nothing of the request was sent.
    bool requestStarted = false;

    bool succeeded() const { return error == Error::None; }
    Outcome outcome() const
    {
        if (error == Error::None)
            return Outcome::Done;
        if (!requestWritten)
            return Outcome::NotDone;
        if (error == Error::Status && status != 502 && status != 504)
            return Outcome::NotDone;
        return Outcome::Unknown;
    }
    bool timedOut() const { return error == Error::TimedOut; }
};

// Lets the caller end an exchange from code that runs inside its wait, such as a progress
// window's Cancel button:
//
//     HttpsExchangeCancel cancel;
//     QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel.cancel(); });
//     const HttpsExchangeResult result = exchangeOverHttps(request, tls, timeouts, flags, &cancel);
//     if (result.error == HttpsExchangeResult::Error::Cancelled && !result.requestWritten)
//         ... nothing reached the service ...
//
// cancel() ends the exchange it was passed to at once (its result is Cancelled); called
// before the exchange starts, the exchange sends nothing. It must outlive the exchange.
class HttpsExchangeCancel
{
public:
    void cancel();
    bool cancelled() const { return requested; }

private:
    friend class HttpsExchange;
    bool requested = false;
    std::function<void()> endWaitingExchange;
};

// How long an exchange may stay silent, and how long it may last in all, in milliseconds.
struct HttpsExchangeTimeouts
{
    int silenceMs = 0;
    int deadlineMs = 0;
};

// Sends one request over a connection of its own and waits for its end in a local event
// loop that processes the events that flags allow; returns when the exchange has ended,
// one way or another. The exchange:
// - writes the request line, Host, the caller's header fields, Content-Length and
//   "Connection: close", then the body; once: the connection is never reused and the
//   request is never sent again, and a redirect is never followed;
// - verifies the service with tls (peer verification as it says, the host name against
//   the certificate, the name sent for SNI); certificate errors are never ignored;
// - offers, on its new connection, the TLS session of the last exchange that succeeded with
//   the same host, port and tls, for resumption (one session is kept, replaced by each
//   exchange that succeeds, dropped when an exchange comes with another tls); a service
//   that refuses it gets a full handshake, and the exchange goes on as without it;
// - connects through the proxy that Qt's network access manager would take for the URL:
//   the first that QNetworkProxyFactory::proxyForQuery gives for a query of the URL that
//   can carry TLS (with the system's settings, https_proxy, then http_proxy, unless
//   no_proxy names the host; none for a loopback host);
// - reads the answer itself (see core/HttpAnswer.h): interim 1xx answers are skipped, the
//   body is read and dropped; it succeeds only when a final 2xx answer arrived whole, a
//   body read to the close only when TLS close_notify came before the close;
// - ends the connection with close_notify once the answer came whole, and resets it in
//   every other case; it never waits for the service to close;
// - ends when the service stays silent for timeouts.silenceMs, and in any case after
//   timeouts.deadlineMs, when cancel is cancelled, or when the wait is ended from outside
//   (Interrupted). Its timers stop when it ends: nothing that fires later, in a dialog's
//   event loop say, changes its result.
HttpsExchangeResult exchangeOverHttps(const HttpsRequest& request, const QSslConfiguration& tls,
                                      const HttpsExchangeTimeouts& timeouts, QEventLoop::ProcessEventsFlags flags,
                                      HttpsExchangeCancel* cancel = nullptr);

} // namespace ZEVAPI
