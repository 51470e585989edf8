// Runs the test sync service as a child process and reads what it recorded.

#include "host/driver/TestSyncService.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace ZEVHost {

namespace {

// Applies separately to the certificate script, to the start of the child process and to the wait
// for its port line, so a slow start can take longer than 20 seconds in all.
constexpr int startTimeoutMs = 20000;
// Used once after the polite request to end and once more after the kill, so stop() can block for
// up to twice this time.
constexpr int stopTimeoutMs = 5000;

// Gives the name shared by a certificate and its key: WrongHostName leads to "wronghost.pem" and
// "wronghost.key". The names must match the files in the certificate folder.
QString certificateBaseName(TestSyncService::Certificate certificate)
{
    switch (certificate) {
    case TestSyncService::Certificate::WrongHostName:
        return QStringLiteral("wronghost");
    case TestSyncService::Certificate::UntrustedAuthority:
        return QStringLiteral("untrusted");
    case TestSyncService::Certificate::TrustedLocalhost:
        break;
    }
    return QStringLiteral("localhost");
}

} // namespace

// Returns the first match in recorded order, whatever the case of its letters. An absent header
// and one with an empty value both give an empty array; headerNames() tells them apart.
QByteArray TestSyncService::Request::header(const QByteArray& name) const
{
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return QByteArray();
}

// Keeps the recorded order, spelling and repeats, so a header sent twice is listed twice.
QList<QByteArray> TestSyncService::Request::headerNames() const
{
    QList<QByteArray> names;
    for (const auto& entry : headers)
        names << entry.first;
    return names;
}

TestSyncService::TestSyncService() = default;

// Ends the child before the members go, so that no service outlives the object that started it.
TestSyncService::~TestSyncService()
{
    stop();
}

// The variable names a file, and its folder is what counts: "/opt/sync/sync_service.py" gives
// "/opt/sync".
QString TestSyncService::defaultServiceFolder()
{
    return QFileInfo(qEnvironmentVariable("ZEV_SYNC_SERVICE")).absolutePath();
}

