// The one HTTPS exchange: an HTTP/1.1 request over a QSslSocket, its answer read with bounds.

#include "core/HttpsExchange.h"

#include "core/HttpAnswer.h"
#include "core/WipeSecret.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>

#include <optional>

namespace ZEVAPI {

namespace {

// At most this much of the answer waits in the connection's buffers before it is read.
constexpr qint64 SOCKET_BUFFER_BYTES = 64 * 1024;

using Error = HttpsExchangeResult::Error;

// The verification errors that say the certificate's chain ends at no authority trusted
// here, as opposed to a trusted certificate with something else wrong (its host name, its
// dates, its signature).
bool isUntrustedChain(QSslError::SslError error)
{
    switch (error) {
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::InvalidCaCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
        return true;
    default:
        break;
    }
    return false;
}

Error handshakeErrorOf(const QList<QSslError>& sslErrors)
{
    bool hostNameMismatch = false;
    for (const QSslError& sslError : sslErrors) {
        if (isUntrustedChain(sslError.error()))
            return Error::UntrustedCertificate;
        hostNameMismatch = hostNameMismatch || sslError.error() == QSslError::HostNameMismatch;
    }
    return hostNameMismatch ? Error::HostNameMismatch : Error::Network;
}

// The texts of Qt's HTTP layer for the failures it names, through its translation context.
QString connectionClosedText()
{
    return QCoreApplication::translate("QHttp", "Connection closed");
}

// The socket's text for a close that TLS close_notify announced; a bare TCP close gets
// another, though both are RemoteHostClosedError.
QString closeNotifiedText()
{
    return QCoreApplication::translate("QSslSocket", "The TLS/SSL connection has been closed");
}

// The proxy that Qt's network access manager takes for a request to url: the first that
// the application's proxy factory gives for it (by default the system's: for https,
// https_proxy, then http_proxy, unless no_proxy names the host; never one for a loopback
// host) that can carry a TLS connection. None when the factory gives no such proxy.
std::optional<QNetworkProxy> proxyFor(const QUrl& url)
{
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url))) {
        if (proxy.capabilities() & QNetworkProxy::TunnelingCapability)
            return proxy;
    }
    return std::nullopt;
}

// Qt's own errors for a proxy that failed the connection; its HTTP proxy's refusal (403,
// 405, "Proxy denied connection") comes as an access error.
bool isProxyFailure(QAbstractSocket::SocketError error, const QNetworkProxy& proxy)
{
    switch (error) {
    case QAbstractSocket::SocketAccessError:
        return proxy.type() != QNetworkProxy::NoProxy;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return true;
    default:
        break;
    }
    return false;
}

// The request line's target, as Qt's HTTP layer writes it: path (normalised; "/" when
// empty) and query, fully encoded.
QByteArray requestTarget(const QUrl& url)
{
    QUrl::FormattingOptions format(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment
                                   | QUrl::FullyEncoded);
    QUrl target = url;
    if (target.path().isEmpty())
        target.setPath(QStringLiteral("/"));
    else
        format |= QUrl::NormalizePathSegments;
    return target.toEncoded(format);
}

// The Host field: the host (an IPv6 address in brackets, a name in its ASCII form) and the
// port when the URL names one.
QByteArray hostField(const QUrl& url)
{
    QByteArray host;
    QHostAddress address;
    if (address.setAddress(url.host()))
        host = address.protocol() == QAbstractSocket::IPv6Protocol ? '[' + url.host().toLatin1() + ']'
                                                                   : url.host().toLatin1();
    else
        host = QUrl::toAce(url.host());
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return host;
}

QByteArray requestBytes(const HttpsRequest& request)
{
    QByteArray bytes;
    bytes.reserve(512 + request.body.size());
    bytes += request.method + ' ' + requestTarget(request.url) + " HTTP/1.1\r\n";
    bytes += "Host: " + hostField(request.url) + "\r\n";
    for (const auto& field : request.headers)
        bytes += field.first + ": " + field.second + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    bytes += request.body;
    return bytes;
}

