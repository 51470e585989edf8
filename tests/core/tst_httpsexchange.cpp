// The HTTPS exchange on its own against the test sync service: the request exactly as it
// goes on the wire, whether the request was written whole, the failure texts in the
// words and translation context of Qt's HTTP layer, the caller's cancel, a wait that the
// application's quitting ends, and the TLS session kept for the next exchange.

#include "core/HttpsExchange.h"
#include "core/RuntimeSettings.h"
#include "host/driver/TestSyncService.h"
#include "tests/support/RecordingTranslator.h"
#include "tests/support/ServiceWatch.h"
#include "tests/support/SyncServiceSettings.h"
#include "tests/support/TestMain.h"

#include <QSslCertificate>

using ZEVAPI::HttpsExchangeCancel;
using ZEVAPI::HttpsExchangeResult;
using ZEVAPI::HttpsRequest;
using ZEVHost::TestSyncService;
using Error = HttpsExchangeResult::Error;

// Runs real exchanges against a local TLS service and compares two views of each: the result the
// caller gets and the requests the service recorded. Most tests go through exchange(), which takes
// the TLS settings that init() prepares; the session tests also pass their own configuration. Each
// test starts its own service on the stack, sets how it behaves through its options, and reads its
// list of requests afterwards. The metatype declarations let the enums be table columns.
Q_DECLARE_METATYPE(HttpsExchangeResult::Error)
Q_DECLARE_METATYPE(TestSyncService::Mode)
Q_DECLARE_METATYPE(TestSyncService::Certificate)

