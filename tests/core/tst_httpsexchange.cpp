// The HTTPS exchange on its own against the test sync service: the request exactly as it
// goes on the wire, whether any and all of the request left, the failure texts in the
// words and translation context of Qt's HTTP layer, a body read to the close, the caller's
// cancel, a wait that the application's quitting ends, the proxy, how a whole answer's
// connection ends, and the TLS session kept for the next exchange.

#include "core/HttpsExchange.h"
#include "core/RuntimeSettings.h"
#include "host/driver/TestSyncService.h"
#include "tests/support/RecordingTranslator.h"
#include "tests/support/ServiceWatch.h"
#include "tests/support/SyncServiceSettings.h"
#include "tests/support/TestConnectProxy.h"
#include "tests/support/TestMain.h"

#include <QSslCertificate>
#include <QTranslator>

using ZEVAPI::HttpsExchangeCancel;
using ZEVAPI::HttpsExchangeResult;
using ZEVAPI::HttpsRequest;
using ZEVHost::TestSyncService;
using Error = HttpsExchangeResult::Error;
using Outcome = HttpsExchangeResult::Outcome;

// Makes real HTTPS exchanges over loopback and compares two accounts of each: the result the
// client gets and the requests the test service recorded. Each test sets the service's behaviour
// through its options, starts it, builds a request with postTo() and sends it through exchange(),
// which blocks in an event loop until the exchange ends. Cancels, quitting and the service's
// misbehaviour therefore have to be arranged before that call. The checks afterwards rest on one
// distinction, whether the whole request left the client, because that decides between an outcome
// of NotDone and Unknown.
Q_DECLARE_METATYPE(HttpsExchangeResult::Error)
Q_DECLARE_METATYPE(HttpsExchangeResult::Outcome)
Q_DECLARE_METATYPE(TestSyncService::Options)

namespace {

// A body larger than what the loopback connection's buffers hold, so that a service that
// reads slowly or stops reading keeps most of it on the client's side.
constexpr int LARGE_BODY_BYTES = 64 * 1024 * 1024;

// Translates the socket's text for a close announced by close_notify, as a translation of
// the application would.
class TlsCloseTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // Both context and text must match exactly. For everything else the null string below
        // tells Qt that there is no translation, and the source text is used.
        if (qstrcmp(context, "QSslSocket") == 0 && qstrcmp(sourceText, "The TLS/SSL connection has been closed") == 0)
            return QStringLiteral("Die TLS/SSL-Verbindung wurde geschlossen");
        return QString();
    }
    // The base class answers from loaded catalogue data, of which there is none here, and so would
    // report this translator as empty.
    bool isEmpty() const override { return false; }
};

TestSyncService::Options withMode(TestSyncService::Mode mode)
{
    // Everything but the mode keeps its default, so a row differs from a plain service in one
    // point only.
    TestSyncService::Options options;
    options.mode = mode;
    return options;
}

HttpsRequest postTo(quint16 port)
{
    // arg() replaces only the lowest-numbered marker, here %1, and leaves "%2F" and "%20" alone. A
    // second arg() on this string would take them for markers and spoil the query. The escapes are
    // there to show that the target goes out as written.
    return {QUrl(QStringLiteral("https://localhost:%1/api/sync/sync-zev?f=%2Fa%20b").arg(port), QUrl::TolerantMode),
            QByteArrayLiteral("POST"),
            {{"Content-Type", "application/json"}},
            QByteArrayLiteral(R"({"createNewVersion":false,"versionName":""})")};
}

HttpsRequest postTo(const QString& host, quint16 port)
{
    // Only the name changes: the port, path, headers and body stay those of the loopback request.
    // The tests use it to reach one service under another name.
    HttpsRequest request = postTo(port);
    request.url.setHost(host);
    return request;
}

// Full verification against the test CA alone: a trust set other than the settings' one.
QSslConfiguration testCaAlone()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the default authorities instead of adding to them. The test service is still
    // trusted, so an exchange with this configuration succeeds and differs only in its trust set.
    tls.setCaCertificates(QSslCertificate::fromPath(TestSyncService::caFile()));
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return tls;
}