// The TLS session of the last exchange that ended well, and what it was made with: it is
// offered for resumption only to the same host and port under the same configuration. One
// entry; a connection is never kept, only what lets the next one skip the full handshake.
struct KeptSession
{
    QString host;
    quint16 port = 0;
    QSslConfiguration tls;
    QByteArray ticket;
};

KeptSession& keptSession()
{
    static KeptSession kept;
    return kept;
}

// The kept session's ticket when it was made with host, port and tls; empty otherwise. A
// new configuration (another trust set) drops the kept session.
QByteArray keptTicketFor(const QString& host, quint16 port, const QSslConfiguration& tls)
{
    KeptSession& kept = keptSession();
    if (kept.ticket.isEmpty())
        return QByteArray();
    if (!(kept.tls == tls)) {
        wipeSecret(kept.ticket);
        kept = KeptSession();
        return QByteArray();
    }
    return kept.host == host && kept.port == port ? kept.ticket : QByteArray();
}

void keepSession(const QString& host, quint16 port, const QSslConfiguration& tls, const QByteArray& ticket)
{
    if (ticket.isEmpty())
        return;
    KeptSession& kept = keptSession();
    wipeSecret(kept.ticket);
    kept = {host, port, tls, ticket};
}

} // namespace

// One exchange: the connection, the answer being read, the timers and the wait. Every
// handler checks ended first, so that nothing after the end changes the result.
class HttpsExchange
{
public:
    HttpsExchange(const HttpsRequest& request, const QSslConfiguration& tls, const HttpsExchangeTimeouts& timeouts);
    ~HttpsExchange();
    HttpsExchange(const HttpsExchange&) = delete;
    HttpsExchange& operator=(const HttpsExchange&) = delete;

    HttpsExchangeResult run(QEventLoop::ProcessEventsFlags flags, HttpsExchangeCancel* cancel);

private:
    void prepareSocket();
    void sendRequest();
    void wrote(qint64 plainBytes);
    void encryptedWrote(qint64 encryptedBytes);
    void readAnswer();
    void closed();
    void failed(QAbstractSocket::SocketError error);
    void judgeAnswer();
    void end(Error error, const QString& text = QString());
    void closeConnection();

    // The request as it goes on the wire.
    QByteArray wireRequest;
    const QString host;
    const quint16 port;
    const std::optional<QNetworkProxy> proxy;
    // The caller's configuration, as its session is kept under it.
    const QSslConfiguration tls;
    QTimer silence;
    QTimer deadline;
    QEventLoop loop;
    HttpAnswerReader answer;
    QList<QSslError> sslErrors;
    // The request's bytes that the socket has encrypted; the encrypted bytes that have left
    // it, and how many of them the handshake had handed it before the request (-1 until
    // the request is written).
    qint64 plainWritten = 0;
    qint64 encryptedLeft = 0;
    qint64 handshakeBytes = -1;
    // The service announced its close with TLS close_notify.
    bool closeNotified = false;
    bool ended = false;
    HttpsExchangeResult result;
    // Last, so that it goes first, while everything its signals reach still exists.
    QSslSocket socket;
};

void HttpsExchangeCancel::cancel()
{
    requested = true;
    if (endWaitingExchange)
        endWaitingExchange();
}

HttpsExchange::HttpsExchange(const HttpsRequest& request, const QSslConfiguration& tls,
                             const HttpsExchangeTimeouts& timeouts)
    : wireRequest(requestBytes(request))
    , host(request.url.host())
    , port(quint16(request.url.port(443)))
    , proxy(proxyFor(request.url))
    , tls(tls)
{
    prepareSocket();
    silence.setSingleShot(true);
    silence.setInterval(timeouts.silenceMs);
    QObject::connect(&silence, &QTimer::timeout, [this] { end(Error::TimedOut); });
    deadline.setSingleShot(true);
    deadline.setInterval(timeouts.deadlineMs);
    QObject::connect(&deadline, &QTimer::timeout, [this] { end(Error::TimedOut); });
}