namespace {

// The single arg() call fills only the lowest marker, "%1"; the escapes "%2F" and "%20" look like
// markers too, and a second chained arg() would overwrite one of them. They have to reach the wire
// still escaped.
HttpsRequest postTo(quint16 port)
{
    return {QUrl(QStringLiteral("https://localhost:%1/api/sync/sync-zev?f=%2Fa%20b").arg(port), QUrl::TolerantMode),
            QByteArrayLiteral("POST"),
            {{"Content-Type", "application/json"}},
            QByteArrayLiteral(R"({"createNewVersion":false,"versionName":""})")};
}

// Changes the host name alone, so that the same service can be addressed by another name.
HttpsRequest postTo(const QString& host, quint16 port)
{
    HttpsRequest request = postTo(port);
    request.url.setHost(host);
    return request;
}

// Full verification against the test CA alone: a trust set other than the settings' one.
QSslConfiguration testCaAlone()
{
    // Setting the CA list replaces the default one, so the system's authorities do not count.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(TestSyncService::caFile()));
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return tls;
}

// Whether the service saw each of its requests come over a resumed TLS session.
QList<bool> sessionsReused(const TestSyncService& service)
{
    // Has one entry per request, so comparing the whole list checks the number of requests as
    // well.
    QList<bool> reused;
    for (const TestSyncService::Request& request : service.requests())
        reused.append(request.sessionReused);
    return reused;
}

// Without a TLS configuration nothing is sent and a default result comes back. AllEvents keeps
// events running during the wait, which the cancel and quit tests build on.
HttpsExchangeResult exchange(const HttpsRequest& request, HttpsExchangeCancel* cancel = nullptr)
{
    const std::optional<QSslConfiguration> tls = ZEVAPI::RuntimeSettings::tlsConfiguration();
    if (!tls)
        return HttpsExchangeResult();
    return ZEVAPI::exchangeOverHttps(request, *tls, QEventLoop::AllEvents, cancel);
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
    void cancelEndsTheWait();
    void cancelBeforeTheStartSendsNothing();
    void quittingEndsTheWaitUnfinished();
    void sessionIsOfferedOnlyWhereItWasMade_data();
    void sessionIsOfferedOnlyWhereItWasMade();
    void refusedResumptionMakesAFullHandshake();
};

void HttpsExchangeTest::initTestCase()
{
    // Qt Test skips all the tests if this fails; without the test CA no certificate here could be
    // verified.
    QVERIFY(!TestSyncService::caFile().isEmpty());
}

// Runs before each test function and each row of its data, so every exchange starts from the test
// service's settings.
void HttpsExchangeTest::init()
{
    useTestSyncServiceSettings();
}

void HttpsExchangeTest::requestGoesOnTheWireAsWritten_data()
{
    QTest::addColumn<bool>("post");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<QByteArray>>("headerNames");
    QTest::addRow("the upload's POST") << true << QStringLiteral("/api/sync/sync-zev?f=%2Fa%20b")
                                       << QList<QByteArray>({"Host", "Content-Type", "Content-Length", "Connection"});
    // Even with an empty body the GET carries a Content-Length, and the header names are compared
    // in the order they were sent.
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
    // The service checks these for both rows, but only the GET sends credentials; the POST is
    // answered with 200 all the same.
    options.acceptUser = QStringLiteral("ana");
    options.acceptPassword = QStringLiteral("pw");
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    HttpsRequest request = postTo(service.port());
    if (!post) {
        // The "x/.." must be resolved before sending, so that the service sees "/endpoint_uri".
        request = {QUrl(QStringLiteral("https://localhost:%1/x/../endpoint_uri").arg(service.port())),
                   QByteArrayLiteral("GET"),
                   {{"Authorization", "Basic " + QByteArray("ana:pw").toBase64()}},
                   {}};
    }

    const HttpsExchangeResult result = exchange(request);

    QCOMPARE(result.error, Error::None);
    QCOMPARE(result.status, 200);
    QCOMPARE(result.reason, QStringLiteral("OK"));
    QVERIFY(result.requestWritten);
    const QList<TestSyncService::Request> requests = service.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QString::fromLatin1(request.method));
    // Compared as sent: "%2F" has to arrive as "%2F", not as a slash.
    QCOMPARE(requests.first().target, target);
    QCOMPARE(requests.first().headerNames(), headerNames);
    // The port belongs to the header because it is not the default one of HTTPS.
    QCOMPARE(requests.first().header("Host"), QByteArray("localhost:") + QByteArray::number(service.port()));
    QCOMPARE(requests.first().header("Content-Length"), QByteArray::number(request.body.size()));
    // Each exchange has a connection to itself, which is why only the TLS session can be carried
    // over to the next.
    QCOMPARE(requests.first().header("Connection"), QByteArray("close"));
    QCOMPARE(requests.first().body.toUtf8(), request.body);
    QCOMPARE(requests.first().credentialsMatched, !post);
}

void HttpsExchangeTest::resultTellsWhetherTheRequestWasWritten_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<TestSyncService::Mode>("mode");
    QTest::addColumn<TestSyncService::Certificate>("certificate");
    QTest::addColumn<Error>("error");
    // Also the number of requests the service should have seen: 1 when true, 0 when false.
    QTest::addColumn<bool>("requestWritten");
    // The failure text, and the context of Qt's translation it goes through.
    QTest::addColumn<QString>("errorText");
    // In the form "context|source text", as the recording translator keeps it; empty where no
    // translation is checked.
    QTest::addColumn<QString>("translated");

    using Mode = TestSyncService::Mode;
    using Certificate = TestSyncService::Certificate;
    const Certificate trusted = Certificate::TrustedLocalhost;
    QTest::addRow("nothing listening") << false << Mode::Normal << trusted << Error::ConnectionRefused << false
                                       << QStringLiteral("Connection refused")
                                       << QStringLiteral("QHttp|Connection refused");
    // The handshake fails before any HTTP byte goes out, so the request counts as not written.
    QTest::addRow("untrusted certificate")
        << true << Mode::Normal << Certificate::UntrustedAuthority << Error::UntrustedCertificate << false
        << QStringLiteral("SSL handshake failed") << QStringLiteral("QHttp|SSL handshake failed");
    // The error tells this case from an untrusted authority; the text is the same for both.
    QTest::addRow("certificate for another host")
        << true << Mode::Normal << Certificate::WrongHostName << Error::HostNameMismatch << false
        << QStringLiteral("SSL handshake failed") << QStringLiteral("QHttp|SSL handshake failed");
    // The request went out whole before the close, so the caller cannot assume that the service
    // did nothing.
    QTest::addRow("closed after the request")
        << true << Mode::Drop << trusted << Error::ClosedBeforeAnswer << true << QStringLiteral("Connection closed")
        << QStringLiteral("QHttp|Connection closed");
    QTest::addRow("no answer in time") << true << Mode::Stall << trusted << Error::TimedOut << true << QString()
                                       << QString();
    // The result is UnreadableAnswer rather than TimedOut: the growing head has to be refused
    // before the wait runs out.
    QTest::addRow("answer head without end")
        << true << Mode::EndlessHeaders << trusted << Error::UnreadableAnswer << true << QString() << QString();
}