// Whether the service saw each of its requests come over a resumed TLS session.
QList<bool> sessionsReused(const TestSyncService& service)
{
    // One entry for each recorded request, in the service's order, so a test can compare a series
    // of exchanges with one list.
    QList<bool> reused;
    for (const TestSyncService::Request& request : service.requests())
        reused.append(request.sessionReused);
    return reused;
}

// The exchange as the product makes it: with the settings read and checked first.
HttpsExchangeResult exchange(const HttpsRequest& request, const QSslConfiguration& tls,
                             HttpsExchangeCancel* cancel = nullptr)
{
    const ZEVAPI::RuntimeSettings::ExchangeSettings settings = ZEVAPI::RuntimeSettings::exchangeSettings();
    // With a faulty setting no connection is made and the caller gets a default-constructed
    // result.
    if (settings.problem != ZEVAPI::RuntimeSettings::SettingProblem::None)
        return HttpsExchangeResult();
    // The time limits come from the settings, but the TLS configuration is the caller's, so a test
    // can change the trust set alone. AllEvents lets timers and the in-process events run during
    // the wait; the tests' cancel and quit arrive that way.
    return ZEVAPI::exchangeOverHttps(request, tls, {settings.transferTimeoutMs, settings.transferDeadlineMs},
                                     QEventLoop::AllEvents, cancel);
}

HttpsExchangeResult exchange(const HttpsRequest& request, HttpsExchangeCancel* cancel = nullptr)
{
    // The settings are read here for their TLS configuration and once more in the overload for the
    // check and the time limits.
    return exchange(request, ZEVAPI::RuntimeSettings::exchangeSettings().tls, cancel);
}

} // namespace

class HttpsExchangeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void requestGoesOnTheWireAsWritten_data();
    void requestGoesOnTheWireAsWritten();
    void resultTellsWhetherTheRequestWasWritten_data();
    void resultTellsWhetherTheRequestWasWritten();
    void bodyReadToTheCloseNeedsCloseNotify_data();
    void bodyReadToTheCloseNeedsCloseNotify();
    void wholeAnswerEndsWithCloseNotify();
    void cancelEndsTheWait();
    void cancelDuringTheWriteLeavesTheRequestUnsent();
    void cancelBeforeTheStartSendsNothing();
    void proxyIsTheOneTheNetworkAccessManagerTakes_data();
    void proxyIsTheOneTheNetworkAccessManagerTakes();
    void quittingEndsTheWaitUnfinished();
    void sessionIsOfferedOnlyWhereItWasMade_data();
    void sessionIsOfferedOnlyWhereItWasMade();
    void refusedResumptionMakesAFullHandshake();
};

void HttpsExchangeTest::initTestCase()
{
    // When this fails Qt Test runs none of the tests, which could not verify the service's
    // certificate without the CA file.
    QVERIFY(!TestSyncService::caFile().isEmpty());
}

void HttpsExchangeTest::init()
{
    // Qt Test calls init() before each data row as well as before each test, so every row starts
    // with these settings applied.
    useTestSyncServiceSettings();
}

void HttpsExchangeTest::requestGoesOnTheWireAsWritten_data()
{
    QTest::addColumn<bool>("post");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<QByteArray>>("headerNames");
    QTest::addRow("the upload's POST") << true << QStringLiteral("/api/sync/sync-zev?f=%2Fa%20b")
                                       << QList<QByteArray>({"Host", "Content-Type", "Content-Length", "Connection"});
    // The "/x/.." in the request's URL must be gone from the target. Content-Length is listed
    // although a GET here has no body; its value is then 0.
    QTest::addRow("the sign-in's GET, path normalised")
        << false << QStringLiteral("/endpoint_uri")
        << QList<QByteArray>({"Host", "Authorization", "Content-Length", "Connection"});
}

