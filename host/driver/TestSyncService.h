#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace ZEVHost {

// The test sync service (tools/sync_service/sync_service.py) run as a child process for
// one test, benchmark or demo: HTTPS on 127.0.0.1, recording every request it receives.
//
//     TestSyncService service;
//     TestSyncService::Options options;
//     options.port = 55862;                      // the product's port (take RESOURCE_LOCK sync_port)
//     QVERIFY2(service.start(options), qPrintable(service.errorString()));
//     qputenv("ZEV_CA_FILE", TestSyncService::caFile().toLocal8Bit());
//     ... run the code under test ...
//     QCOMPARE(service.requests().size(), 1);
//
// The service's folder holds sync_service.py and make_test_certs.sh; unless the options
// name one it is the folder of ZEV_SYNC_SERVICE (the script's path, as the tests'
// environment sets it). The script runs with the python3 found on PATH. Unless the options
// name a certificate folder, the certificates are made once per process in a temporary
// folder. The destructor stops the service; should its starter crash, the service ends
// when its standard input closes.
class TestSyncService
{
public:
    enum class Mode {
        // 200 for POST /api/sync/sync-zev, 404 elsewhere, the sign-in check at signinPath.
        Normal,
        // Every request answered with Options::status; a 3xx answer carries a Location
        // that points at "/redirected" on the same service.
        Status,
        // Each request read and recorded, then the connection closed without an answer.
        Drop,
        // Each request read and recorded, and never answered.
        Stall,
        // Each request answered 200 with a body of Options::dripBytes bytes, one byte every
        // Options::dripIntervalMs: never silent for long, and slow to end.
        Drip,
        // Each request answered with Options::statusLine as it stands and an empty body.
        StatusLine,
        // Each request answered with a head that never ends, until the client goes away:
        // a status line without end, one header line without end, or header lines without end.
        EndlessStatusLine,
        EndlessHeaderLine,
        EndlessHeaders,
    };

    enum class Certificate {
        // For localhost, 127.0.0.1 and "sync.example" (reached only through a test proxy),
        // signed by caFile().
        TrustedLocalhost,
        // For "wrong.example", signed by caFile().
        WrongHostName,
        // For localhost and 127.0.0.1, signed by a CA nobody trusts.
        UntrustedAuthority,
    };

    struct Options
    {
        quint16 port = 0; // 0: any free port
        // How long a fixed port that another service holds is waited for.
        int portWaitMs = 30000;
        Mode mode = Mode::Normal;
        int status = 500; // with Mode::Status
        int dripBytes = 300; // with Mode::Drip
        int dripIntervalMs = 100;
        // When not negative, every answer's body is this many bytes instead of a small JSON text.
        qint64 bodyBytes = -1;
        // With Mode::StatusLine, such as "HTTP/1.1 000 OK" (one line, Latin-1).
        QString statusLine;
        // The interim answers (1xx) sent before each answer, in this order.
        QList<int> interimStatuses;
        // How long each answer is held back after the interim ones.
        int answerDelayMs = 0;
        // Answers without Content-Length: the body runs to the close.
        bool bodyToClose = false;
        // Each answered connection ends with TLS close_notify; otherwise with a bare TCP close.
        bool closeNotify = false;
        // Without closeNotify: how the client ends each answered connection is recorded
        // (connectionEnds()).
        bool recordClientEnd = false;
        // A pause before each 64 KiB piece of a request body that the service reads.
        int readPauseMs = 0;
        // When not negative, the service reads the head and this many bytes of each
        // request's body, then closes the connection without answering or recording.
        qint64 closeAfterBytes = -1;
        Certificate certificate = Certificate::TrustedLocalhost;
        // When acceptUser is not empty, a request to signinPath with HTTP Basic credentials
        // equal to these gets 200 and any other 401 (in Mode::Normal). The credentials reach
        // the service through its environment, never its command line.
        QString acceptUser;
        QString acceptPassword;
        QString signinPath = QStringLiteral("/endpoint_uri");
        // Empty: the folder of ZEV_SYNC_SERVICE.
        QString serviceFolder;
        // A folder that makeCertificates() filled; empty: the certificates of caFile().
        QString certificateFolder;
        // The file the requests are recorded in, emptied at the start; empty: a file in a
        // temporary folder of the service's own.
        QString recordFile;
        // More of the service's own options, after the others (such as a fault schedule's,
        // see host/driver/FaultSchedule.h).
        QStringList extraArguments;
    };

    // One request as the service received it. target and query are exactly as on the
    // wire (query is the text after the first "?", hasQuery false when there was none).
    // An Authorization header is recorded as "<scheme> <redacted>".
    struct Request
    {
        QString method;
        QString target;
        QString path;
        QString query;
        bool hasQuery = false;
        QList<QPair<QByteArray, QByteArray>> headers;
        QString body;
        // Only for requests to the sign-in path while credentials are accepted.
        bool credentialsMatched = false;
        // The connection resumed a TLS session that this same service issued.
        bool sessionReused = false;

        // The value of the first header of that name (case-insensitive), empty if none.
        QByteArray header(const QByteArray& name) const;
        // The header names in the order they came.
        QList<QByteArray> headerNames() const;
    };

    TestSyncService();
    ~TestSyncService();
    TestSyncService(const TestSyncService&) = delete;
    TestSyncService& operator=(const TestSyncService&) = delete;

    // Starts the service and waits until it listens. A fixed port that is taken is waited
    // for up to Options::portWaitMs. False with errorString() set when the certificates
    // cannot be made, the service cannot start, or the port stays taken.
    bool start(const Options& options);
    bool start();
    // Stops the service (SIGTERM, then kill). Requests recorded so far stay readable.
    void stop();

    quint16 port() const { return listeningPort; }
    QString errorString() const { return error; }

    // Every request received so far, in order.
    QList<Request> requests() const;
    // With Options::recordClientEnd, how the client ended each answered connection so far:
    // "close_notify", "close" (a bare TCP close), "reset" or "none" (nothing came in time).
    QStringList connectionEnds() const;

    // Sends one command line to the running service on its standard input and returns the
    // line it answers, without its line end; empty with errorString() set when the service
    // is not running or no line came within timeoutMs.
    QByteArray command(const QByteArray& line, int timeoutMs);

    // The PEM file of the test CA that signs the trusted certificates of this process (to
    // set as ZEV_CA_FILE). Empty when the certificates could not be made.
    static QString caFile();

    // Makes a test CA (ca.pem) and the service's certificates in folder, with the maker in
    // serviceFolder. False with error set when that fails.
    static bool makeCertificates(const QString& serviceFolder, const QString& folder, QString& error);

private:
    static QString defaultServiceFolder();
    static QString certificateFolder(QString& error);
    bool launch(const QString& python, const QStringList& arguments, const QProcessEnvironment& environment,
                quint16 port);
    // Every line of the record file, as JSON objects.
    QList<QJsonObject> recordedLines() const;

    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTemporaryDir> recordFolder;
    QString recordFile;
    quint16 listeningPort = 0;
    QString error;
};

} // namespace ZEVHost