void HttpsExchangeTest::resultTellsWhetherTheRequestWasWritten()
{
    QFETCH(bool, listening);
    QFETCH(TestSyncService::Mode, mode);
    QFETCH(TestSyncService::Certificate, certificate);
    QFETCH(Error, error);
    QFETCH(bool, requestWritten);
    QFETCH(QString, errorText);
    QFETCH(QString, translated);
    // Shortens the wait to 300 ms, so that the row whose service stays silent ends soon.
    qputenv("ZEV_TRANSFER_TIMEOUT_MS", "300");
    TestSyncService service;
    TestSyncService::Options options;
    options.mode = mode;
    options.certificate = certificate;
    if (listening)
        QVERIFY2(service.start(options), qPrintable(service.errorString()));
    // The "nothing listening" row needs a port that refuses connections; 0 would mean that there
    // is none to use.
    const quint16 port = listening ? service.port() : closedLoopbackPort();
    QVERIFY(port != 0);

    RecordingTranslator translator;
    // Installed around the exchange alone, so that only its texts are recorded. It is removed
    // before the checks, since a failed check returns from the function.
    QCoreApplication::installTranslator(&translator);
    const HttpsExchangeResult result = exchange(postTo(port));
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(result.error, error);
    QVERIFY(!result.succeeded());
    QCOMPARE(result.requestWritten, requestWritten);
    QCOMPARE(result.errorText, errorText);
    if (!translated.isEmpty())
        QVERIFY2(translator.seen.contains(translated), qPrintable(translator.seen.join(QLatin1Char('\n'))));
    // The service's own count confirms the flag: the bool becomes 0 or 1 request.
    QCOMPARE(service.requests().size(), int(requestWritten));
}

void HttpsExchangeTest::cancelEndsTheWait()
{
    TestSyncService service;
    TestSyncService::Options options;
    options.mode = TestSyncService::Mode::Stall;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    HttpsExchangeCancel cancel;
    // Cancels only when the service has the request, so the exchange is already waiting for the
    // answer. Declared after the service and the cancel object it refers to, it is destroyed
    // before them.
    const OnceRequested cancelOnce(service, [&cancel] { cancel.cancel(); });

    const HttpsExchangeResult result = exchange(postTo(service.port()), &cancel);

    QCOMPARE(result.error, Error::Cancelled);
    // Cancelling does not take the request back: it was written and the service has it.
    QVERIFY(result.requestWritten);
    QVERIFY(cancel.cancelled());
    QCOMPARE(service.requests().size(), 1);
    // Cancelling an exchange that has ended does nothing.
    cancel.cancel();
}

void HttpsExchangeTest::cancelBeforeTheStartSendsNothing()
{
    TestSyncService service;
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    HttpsExchangeCancel cancel;
    // The cancel is remembered, so an exchange that starts later ends at once as Cancelled.
    cancel.cancel();

    const HttpsExchangeResult result = exchange(postTo(service.port()), &cancel);

    QCOMPARE(result.error, Error::Cancelled);
    QVERIFY(!result.requestWritten);
    // Gives a request sent by mistake time to arrive; a count taken at once could be 0 merely for
    // being early.
    QTest::qWait(300);
    QCOMPARE(service.requests().size(), 0);
}