void HttpsExchangeTest::requestGoesOnTheWireAsWritten()
{
    QFETCH(bool, post);
    QFETCH(QString, target);
    QFETCH(QList<QByteArray>, headerNames);
    TestSyncService service;
    TestSyncService::Options options;
    // The service knows these credentials in both rows, but only the GET sends them, which is why
    // credentialsMatched is expected to be the opposite of post.
    options.acceptUser = QStringLiteral("ana");
    options.acceptPassword = QStringLiteral("pw");
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    HttpsRequest request = postTo(service.port());
    if (!post) {
        request = {QUrl(QStringLiteral("https://localhost:%1/x/../endpoint_uri").arg(service.port())),
                   QByteArrayLiteral("GET"),
                   {{"Authorization", "Basic " + QByteArray("ana:pw").toBase64()}},
                   {}};
    }

    const HttpsExchangeResult result = exchange(request);

    QCOMPARE(result.error, Error::None);
    QCOMPARE(result.status, 200);
    QCOMPARE(result.reason, QStringLiteral("OK"));
    QVERIFY(result.requestStarted);
    QVERIFY(result.requestWritten);
    QCOMPARE(result.outcome(), Outcome::Done);
    const QList<TestSyncService::Request> requests = service.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QString::fromLatin1(request.method));
    QCOMPARE(requests.first().target, target);
    // Compares the whole list, so a header that is missing, added or out of order fails the test.
    QCOMPARE(requests.first().headerNames(), headerNames);
    // The port belongs in the Host header because it is not the default one for https.
    QCOMPARE(requests.first().header("Host"), QByteArray("localhost:") + QByteArray::number(service.port()));
    QCOMPARE(requests.first().header("Content-Length"), QByteArray::number(request.body.size()));
    QCOMPARE(requests.first().header("Connection"), QByteArray("close"));
    QCOMPARE(requests.first().body.toUtf8(), request.body);
    QCOMPARE(requests.first().credentialsMatched, !post);
}

void HttpsExchangeTest::resultTellsWhetherTheRequestWasWritten_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<TestSyncService::Options>("options");
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<Error>("error");
    // Three stages are possible: neither flag when the connection or the handshake fails, started
    // alone when the service closes inside the body, and both once the whole request has left.
    QTest::addColumn<bool>("requestStarted");
    QTest::addColumn<bool>("requestWritten");
    // The failure text, and the context of Qt's translation it goes through.
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("translated");

    using Mode = TestSyncService::Mode;
    TestSyncService::Options untrusted;
    untrusted.certificate = TestSyncService::Certificate::UntrustedAuthority;
    TestSyncService::Options otherHost;
    otherHost.certificate = TestSyncService::Certificate::WrongHostName;
    TestSyncService::Options closesInsideTheBody;
    // The service closes after 1 MiB of a 64 MiB body, so most of the request cannot have left the
    // client.
    closesInsideTheBody.closeAfterBytes = 1024 * 1024;
    // Zero stands for the small JSON body of postTo(), not for an empty one: the test replaces the
    // body only when bodyBytes is above 0.
    const int small = 0;
    QTest::addRow("nothing listening") << false << withMode(Mode::Normal) << small << Error::ConnectionRefused << false
                                       << false << QStringLiteral("Connection refused")
                                       << QStringLiteral("QHttp|Connection refused");
    QTest::addRow("untrusted certificate")
        << true << untrusted << small << Error::UntrustedCertificate << false << false
        << QStringLiteral("SSL handshake failed") << QStringLiteral("QHttp|SSL handshake failed");
    QTest::addRow("certificate for another host")
        << true << otherHost << small << Error::HostNameMismatch << false << false
        << QStringLiteral("SSL handshake failed") << QStringLiteral("QHttp|SSL handshake failed");
    QTest::addRow("closed after the whole request")
        << true << withMode(Mode::Drop) << small << Error::ClosedBeforeAnswer << true << true
        << QStringLiteral("Connection closed") << QStringLiteral("QHttp|Connection closed");
    // 8 MiB, which the service reads to the end before it closes. Compared with the next row, it
    // shows that the size of the body does not decide the outcome, only whether all of it left.
    QTest::addRow("closed after the whole large request")
        << true << withMode(Mode::Drop) << LARGE_BODY_BYTES / 8 << Error::ClosedBeforeAnswer << true << true
        << QStringLiteral("Connection closed") << QStringLiteral("QHttp|Connection closed");
    QTest::addRow("closed during the request")
        << true << closesInsideTheBody << LARGE_BODY_BYTES << Error::ClosedBeforeAnswer << true << false
        << QStringLiteral("Connection closed") << QStringLiteral("QHttp|Connection closed");
    // An empty errorText means that the result must carry no text, and an empty translated turns
    // the translator check off.
    QTest::addRow("no answer in time") << true << withMode(Mode::Stall) << small << Error::TimedOut << true << true
                                       << QString() << QString();
    QTest::addRow("answer head without end") << true << withMode(Mode::EndlessHeaders) << small
                                             << Error::UnreadableAnswer << true << true << QString() << QString();
}