// Runs the script with sh and waits for it, so the files are complete when this returns true. On
// failure error holds the script's output.
bool TestSyncService::makeCertificates(const QString& serviceFolder, const QString& folder, QString& error)
{
    const QString maker = serviceFolder + QStringLiteral("/make_test_certs.sh");
    if (!QFileInfo::exists(maker)) {
        error = QStringLiteral("the certificate maker %1 is missing").arg(maker);
        return false;
    }
    QProcess process;
    // Joins standard error to standard output, so that readAll() below also picks up the script's
    // complaints.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("sh"), {maker, folder});
    // A timeout, a crash and a nonzero exit code all count as failure. The exit code means
    // something only after a normal exit, hence the order.
    if (!process.waitForFinished(startTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        error = QStringLiteral("%1 failed: %2").arg(maker, QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

// The first call makes the certificates and later calls reuse them or repeat the same failure.
// error is overwritten each time, with an empty string on success.
QString TestSyncService::certificateFolder(QString& error)
{
    // Made once per process; the folder goes when the process ends.
    static QTemporaryDir folder;
    static QString failure;
    static bool made = false;
    if (!made) {
        // Set before the attempt, so a failed one is not tried again and each later caller gets
        // the stored message at once.
        made = true;
        if (!folder.isValid())
            failure = QStringLiteral("cannot make a temporary folder for the test certificates");
        else
            makeCertificates(defaultServiceFolder(), folder.path(), failure);
    }
    error = failure;
    return failure.isEmpty() ? folder.path() : QString();
}

// The authority file of the shared certificates, made at the first call if need be. The reason for
// a failure is dropped here and only an empty path tells of it. A folder given in
// Options::certificateFolder is not looked at.
QString TestSyncService::caFile()
{
    QString error;
    const QString folder = certificateFolder(error);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/ca.pem");
}

bool TestSyncService::start()
{
    return start(Options());
}

// Checks everything that the child needs before launching it, so that a missing file is named in
// error instead of showing up as a failed start. Then it builds the command line and environment
// and leaves the launch, with its retries, to launch().
bool TestSyncService::start(const Options& options)
{
    // A running service is ended first: it may hold the port wanted now, and it writes to the
    // record that is removed below.
    stop();
    error.clear();
    listeningPort = 0;

    const QString certificates
        = options.certificateFolder.isEmpty() ? certificateFolder(error) : options.certificateFolder;
    // error already holds the reason, set by certificateFolder().
    if (certificates.isEmpty())
        return false;
    const QString serviceFolder = options.serviceFolder.isEmpty() ? defaultServiceFolder() : options.serviceFolder;
    const QString script = serviceFolder + QStringLiteral("/sync_service.py");
    if (!QFileInfo::exists(script)) {
        error = QStringLiteral("the test sync service %1 is missing").arg(script);
        return false;
    }
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        error = QStringLiteral("python3 is not on PATH; the test sync service needs it");
        return false;
    }
    if (!options.recordFile.isEmpty()) {
        recordFile = options.recordFile;
    } else {
        // Made only when needed, so that a service given its record file leaves no folder
        // behind, even when the process ends without running destructors.
        if (!recordFolder)
            recordFolder = std::make_unique<QTemporaryDir>();
        if (!recordFolder->isValid()) {
            error = QStringLiteral("cannot make a temporary folder for the request record");
            return false;
        }
        recordFile = recordFolder->filePath(QStringLiteral("requests.jsonl"));
    }
    // Whatever is read back later must come from this run only, since the same path can serve
    // several starts.
    QFile::remove(recordFile);

    const QString name = certificateBaseName(options.certificate);
    // The child ends when its standard input closes, which happens when this process goes, however
    // it ends. The 300 seconds are a second limit on its life.
    QStringList arguments {script,
                           QStringLiteral("--port"),
                           QString::number(options.port),
                           QStringLiteral("--cert"),
                           certificates + QLatin1Char('/') + name + QStringLiteral(".pem"),
                           QStringLiteral("--key"),
                           certificates + QLatin1Char('/') + name + QStringLiteral(".key"),
                           QStringLiteral("--record"),
                           recordFile,
                           QStringLiteral("--signin-path"),
                           options.signinPath,
                           QStringLiteral("--max-seconds"),
                           QStringLiteral("300"),
                           QStringLiteral("--stop-on-stdin-eof")};
    // Each mode adds its own flags, and Normal adds none. There is no default branch, so a
    // compiler can point out a mode that is not handled.
    switch (options.mode) {
    case Mode::Status:
        arguments << QStringLiteral("--status") << QString::number(options.status);
        break;
    case Mode::Drop:
        arguments << QStringLiteral("--drop");
        break;
    case Mode::Stall:
        arguments << QStringLiteral("--stall");
        break;
    case Mode::Drip:
        arguments << QStringLiteral("--drip") << QStringLiteral("--drip-bytes") << QString::number(options.dripBytes)
                  << QStringLiteral("--drip-interval-ms") << QString::number(options.dripIntervalMs);
        break;
    case Mode::StatusLine:
        arguments << QStringLiteral("--status-line") << options.statusLine;
        break;
    case Mode::EndlessStatusLine:
        arguments << QStringLiteral("--endless") << QStringLiteral("status-line");
        break;
    case Mode::EndlessHeaderLine:
        arguments << QStringLiteral("--endless") << QStringLiteral("header-line");
        break;
    case Mode::EndlessHeaders:
        arguments << QStringLiteral("--endless") << QStringLiteral("headers");
        break;
    case Mode::Normal:
        break;
    }
    // Zero is a real value here, an empty body, so only a negative number means that the flag is
    // left out. closeAfterBytes below follows the same rule, while for the delays zero means none.
    if (options.bodyBytes >= 0)
        arguments << QStringLiteral("--body-bytes") << QString::number(options.bodyBytes);
    // The flag is repeated once for each status, in list order: 100 and 103 give "--interim 100
    // --interim 103".
    for (const int interim : options.interimStatuses)
        arguments << QStringLiteral("--interim") << QString::number(interim);
    if (options.answerDelayMs > 0)
        arguments << QStringLiteral("--delay-ms") << QString::number(options.answerDelayMs);
    if (options.bodyToClose)
        arguments << QStringLiteral("--body-to-close");
    if (options.closeNotify)
        arguments << QStringLiteral("--close-notify");
    if (options.recordClientEnd)
        arguments << QStringLiteral("--record-client-end");
    if (options.readPauseMs > 0)
        arguments << QStringLiteral("--read-pause-ms") << QString::number(options.readPauseMs);
    if (options.closeAfterBytes >= 0)
        arguments << QStringLiteral("--close-after-bytes") << QString::number(options.closeAfterBytes);
    // Added last, so that a caller can override an earlier value, as FaultSchedule does with
    // --max-seconds.
    arguments << options.extraArguments;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited value must not decide which credentials match; only the options do. They travel
    // in the environment and so do not appear among the process's arguments.
    environment.remove(QStringLiteral("ZEV_SYNC_ACCEPT_CREDENTIALS"));
    if (!options.acceptUser.isEmpty())
        environment.insert(QStringLiteral("ZEV_SYNC_ACCEPT_CREDENTIALS"),
                           options.acceptUser + QLatin1Char(':') + options.acceptPassword);

    // The fixed port may still be held by a service of another test run; wait for it a while.
    const QDeadlineTimer portDeadline(options.port != 0 ? options.portWaitMs : 0);
    // Each attempt starts a new process. With port 0 the system picks a free port, so there is
    // nothing to wait for and the first failure is final.
    while (!launch(python, arguments, environment, options.port)) {
        // The text comes from the child's standard error, which launch() puts into error. Any
        // other failure would not pass with time, so it is returned at once.
        if (options.port == 0 || !error.contains(QLatin1String("Address already in use")) || portDeadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

// Starts the child and waits until it reports its port, so a true result means that it has
// announced itself as listening. A failure leaves no process behind, only the message in error.
bool TestSyncService::launch(const QString& python, const QStringList& arguments,
                             const QProcessEnvironment& environment, quint16 port)
{
    // Drops the message of the attempt before, so that a success after retries leaves no error.
    error.clear();
    process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(python, arguments);
    if (!process->waitForStarted(startTimeoutMs)) {
        error = QStringLiteral("cannot start %1: %2").arg(python, process->errorString());
        process.reset();
        return false;
    }

    const QDeadlineTimer deadline(startTimeoutMs);
    // The deadline is shared by all rounds: output that does not yet hold a whole line uses up the
    // remaining time and does not start it anew.
    while (!process->canReadLine()) {
        if (process->state() == QProcess::NotRunning || deadline.hasExpired()
            || !process->waitForReadyRead(int(deadline.remainingTime()))) {
            // The line may have arrived just as the process ended or the time ran out, so look
            // once more before giving up.
            if (process->canReadLine())
                break;
            // The child must have ended before its standard error is read, so that the message
            // holds all it wrote.
            process->kill();
            process->waitForFinished(stopTimeoutMs);
            error = QStringLiteral("the test sync service did not start %1: %2")
                        .arg(port != 0 ? QStringLiteral("on port %1").arg(port) : QStringLiteral("on a free port"),
                             QString::fromLocal8Bit(process->readAllStandardError()).trimmed());
            process.reset();
            return false;
        }
    }
    const QByteArray line = process->readLine().trimmed();
    bool ok = false;
    // "PORT 8443" gives 8443. Any other line leaves ok false and the result 0.
    const uint listening = line.startsWith("PORT ") ? line.mid(5).toUInt(&ok) : 0;
    // Zero and numbers over 65535 are no usable ports, and the range check must come before the
    // cast to quint16 below. A fixed port must also be the one that was asked for.
    if (!ok || listening == 0 || listening > 65535 || (port != 0 && listening != port)) {
        error = QStringLiteral("the test sync service said \"%1\"").arg(QString::fromUtf8(line));
        stop();
        return false;
    }
    listeningPort = quint16(listening);
    return true;
}

// Asks the process to end, and kills it if it has not done so in time. Without a process it does
// nothing, so it can be called repeatedly. The record file stays, so requests() still works
// afterwards.
void TestSyncService::stop()
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(stopTimeoutMs)) {
            process->kill();
            process->waitForFinished(stopTimeoutMs);
        }
    }
    process.reset();
}

// Sends one line and blocks until one line comes back, returned without its line end. An empty
// result with errorString() set means failure.
QByteArray TestSyncService::command(const QByteArray& line, int timeoutMs)
{
    error.clear();
    if (!process || process->state() != QProcess::Running) {
        error = QStringLiteral("the test sync service is not running");
        return QByteArray();
    }
    process->write(line + '\n');
    const QDeadlineTimer deadline(timeoutMs);
    // The same waiting pattern as in launch(), but here a timeout leaves the process running.
    while (!process->canReadLine()) {
        if (process->state() != QProcess::Running || deadline.hasExpired()
            || !process->waitForReadyRead(int(deadline.remainingTime()))) {
            if (process->canReadLine())
                break;
            error = QStringLiteral("the test sync service did not answer \"%1\": %2")
                        .arg(QString::fromUtf8(line), QString::fromLocal8Bit(process->readAllStandardError()).trimmed());
            return QByteArray();
        }
    }
    return process->readLine().trimmed();
}

// Reads the file from the start at each call. A line that is not a JSON object becomes an empty
// object, which both callers then skip because it lacks their key.
QList<QJsonObject> TestSyncService::recordedLines() const
{
    QList<QJsonObject> lines;
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

QList<TestSyncService::Request> TestSyncService::requests() const
{
    QList<Request> result;
    // The record mixes requests with notes on how connections ended; "method" marks a request.
    for (const QJsonObject& entry : recordedLines()) {
        if (!entry.contains(QLatin1String("method")))
            continue;
        Request request;
        request.method = entry.value(QLatin1String("method")).toString();
        request.target = entry.value(QLatin1String("target")).toString();
        request.path = entry.value(QLatin1String("path")).toString();
        // Tells a target without a query from one with an empty query, since query is an empty
        // string in both cases.
        request.hasQuery = entry.value(QLatin1String("query")).isString();
        request.query = entry.value(QLatin1String("query")).toString();
        request.body = entry.value(QLatin1String("body")).toString();
        request.credentialsMatched = entry.value(QLatin1String("credentialsMatched")).toBool();
        request.sessionReused = entry.value(QLatin1String("sessionReused")).toBool();
        const QJsonArray headers = entry.value(QLatin1String("headers")).toArray();
        // Headers are stored as an array of pairs, not as an object, which keeps their order and
        // repeated names.
        for (const QJsonValue& header : headers) {
            const QJsonArray pair = header.toArray();
            request.headers.append({pair.at(0).toString().toUtf8(), pair.at(1).toString().toUtf8()});
        }
        result.append(request);
    }
    return result;
}

// Picks out the other kind of entry, in the order written. Without the recordClientEnd option the
// service is not asked to record these.
QStringList TestSyncService::connectionEnds() const
{
    QStringList ends;
    for (const QJsonObject& entry : recordedLines()) {
        if (entry.contains(QLatin1String("connectionEnd")))
            ends.append(entry.value(QLatin1String("connectionEnd")).toString());
    }
    return ends;
}

} // namespace ZEVHost