void HttpsExchangeTest::quittingEndsTheWaitUnfinished()
{
    TestSyncService service;
    TestSyncService::Options options;
    options.mode = TestSyncService::Mode::Stall;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    // QCoreApplication::exit() ends every event loop of the thread, the exchange's inner one
    // included.
    const OnceRequested quit(service, [] { QCoreApplication::exit(0); });

    // From the application's own event loop, as in a host.
    HttpsExchangeResult result;
    // Set to a value the test does not expect, so that it fails if the exchange does not run.
    result.error = Error::None;
    // Runs once exec() has started, which puts the exchange's wait inside the application's loop.
    QTimer::singleShot(0, [&] {
        result = exchange(postTo(service.port()));
        // Ends exec() also when the exchange returned for another reason than the quit; otherwise
        // the test would hang.
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();

    // Quitting is told apart from the user's cancel, which gives Cancelled.
    QCOMPARE(result.error, Error::Interrupted);
    QVERIFY(!result.succeeded());
    QVERIFY(result.requestWritten);
    QCOMPARE(service.requests().size(), 1);
}

void HttpsExchangeTest::sessionIsOfferedOnlyWhereItWasMade_data()
{
    QTest::addColumn<QString>("secondHost");
    QTest::addColumn<bool>("sameTrustSet");
    // Whether the second exchange may resume the first one's session: only when host name, port
    // and trust set are all the same.
    QTest::addColumn<bool>("resumed");
    QTest::addRow("same host, port and trust set") << QStringLiteral("localhost") << true << true;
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
    // Both configurations accept the service's certificate, so the exchanges succeed either way
    // and only the resumption differs.
    const QSslConfiguration secondTls = sameTrustSet ? settingsTls : testCaAlone();

    QCOMPARE(ZEVAPI::exchangeOverHttps(postTo(service.port()), settingsTls, QEventLoop::AllEvents).error, Error::None);
    QCOMPARE(ZEVAPI::exchangeOverHttps(postTo(secondHost, service.port()), secondTls, QEventLoop::AllEvents).error,
             Error::None);
    // Each good exchange keeps its own session, so the same exchange again resumes it.
    QCOMPARE(ZEVAPI::exchangeOverHttps(postTo(secondHost, service.port()), secondTls, QEventLoop::AllEvents).error,
             Error::None);

    // For another trust set this is false, false, true: a full handshake for each new
    // configuration, then a resumption of the second one's session.
    QCOMPARE(sessionsReused(service), QList<bool>({false, resumed, true}));
}

void HttpsExchangeTest::refusedResumptionMakesAFullHandshake()
{
    TestSyncService service;
    QVERIFY2(service.start(), qPrintable(service.errorString()));
    // Leaves a session behind, to be offered to the restarted service.
    QCOMPARE(exchange(postTo(service.port())).error, Error::None);
    // Read while the service still listens, so that it can be started again on the very same port;
    // on another port the session would not be offered.
    const quint16 port = service.port();
    service.stop();
    // The same port again, with new ticket keys: the kept session's ticket is refused.
    TestSyncService::Options options;
    options.port = port;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));

    // A refused ticket must not fail the exchange: it falls back to a full handshake and keeps the
    // new session, which the next exchange resumes.
    const HttpsExchangeResult refused = exchange(postTo(port));
    const HttpsExchangeResult resumed = exchange(postTo(port));

    QCOMPARE(refused.error, Error::None);
    QCOMPARE(resumed.error, Error::None);
    // Two entries, though three exchanges were made: the list covers only the requests since the
    // restart.
    QCOMPARE(sessionsReused(service), QList<bool>({false, true}));
}

ZEV_TEST_MAIN(HttpsExchangeTest)
#include "tst_httpsexchange.moc"