void HttpsExchangeTest::resultTellsWhetherTheRequestWasWritten()
{
    QFETCH(bool, listening);
    QFETCH(TestSyncService::Options, options);
    QFETCH(int, bodyBytes);
    QFETCH(Error, error);
    QFETCH(bool, requestStarted);
    QFETCH(bool, requestWritten);
    QFETCH(QString, errorText);
    QFETCH(QString, translated);
    // Must be set before exchange(), which reads the settings on each call. It lets the row of the
    // stalling service time out after 300 ms.
    qputenv("ZEV_TRANSFER_TIMEOUT_MS", "300");
    TestSyncService service;
    if (listening)
        QVERIFY2(service.start(options), qPrintable(service.errorString()));
    // Without a listener the service object is never started; it then serves only to show that no
    // request was recorded.
    const quint16 port = listening ? service.port() : closedLoopbackPort();
    QVERIFY(port != 0);
    HttpsRequest request = postTo(port);
    if (bodyBytes > 0)
        request.body = QByteArray(bodyBytes, 'b');

    // Installed around the exchange alone, so that it records the texts looked up there, and taken
    // out before the checks, because a failing QCOMPARE returns from the test at once.
    RecordingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const HttpsExchangeResult result = exchange(request);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(result.error, error);
    QVERIFY(!result.succeeded());
    QCOMPARE(result.requestStarted, requestStarted);
    QCOMPARE(result.requestWritten, requestWritten);
    // Once the whole request has left, the service may have acted on it even though no good answer
    // came, so the outcome is Unknown. With any part of it unsent the outcome is NotDone.
    QCOMPARE(result.outcome(), requestWritten ? Outcome::Unknown : Outcome::NotDone);
    QCOMPARE(result.errorText, errorText);
    if (!translated.isEmpty())
        QVERIFY2(translator.seen.contains(translated), qPrintable(translator.seen.join(QLatin1Char('\n'))));
    // The service records whole requests only: 1 when everything was written, and 0 for the row
    // that closes inside the body, although that request had started.
    QCOMPARE(service.requests().size(), int(requestWritten));
}

void HttpsExchangeTest::bodyReadToTheCloseNeedsCloseNotify_data()
{
    QTest::addColumn<bool>("closeNotify");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<Error>("error");
    QTest::addColumn<QString>("errorText");
    QTest::addRow("close_notify, then the close") << true << false << Error::None << QString();
    // The end must be recognised without relying on the socket's English text: the translator
    // gives that text in German, and the result has to be the same as in the row above.
    QTest::addRow("close_notify, the socket's texts translated") << true << true << Error::None << QString();
    QTest::addRow("a bare close: cut short") << false << false << Error::Network << QStringLiteral("Connection closed");
}

void HttpsExchangeTest::bodyReadToTheCloseNeedsCloseNotify()
{
    QFETCH(bool, closeNotify);
    QFETCH(bool, translated);
    QFETCH(Error, error);
    QFETCH(QString, errorText);
    TestSyncService service;
    TestSyncService::Options options;
    // The 200 KiB body has no end of its own but the connection's close, so the way of closing
    // alone tells a whole body from a cut one.
    options.bodyToClose = true;
    options.bodyBytes = 200 * 1024;
    options.closeNotify = closeNotify;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));

    TlsCloseTranslator translator;
    if (translated)
        QCoreApplication::installTranslator(&translator);
    const HttpsExchangeResult result = exchange(postTo(service.port()));
    // Called in every row; removing a translator that was not installed does nothing.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(result.error, error);
    QCOMPARE(result.errorText, errorText);
    // The answer's own status and reason stay, whether its body came whole or not.
    QCOMPARE(result.status, 200);
    QCOMPARE(result.reason, QStringLiteral("OK"));
    QVERIFY(result.requestWritten);
    // A status of 200 is not enough for Done: with the body cut short the answer is not whole, and
    // the outcome stays Unknown.
    QCOMPARE(result.outcome(), closeNotify ? Outcome::Done : Outcome::Unknown);
    QCOMPARE(service.requests().size(), 1);
}