HttpsExchange::~HttpsExchange()
{
    closeConnection();
    wipeSecret(wireRequest);
}

// Everything about the connection and its TLS is set here, before it is opened. The session
// of the last good exchange with the same host, port and configuration is offered for
// resumption; a service that refuses it makes a full handshake instead.
void HttpsExchange::prepareSocket()
{
    QSslConfiguration configuration = tls;
    configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    configuration.setSessionTicket(keptTicketFor(host, port, tls));
    socket.setSslConfiguration(configuration);
    socket.setReadBufferSize(SOCKET_BUFFER_BYTES);
    if (proxy)
        socket.setProxy(*proxy);
    QObject::connect(&socket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors),
                     [this](const QList<QSslError>& errors) {
                         // Kept to tell an untrusted certificate from one for another host; never ignored.
                         sslErrors += errors;
                     });
    QObject::connect(&socket, &QSslSocket::connected, [this] {
        if (ended)
            return;
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        silence.start();
    });
    // The request goes out only over a verified connection, and never after the end (a
    // cancel during the handshake): from the event loop, once the socket has handed on the
    // handshake's last bytes, so that they are not counted as the request's.
    QObject::connect(&socket, &QSslSocket::encrypted, [this] {
        if (ended)
            return;
        silence.start();
        QTimer::singleShot(0, &socket, [this] { sendRequest(); });
    });
    QObject::connect(&socket, &QSslSocket::bytesWritten, [this](qint64 bytes) { wrote(bytes); });
    QObject::connect(&socket, &QSslSocket::encryptedBytesWritten, [this](qint64 bytes) { encryptedWrote(bytes); });
    QObject::connect(&socket, &QSslSocket::readyRead, [this] { readAnswer(); });
    QObject::connect(&socket, &QSslSocket::disconnected, [this] { closed(); });
    QObject::connect(&socket, &QSslSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError error) { failed(error); });
}

HttpsExchangeResult HttpsExchange::run(QEventLoop::ProcessEventsFlags flags, HttpsExchangeCancel* cancel)
{
    if (cancel && cancel->cancelled()) {
        result.error = Error::Cancelled;
        return result;
    }
    if (!proxy) {
        result.error = Error::ProxyFailed;
        result.errorText = QCoreApplication::translate("QNetworkReplyHttpImpl", "No suitable proxy found");
        return result;
    }
    if (cancel)
        cancel->endWaitingExchange = [this] { end(Error::Cancelled); };
    silence.start();
    deadline.start();
    socket.connectToHostEncrypted(host, port);
    if (!ended)
        loop.exec(flags);
    if (cancel)
        cancel->endWaitingExchange = nullptr;
    // The wait ended from outside (QCoreApplication::exit()) before the exchange did.
    end(Error::Interrupted);
    return result;
}

void HttpsExchange::sendRequest()
{
    if (ended)
        return;
    handshakeBytes = encryptedLeft + socket.encryptedBytesToWrite();
    socket.write(wireRequest);
}

// The socket has encrypted plainBytes more of the request. Qt tells so as soon as they are
// in its TLS buffer, before any of them is handed to the network: nothing has left yet.
void HttpsExchange::wrote(qint64 plainBytes)
{
    if (ended)
        return;
    silence.start();
    plainWritten += plainBytes;
}

// Encrypted bytes have left the socket. Once the whole request is encrypted, its last
// encrypted byte has left when nothing waits to leave.
void HttpsExchange::encryptedWrote(qint64 encryptedBytes)
{
    if (ended)
        return;
    silence.start();
    encryptedLeft += encryptedBytes;
    if (handshakeBytes >= 0 && encryptedLeft > handshakeBytes)
        result.requestStarted = true;
    if (plainWritten >= wireRequest.size() && socket.encryptedBytesToWrite() == 0)
        result.requestWritten = true;
}

