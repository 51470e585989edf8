#include "core/HttpsExchange.h"

#include "core/RuntimeSettings.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>
#include <QTimer>

#include <cstring>
#include <memory>

namespace ZEVAPI {

namespace {

// At most this much of an answer's body waits in memory before it is read and dropped.
constexpr qint64 ANSWER_BUFFER_BYTES = 256 * 1024;

// A request body that can be read once and never rewound. Qt sends a request again when
// its connection closes before the answer, by rewinding the body; this one refuses, so
// the exchange ends instead (with Qt's ContentReSendError).
class ReadOnceDevice : public QIODevice
{
public:
    explicit ReadOnceDevice(const QByteArray& data)
        : data(data)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return data.size() - offset + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* out, qint64 maxSize) override
    {
        const qint64 left = data.size() - offset;
        if (left <= 0)
            return -1;
        const qint64 count = qMin(maxSize, left);
        std::memcpy(out, data.constData() + offset, size_t(count));
        offset += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray data;
    qint64 offset = 0;
};

void dropAvailableBody(QNetworkReply& reply)
{
    char sink[16384];
    while (reply.read(sink, sizeof sink) > 0) { }
}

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
        return false;
    }
}

// The kind of a failure that is no timeout and carries no answer.
HttpsExchangeResult::Error networkErrorOf(QNetworkReply::NetworkError error, const QList<QSslError>& sslErrors)
{
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
        return HttpsExchangeResult::Error::ClosedBeforeAnswer;
    case QNetworkReply::ConnectionRefusedError:
        return HttpsExchangeResult::Error::ConnectionRefused;
    case QNetworkReply::HostNotFoundError:
        return HttpsExchangeResult::Error::HostNotFound;
    default:
        break;
    }
    bool hostNameMismatch = false;
    for (const QSslError& sslError : sslErrors) {
        if (isUntrustedChain(sslError.error()))
            return HttpsExchangeResult::Error::UntrustedCertificate;
        hostNameMismatch = hostNameMismatch || sslError.error() == QSslError::HostNameMismatch;
    }
    return hostNameMismatch ? HttpsExchangeResult::Error::HostNameMismatch : HttpsExchangeResult::Error::Network;
}

HttpsExchangeResult resultOf(const QNetworkReply& reply, bool timedOut, const QList<QSslError>& sslErrors)
{
    HttpsExchangeResult result;
    result.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reason = QString::fromLatin1(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    result.errorText = reply.errorString();
    const QNetworkReply::NetworkError error = reply.error();
    if (timedOut)
        result.error = HttpsExchangeResult::Error::TimedOut;
    else if (result.status != 0 && (result.status < 200 || result.status > 299))
        result.error = HttpsExchangeResult::Error::Status;
    else if (error == QNetworkReply::NoError)
        result.error = HttpsExchangeResult::Error::None;
    else if (result.status == 0)
        result.error = networkErrorOf(error, sslErrors);
    else
        result.error = HttpsExchangeResult::Error::Network;
    return result;
}

} // namespace

HttpsExchangeResult exchangeOverHttps(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                                      const QSslConfiguration& tls, QEventLoop::ProcessEventsFlags flags)
{
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Unbuffered, Qt cannot rewind the body to send it again; it needs the length up front.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());

    // Kept to tell an untrusted certificate from one for another host; never ignored.
    QList<QSslError> sslErrors;
    QNetworkAccessManager manager;
    auto* device = new ReadOnceDevice(body);
    std::unique_ptr<QNetworkReply> reply(verb == "POST" ? manager.post(request, device)
                                                        : manager.sendCustomRequest(request, verb, device));
    device->setParent(reply.get());
    reply->setReadBufferSize(ANSWER_BUFFER_BYTES);

    bool timedOut = false;
    auto giveUp = [&timedOut, &reply] {
        timedOut = true;
        reply->abort();
    };
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(RuntimeSettings::transferTimeoutMs());
    QObject::connect(&silence, &QTimer::timeout, giveUp);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setInterval(RuntimeSettings::transferDeadlineMs());
    QObject::connect(&deadline, &QTimer::timeout, giveUp);

    QNetworkReply* watched = reply.get();
    auto progressed = [&silence] { silence.start(); };
    QObject::connect(watched, &QNetworkReply::uploadProgress, &silence, progressed);
    QObject::connect(watched, &QNetworkReply::downloadProgress, &silence, progressed);
    QObject::connect(watched, &QNetworkReply::metaDataChanged, &silence, progressed);
    QObject::connect(watched, &QIODevice::readyRead, watched, [watched] { dropAvailableBody(*watched); });
    QObject::connect(watched, &QNetworkReply::sslErrors, watched,
                     [&sslErrors](const QList<QSslError>& errors) { sslErrors += errors; });

    QEventLoop loop;
    QObject::connect(watched, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        silence.start();
        deadline.start();
        loop.exec(flags);
    }
    return resultOf(*reply, timedOut, sslErrors);
}

} // namespace ZEVAPI