void HttpsExchangeTest::wholeAnswerEndsWithCloseNotify()
{
    TestSyncService service;
    TestSyncService::Options options;
    options.recordClientEnd = true;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));

    const HttpsExchangeResult result = exchange(postTo(service.port()));

    QCOMPARE(result.error, Error::None);
    // The service learns of the client's close only when its own events run, which may be after
    // exchange() has returned, so the comparison is repeated until it holds or its time is up.
    QTRY_COMPARE(service.connectionEnds(), QStringList({QStringLiteral("close_notify")}));
}

void HttpsExchangeTest::cancelEndsTheWait()
{
    TestSyncService service;
    TestSyncService::Options options;
    options.mode = TestSyncService::Mode::Stall;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    // Declared before cancelOnce, whose function refers to it, so that it is destroyed after it.
    HttpsExchangeCancel cancel;
    // Tied to the service's receipt of the request and not to a timer, so requestWritten is
    // certain to be true when the cancel comes.
    const OnceRequested cancelOnce(service, [&cancel] { cancel.cancel(); });

    const HttpsExchangeResult result = exchange(postTo(service.port()), &cancel);

    QCOMPARE(result.error, Error::Cancelled);
    QVERIFY(result.requestWritten);
    QVERIFY(cancel.cancelled());
    QCOMPARE(service.requests().size(), 1);
    // Cancelling an exchange that has ended does nothing.
    cancel.cancel();
}

// Qt tells that it has taken the request before any of it has left; a cancel while the
// service reads slowly finds most of it still on the client's side.
void HttpsExchangeTest::cancelDuringTheWriteLeavesTheRequestUnsent()
{
    TestSyncService service;
    TestSyncService::Options options;
    // The pause between reads keeps the 64 MiB from getting through within the second before the
    // cancel.
    options.readPauseMs = 20;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    HttpsRequest request = postTo(service.port());
    request.body = QByteArray(LARGE_BODY_BYTES, 'b');
    HttpsExchangeCancel cancel;
    // Fires inside the exchange's event loop. The second runs from here, so it covers the
    // connection and the handshake too; the cancel must come after them for requestStarted to be
    // true.
    QTimer::singleShot(1000, [&cancel] { cancel.cancel(); });

    const HttpsExchangeResult result = exchange(request, &cancel);

    QCOMPARE(result.error, Error::Cancelled);
    QVERIFY(result.requestStarted);
    QVERIFY(!result.requestWritten);
    QCOMPARE(result.outcome(), Outcome::NotDone);
    // Gives the service time to read what is still on its way, so that a count of 0 does not
    // merely mean that the request had not been recorded yet.
    QTest::qWait(200);
    QCOMPARE(service.requests().size(), 0);
}

void HttpsExchangeTest::cancelBeforeTheStartSendsNothing()
{
    TestSyncService service;
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    HttpsExchangeCancel cancel;
    // The cancel is remembered: an exchange that is handed an object already cancelled ends with
    // Cancelled and never starts its request.
    cancel.cancel();

    const HttpsExchangeResult result = exchange(postTo(service.port()), &cancel);

    QCOMPARE(result.error, Error::Cancelled);
    QVERIFY(!result.requestStarted);
    QVERIFY(!result.requestWritten);
    QTest::qWait(300);
    QCOMPARE(service.requests().size(), 0);
}

