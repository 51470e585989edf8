// zevhost demo: the main job, end to end and self-contained. It makes test certificates,
// starts the test sync service on 127.0.0.1:55862 trusting its CA, opens a garment (by
// default one with three colorways in a temporary folder; --colorways and --open-file
// choose others), runs the sync action with colorways 0 and 2 (those of them the garment
// has) and both outputs, and prints the files written under Turntable/ and the request
// the service recorded. Exit status 0 only when the service recorded the request.

#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/InstallLayout.h"
#include "tools/zevhost/SyncDriver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace ZEVHost {
namespace {

const QString KEEP = QStringLiteral("keep");
constexpr int SYNC_PORT = 55862;
constexpr int PROCESS_TIMEOUT_MS = 20000;

void addDemoOptions(QCommandLineParser& parser)
{
    parser.addOption({KEEP, QStringLiteral("Keep the demo's temporary folder and print where it is.")});
}

bool makeCertificates(const QString& serviceDir, const QString& folder, QString& error)
{
    const QString maker = serviceDir + QStringLiteral("/make_test_certs.sh");
    if (!QFileInfo::exists(maker)) {
        error = QStringLiteral("the certificate maker %1 is missing (set ZEVHOST_SOURCE_DIR)").arg(maker);
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("sh"), {maker, folder});
    if (!process.waitForFinished(PROCESS_TIMEOUT_MS) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        error = QStringLiteral("%1 failed: %2").arg(maker, QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

// The test sync service as a child process, stopped when this object goes. It also ends
// by itself when zevhost ends, since its standard input then closes.
class SyncService
{
public:
    ~SyncService() { stop(); }

    bool start(const QString& serviceDir, const QString& certificates, const QString& record, QString& error)
    {
        const QString script = serviceDir + QStringLiteral("/sync_service.py");
        if (!QFileInfo::exists(script)) {
            error = QStringLiteral("the test sync service %1 is missing (set ZEVHOST_SOURCE_DIR)").arg(script);
            return false;
        }
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            error = QStringLiteral("python3 is not on PATH; the test sync service needs it");
            return false;
        }
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(python,
                      {script, QStringLiteral("--port"), QString::number(SYNC_PORT), QStringLiteral("--cert"),
                       certificates + QStringLiteral("/localhost.pem"), QStringLiteral("--key"),
                       certificates + QStringLiteral("/localhost.key"), QStringLiteral("--record"), record,
                       QStringLiteral("--max-seconds"), QStringLiteral("300"), QStringLiteral("--stop-on-stdin-eof")});
        if (!process.waitForStarted(PROCESS_TIMEOUT_MS)) {
            error = QStringLiteral("cannot start %1: %2").arg(python, process.errorString());
            return false;
        }
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(PROCESS_TIMEOUT_MS) && !process.canReadLine()) {
                process.kill();
                process.waitForFinished(PROCESS_TIMEOUT_MS);
                error = QStringLiteral("the test sync service did not start on port %1: %2")
                            .arg(SYNC_PORT)
                            .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
                return false;
            }
        }
        const QByteArray line = process.readLine().trimmed();
        if (line != "PORT " + QByteArray::number(SYNC_PORT)) {
            error = QStringLiteral("the test sync service said \"%1\"").arg(QString::fromUtf8(line));
            stop();
            return false;
        }
        return true;
    }

    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(PROCESS_TIMEOUT_MS)) {
            process.kill();
            process.waitForFinished(PROCESS_TIMEOUT_MS);
        }
    }

private:
    QProcess process;
};

// "colorways 0 and 2", "colorway 0", "no colorway".
QString colorwaysText(const QList<int>& indexes)
{
    if (indexes.isEmpty())
        return QStringLiteral("no colorway");
    QStringList numbers;
    for (int index : indexes)
        numbers.append(QString::number(index));
    return (indexes.size() == 1 ? QStringLiteral("colorway ") : QStringLiteral("colorways "))
        + numbers.join(QStringLiteral(" and "));
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.append(
            QStringLiteral("%1 (%2 bytes)").arg(QDir(folder).relativeFilePath(path)).arg(it.fileInfo().size()));
    }
    files.sort();
    return files;
}

QList<QJsonObject> recordedRequests(const QString& record)
{
    QList<QJsonObject> requests;
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return requests;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            requests.append(QJsonDocument::fromJson(line).object());
    }
    return requests;
}

