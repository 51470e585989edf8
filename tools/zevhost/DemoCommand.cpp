// zevhost demo: the main job, end to end and self-contained. It makes test certificates,
// starts the test sync service on 127.0.0.1:55862 trusting its CA, opens a garment (by
// default one with three colorways in a temporary folder; --colorways and --open-file
// choose others), runs the sync action with colorways 0 and 2 (those of them the garment
// has) and both outputs, and prints the files written under Turntable/ and the request
// the service recorded. Exit status 0 only when the service recorded the request.

#include "core/BoundaryConstants.h"
#include "host/driver/TestSyncService.h"
#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/InterruptCleanup.h"
#include "tools/zevhost/SyncDriver.h"
#include "tools/zevhost/SyncPortService.h"
#include "tools/zevhost/WindowImages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ZEVHost {
namespace {

const QString KEEP = QStringLiteral("keep");

void addDemoOptions(QCommandLineParser& parser)
{
    parser.addOption({KEEP, QStringLiteral("Keep the demo's temporary folder and print where it is.")});
    addWindowImagesOption(parser);
}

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

// The request line, the headers that the sync exchange is about (the network layer adds
// others of its own, some of them locale-dependent), and the body.
void printRequest(QTextStream& out, const TestSyncService::Request& request)
{
    out << "  " << request.method << ' ' << request.target << '\n';
    for (const auto& header : request.headers) {
        if (header.first.compare("Host", Qt::CaseInsensitive) == 0
            || header.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            out << "  " << QString::fromUtf8(header.first) << ": " << QString::fromUtf8(header.second) << '\n';
    }
    out << "  body: " << request.body << '\n';
}

int runDemo(HostSession& session, const QCommandLineParser& parser)
{
    TemporaryFolder folder;
    if (!folder.isValid())
        return session.fail(QStringLiteral("cannot make a temporary folder"));
    folder.setAutoRemove(!parser.isSet(KEEP));
    QTextStream& out = session.out();
    if (parser.isSet(KEEP))
        out << "demo folder: " << folder.path() << '\n';

    QString error;
    if (!provideWindowImages(parser, error))
        return session.fail(error);
    const QString certificates = folder.filePath(QStringLiteral("certificates"));
    TestSyncService::Options options;
    if (!syncPortServiceOptions(certificates, options, error))
        return session.fail(error);
    TestSyncService service;
    const OnInterrupt stopService([&service] { service.stop(); });
    options.recordFile = folder.filePath(QStringLiteral("requests.jsonl"));
    if (!service.start(options))
        return session.fail(service.errorString());

    // The plug-in reads these when it sends: the service's host name and its private CA.
    qputenv("ZEV_SYNC_HOST", "localhost");
    qputenv("ZEV_CA_FILE", QFile::encodeName(certificates + QStringLiteral("/ca.pem")));
    if (!qEnvironmentVariableIsSet("ZEV_TRANSFER_TIMEOUT_MS"))
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", "30000");
    out << "sync service: https://localhost:" << SYNC_SERVICE_PORT << " on 127.0.0.1, trusting the test CA "
        << certificates << "/ca.pem\n";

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

    const QList<TestSyncService::Request> requests = service.requests();
    out << "service recorded " << requests.size() << (requests.size() == 1 ? " request" : " requests") << ":\n";
    for (const TestSyncService::Request& request : requests)
        printRequest(out, request);
    out.flush();

    const bool recorded = requests.size() == 1 && requests.first().method == QLatin1String("POST")
        && requests.first().path == QLatin1String(ZEVAPI::SYNC_SERVICE_PATH);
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