void HttpsExchangeTest::quittingEndsTheWaitUnfinished()
{
    TestSyncService service;
    TestSyncService::Options options;
    options.mode = TestSyncService::Mode::Stall;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    // Comes when the service has the request and answers nothing, so it is the quit that ends the
    // wait, with the request already written.
    const OnceRequested quit(service, [] { QCoreApplication::exit(0); });

    // From the application's own event loop, as in a host.
    HttpsExchangeResult result;
    // Differs from the Interrupted expected below, so that value can only come from the result the
    // timer's function assigns.
    result.error = Error::None;
    // Runs once exec() has begun. QCoreApplication::exit() acts on running event loops, so the
    // exchange has to be nested in the application's loop for the quit to be a real one.
    QTimer::singleShot(0, [&] {
        result = exchange(postTo(service.port()));
        // Ends exec() even if the exchange returned for another reason, so that the test fails at
        // its checks and does not hang.
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();

    QCOMPARE(result.error, Error::Interrupted);
    QVERIFY(!result.succeeded());
    QVERIFY(result.requestWritten);
    QCOMPARE(service.requests().size(), 1);
}

void HttpsExchangeTest::proxyIsTheOneTheNetworkAccessManagerTakes_data()
{
    // The proxy's answer to CONNECT (0: it tunnels), the variables set to its URL, and no_proxy.
    QTest::addColumn<int>("proxyAnswer");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("noProxy");
    QTest::addColumn<Error>("error");
    QTest::addColumn<QString>("errorText");
    // Whether the proxy is to see a CONNECT at all. The rows where it refuses expect true as well:
    // it was asked, and the failure is its answer.
    QTest::addColumn<bool>("throughTheProxy");
    const QStringList https {QStringLiteral("https_proxy")};
    QTest::addRow("https_proxy") << 0 << https << QString() << Error::None << QString() << true;
    // The other variables are unset in the test, so http_proxy serves as the fallback for an https
    // URL.
    QTest::addRow("http_proxy, with no https_proxy")
        << 0 << QStringList({QStringLiteral("http_proxy")}) << QString() << Error::None << QString() << true;
    // The name resolves nowhere, so a direct connection finds no host.
    QTest::addRow("all_proxy is not for https")
        << 0 << QStringList({QStringLiteral("all_proxy")}) << QString() << Error::HostNotFound
        << QStringLiteral("Host sync.example not found") << false;
    // The list is taken entry by entry: "other.example" does not match sync.example, but the
    // suffix ".example" does, so the proxy is passed over.
    QTest::addRow("no_proxy names the host")
        << 0 << https << QStringLiteral("other.example, .example") << Error::HostNotFound
        << QStringLiteral("Host sync.example not found") << false;
    QTest::addRow("the proxy refuses") << 403 << https << QString() << Error::ProxyFailed
                                       << QStringLiteral("Proxy denied connection") << true;
    QTest::addRow("the proxy asks for credentials")
        << 407 << https << QString() << Error::ProxyFailed << QStringLiteral("Authentication required") << true;
}

// Through a name that only the proxy reaches: Qt takes no proxy for a loopback host.
void HttpsExchangeTest::proxyIsTheOneTheNetworkAccessManagerTakes()
{
    QFETCH(int, proxyAnswer);
    QFETCH(QStringList, variables);
    QFETCH(QString, noProxy);
    QFETCH(Error, error);
    QFETCH(QString, errorText);
    QFETCH(bool, throughTheProxy);
    TestSyncService service;
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    TestConnectProxy proxy(proxyAnswer);
    QVERIFY(proxy.port() != 0);
    const QStringList proxyVariables {QStringLiteral("https_proxy"), QStringLiteral("http_proxy"),
                                      QStringLiteral("all_proxy"), QStringLiteral("no_proxy")};
    // Clears what the test's own environment may hold, so that only the row's variables choose the
    // proxy.
    for (const QString& name : proxyVariables)
        qunsetenv(qPrintable(name));
    for (const QString& name : variables)
        qputenv(qPrintable(name), proxy.url().toLatin1());
    qputenv("no_proxy", noProxy.toLatin1());

    const HttpsExchangeResult result = exchange(postTo(QStringLiteral("sync.example"), service.port()));
    // Done before the checks: a failing one returns at once and would leave the proxy set for the
    // tests that follow.
    for (const QString& name : proxyVariables)
        qunsetenv(qPrintable(name));

    QCOMPARE(result.error, error);
    QCOMPARE(result.errorText, errorText);
    // Every failure here comes before a tunnel to the service exists, so nothing can have been
    // sent and the outcome is NotDone, never Unknown.
    QCOMPARE(result.outcome(), error == Error::None ? Outcome::Done : Outcome::NotDone);
    // The CONNECT line carries the host by name, so the client must not resolve it first; with
    // port 4433, for example, it reads "CONNECT sync.example:4433 HTTP/1.1". Without the proxy the
    // list has to be empty.
    QCOMPARE(proxy.requestLines(),
             throughTheProxy ? QStringList({QStringLiteral("CONNECT sync.example:%1 HTTP/1.1").arg(service.port())})
                             : QStringList());
    QCOMPARE(service.requests().size(), int(error == Error::None));
}

void HttpsExchangeTest::sessionIsOfferedOnlyWhereItWasMade_data()
{
    QTest::addColumn<QString>("secondHost");
    QTest::addColumn<bool>("sameTrustSet");
    // What is expected of the second exchange. Host name and trust set must both match: a session
    // made under one trust set must not stand in for the certificate check under another.
    QTest::addColumn<bool>("resumed");
    QTest::addRow("same host, port and trust set") << QStringLiteral("localhost") << true << true;
    // The address reaches the same service, which could resume the session, so a full handshake
    // here shows that the client did not offer it.
    QTest::addRow("another host name for the same service") << QStringLiteral("127.0.0.1") << true << false;
    QTest::addRow("another trust set") << QStringLiteral("localhost") << false << false;
}

// The service issues new ticket keys at every start, so no session of an earlier test
// resumes here: the first exchange always makes a full handshake.
void HttpsExchangeTest::sessionIsOfferedOnlyWhereItWasMade()
{
    QFETCH(QString, secondHost);
    QFETCH(bool, sameTrustSet);
    QFETCH(bool, resumed);
    TestSyncService service;
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    const QSslConfiguration settingsTls = *ZEVAPI::RuntimeSettings::tlsConfiguration();
    // Both configurations trust the service's certificate, so the second exchange succeeds either
    // way and only the resumption can differ.
    const QSslConfiguration secondTls = sameTrustSet ? settingsTls : testCaAlone();

    QCOMPARE(exchange(postTo(service.port()), settingsTls).error, Error::None);
    QCOMPARE(exchange(postTo(secondHost, service.port()), secondTls).error, Error::None);
    // Each good exchange keeps its own session, so the same exchange again resumes it.
    QCOMPARE(exchange(postTo(secondHost, service.port()), secondTls).error, Error::None);

    // The first is always a full handshake, the second depends on the row, and the third repeats
    // the second and so resumes. With another trust set the list is false, false, true.
    QCOMPARE(sessionsReused(service), QList<bool>({false, resumed, true}));
}

void HttpsExchangeTest::refusedResumptionMakesAFullHandshake()
{
    TestSyncService service;
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    QCOMPARE(exchange(postTo(service.port())).error, Error::None);
    const quint16 port = service.port();
    service.stop();
    // The same port again, with new ticket keys: the kept session's ticket is refused.
    TestSyncService::Options options;
    // The port has to be the same, since a kept session is offered only to the host and port it
    // was made with; on a new port nothing would be offered or refused.
    options.port = port;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));

    // A refused ticket must not show as an error: the handshake goes on as a full one and the
    // exchange succeeds. The session it leaves replaces the stale one and is what the next
    // exchange resumes.
    const HttpsExchangeResult refused = exchange(postTo(port));
    const HttpsExchangeResult resumed = exchange(postTo(port));

    QCOMPARE(refused.error, Error::None);
    QCOMPARE(resumed.error, Error::None);
    // Two entries for three exchanges: the service's record covers only the time since its second
    // start.
    QCOMPARE(sessionsReused(service), QList<bool>({false, true}));
}

ZEV_TEST_MAIN(HttpsExchangeTest)
#include "tst_httpsexchange.moc"