// The request line, the headers that the sync exchange is about (the network layer adds
// others of its own, some of them locale-dependent), and the body.
void printRequest(QTextStream& out, const QJsonObject& request)
{
    out << "  " << request.value(QLatin1String("method")).toString() << ' '
        << request.value(QLatin1String("target")).toString() << '\n';
    const QJsonArray headers = request.value(QLatin1String("headers")).toArray();
    for (const QJsonValue& header : headers) {
        const QString name = header.toArray().at(0).toString();
        if (name.compare(QLatin1String("Host"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
            out << "  " << name << ": " << header.toArray().at(1).toString() << '\n';
    }
    out << "  body: " << request.value(QLatin1String("body")).toString() << '\n';
}

int runDemo(HostSession& session, const QCommandLineParser& parser)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return session.fail(QStringLiteral("cannot make a temporary folder"));
    folder.setAutoRemove(!parser.isSet(KEEP));
    QTextStream& out = session.out();
    if (parser.isSet(KEEP))
        out << "demo folder: " << folder.path() << '\n';

    QString error;
    const QString serviceDir = InstallLayout::syncServiceFolder();
    const QString certificates = folder.filePath(QStringLiteral("certificates"));
    if (!makeCertificates(serviceDir, certificates, error))
        return session.fail(error);
    const QString record = folder.filePath(QStringLiteral("requests.jsonl"));
    SyncService service;
    if (!service.start(serviceDir, certificates, record, error))
        return session.fail(error);

    // The plug-in reads these when it sends: the service's host name and its private CA.
    qputenv("ZEV_SYNC_HOST", "localhost");
    qputenv("ZEV_CA_FILE", QFile::encodeName(certificates + QStringLiteral("/ca.pem")));
    if (!qEnvironmentVariableIsSet("ZEV_TRANSFER_TIMEOUT_MS"))
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", "30000");
    out << "sync service: https://localhost:" << SYNC_PORT << " on 127.0.0.1, trusting the test CA " << certificates
        << "/ca.pem\n";

    GarmentHost& garment = session.garment();
    if (!parser.isSet(QStringLiteral("open-file"))) {
        const QString garmentFolder = folder.filePath(QStringLiteral("Demo garment"));
        QDir().mkpath(garmentFolder);
        garment.setOpenFilePath(garmentFolder + QStringLiteral("/coat.zprj"));
    }
    out << "open file: " << garment.openFilePath() << " (colorways " << garment.colorways().join(QStringLiteral(", "))
        << ")\n";

    SyncChoices choices;
    for (int index : {0, 2}) {
        if (index < garment.colorways().size())
            choices.colorways.append(index);
    }
    out << "sync: " << colorwaysText(choices.colorways) << ", EXPORT GLB and RENDER TURNTABLE\n";
    out.flush();
    choices.exportGlb = true;
    choices.renderTurntable = true;
    SyncOutcome outcome;
    if (!runSync(session, choices, outcome, error))
        return error.isEmpty() ? 1 : session.fail(error);
    printSyncOutcome(out, outcome);
    service.stop();

    // The plug-in's turntable folder, beside the open file.
    const QString turntable = QFileInfo(garment.openFilePath()).absolutePath() + QStringLiteral("/Turntable");
    out << "files under Turntable/:\n";
    for (const QString& file : filesUnder(turntable))
        out << "  " << file << '\n';

    const QList<QJsonObject> requests = recordedRequests(record);
    out << "service recorded " << requests.size() << (requests.size() == 1 ? " request" : " requests") << ":\n";
    for (const QJsonObject& request : requests)
        printRequest(out, request);
    out.flush();

    const bool recorded = requests.size() == 1
        && requests.first().value(QLatin1String("method")).toString() == QLatin1String("POST")
        && requests.first().value(QLatin1String("path")).toString() == QLatin1String("/api/sync/sync-zev");
    if (!recorded)
        return session.fail(QStringLiteral("the sync service did not record the sync request"));
    if (!outcome.boxes.isEmpty())
        return session.fail(QStringLiteral("the plug-in reported an error"));
    out << "demo: the sync service received the request\n";
    return 0;
}

const CommandRegistration demo({"demo",
                                "The main job: start the test sync service on 127.0.0.1:55862, run the sync "
                                "action with colorways 0 and 2 and both outputs, print the files and the request.",
                                &addDemoOptions, &runDemo});

} // namespace
} // namespace ZEVHost