void HttpsExchange::readAnswer()
{
    if (ended)
        return;
    silence.start();
    char buffer[16384];
    qint64 count = 0;
    while (!ended && answer.state == HttpAnswerReader::State::Reading
           && (count = socket.read(buffer, sizeof buffer)) > 0) {
        readHttpAnswer(answer, buffer, qsizetype(count));
        judgeAnswer();
    }
}

void HttpsExchange::closed()
{
    if (ended)
        return;
    readAnswer();
    if (ended)
        return;
    endHttpAnswer(answer, closeNotified);
    judgeAnswer();
}

void HttpsExchange::failed(QAbstractSocket::SocketError error)
{
    if (ended)
        return;
    if (isProxyFailure(error, *proxy)) {
        end(Error::ProxyFailed, socket.errorString());
        return;
    }
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        // Told apart by the text alone; read now, before a later error replaces it.
        closeNotified = closeNotified || socket.errorString() == closeNotifiedText();
        closed();
        return;
    case QAbstractSocket::ConnectionRefusedError:
        end(Error::ConnectionRefused, QCoreApplication::translate("QHttp", "Connection refused"));
        return;
    case QAbstractSocket::HostNotFoundError:
        end(Error::HostNotFound, QCoreApplication::translate("QHttp", "Host %1 not found").arg(host));
        return;
    case QAbstractSocket::SslHandshakeFailedError:
        end(handshakeErrorOf(sslErrors), QCoreApplication::translate("QHttp", "SSL handshake failed"));
        return;
    case QAbstractSocket::SocketTimeoutError:
        end(Error::Network, QCoreApplication::translate("QAbstractSocket", "Socket operation timed out"));
        return;
    default:
        break;
    }
    end(Error::Network, socket.errorString());
}

// Ends the exchange once the answer read so far decides it.
void HttpsExchange::judgeAnswer()
{
    switch (answer.state) {
    case HttpAnswerReader::State::Unreadable:
        end(Error::UnreadableAnswer);
        return;
    case HttpAnswerReader::State::CutShort:
        end(answer.finalHeadRead ? Error::Network : Error::ClosedBeforeAnswer, connectionClosedText());
        return;
    case HttpAnswerReader::State::Complete:
    case HttpAnswerReader::State::Reading:
        break;
    }
    if (answer.finalHeadRead && (answer.status < 200 || answer.status > 299))
        end(Error::Status);
    else if (answer.state == HttpAnswerReader::State::Complete)
        end(Error::None);
}

void HttpsExchange::end(Error error, const QString& text)
{
    if (ended)
        return;
    ended = true;
    silence.stop();
    deadline.stop();
    result.error = error;
    result.errorText = text;
    // Read at the end: a TLS 1.3 service sends its tickets after the handshake.
    if (error == Error::None)
        keepSession(host, port, tls, socket.sslConfiguration().sessionTicket());
    if (answer.finalHeadRead) {
        result.status = answer.status;
        result.reason = QString::fromLatin1(answer.reason);
    }
    // Closed from the event loop, not from inside the socket's own signal.
    QTimer::singleShot(0, &socket, [this] { closeConnection(); });
    loop.quit();
}

// A connection whose answer came whole ends with TLS close_notify, so that the service sees
// a clean end; whatever is left then (every other ending, or a close_notify the network
// does not take at once) is reset. Nothing waits for the service.
void HttpsExchange::closeConnection()
{
    if (answer.state == HttpAnswerReader::State::Complete && socket.state() == QAbstractSocket::ConnectedState) {
        socket.disconnectFromHost();
        socket.flush();
    }
    socket.abort();
}

HttpsExchangeResult exchangeOverHttps(const HttpsRequest& request, const QSslConfiguration& tls,
                                      const HttpsExchangeTimeouts& timeouts, QEventLoop::ProcessEventsFlags flags,
                                      HttpsExchangeCancel* cancel)
{
    HttpsExchange exchange(request, tls, timeouts);
    return exchange.run(flags, cancel);
}

} // namespace ZEVAPI
