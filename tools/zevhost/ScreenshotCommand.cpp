// zevhost screenshot: runs the sync action, optionally makes choices in the sync window,
// and saves a picture of the window as a PNG file; or presses UPLOAD and saves a picture
// of its progress window, of the sync window while it runs, of its error box, of the
// progress window of its wait for the sync service, or of the box after a Cancel of that
// wait once the request was sent.

#include "core/BoundaryConstants.h"
#include "host/driver/ModalDialogAnswerer.h"
#include "host/driver/Screenshot.h"
#include "host/driver/TestSyncService.h"
#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/InterruptCleanup.h"
#include "tools/zevhost/SyncDriver.h"
#include "tools/zevhost/SyncPortService.h"
#include "tools/zevhost/TypedValues.h"
#include "tools/zevhost/WindowImages.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace ZEVHost {
namespace {

const QString OUTPUT = QStringLiteral("output");
const QString PROGRESS = QStringLiteral("progress");
const QString ERROR_BOX = QStringLiteral("error-box");
const QString UPLOAD_RUNNING = QStringLiteral("upload-running");
const QString WAITING = QStringLiteral("waiting");
const QString CANCEL_AFTER_SEND = QStringLiteral("cancel-after-send");

// How long each of the host's writes lasts for the picture of the progress window: longer
// than the half second of work after which the window appears, so that it shows from the
// first write on.
constexpr int PROGRESS_WRITE_DELAY_MS = 700;

void addScreenshotOptions(QCommandLineParser& parser)
{
    parser.addOption({OUTPUT,
                      QStringLiteral("PNG file to write the picture to: of the sync window, or of what --progress or "
                                     "--error-box names."),
                      QStringLiteral("file")});
    parser.addOption({PROGRESS,
                      QStringLiteral("Press UPLOAD with each of the host's writes lasting 0.7 s, picture the progress "
                                     "window once it has counted the second write (or the only one), then press its "
                                     "Cancel, so that nothing is sent. Needs --glb or --turntable.")});
    parser.addOption({UPLOAD_RUNNING,
                      QStringLiteral("As --progress, but picture the sync window at that moment: UPLOAD disabled "
                                     "while it runs. Needs --glb or --turntable.")});
    parser.addOption({ERROR_BOX,
                      QStringLiteral("Press UPLOAD against the sync service of this machine while nothing listens on "
                                     "its port (zevhost stops when something does) and picture the \"%1\" box with its "
                                     "informative text before answering it. Needs --glb or --turntable.")
                          .arg(QLatin1String(ZEVAPI::CONNECTION_ERROR_TITLE))});
    parser.addOption(
        {WAITING,
         QStringLiteral("Press UPLOAD while zevhost itself takes the connections on the sync port of this "
                        "machine and never answers (zevhost stops when something else listens there), picture "
                        "the progress window of the wait for the sync service once it shows, then press its "
                        "Cancel before anything is sent. Needs --glb or --turntable.")});
    parser.addOption(
        {CANCEL_AFTER_SEND,
         QStringLiteral("Press UPLOAD against the test sync service on the sync port of this machine (zevhost "
                        "starts it, and stops when something else listens there) holding its answer: it reads and "
                        "records the request and never answers. Once it has the request, press the wait's Cancel "
                        "and picture the box that follows before answering it. Needs --glb or --turntable.")});
    addSyncChoiceOptions(parser);
    addWindowImagesOption(parser);
}

// Ready for its picture once it has counted the second write, so that its label names a
// colorway's output where the click makes one.
bool hasCountedTheSecondWrite(QDialog* dialog)
{
    auto* progress = qobject_cast<QProgressDialog*>(dialog);
    return progress && progress->objectName() == QLatin1String(ZEVAPI::UPLOAD_PROGRESS_WINDOW_NAME)
        && progress->value() >= qMin(2, progress->maximum());
}

// Presses UPLOAD with slow host writes, saves the progress window (or, when ofSyncWindow,
// the sync window behind it) and presses its Cancel.
int pictureProgressWindow(HostSession& session, QWidget* window, const QString& output, bool ofSyncWindow)
{
    session.garment().setWriteDelayMs(PROGRESS_WRITE_DELAY_MS);
    bool saved = false;
    ModalDialogAnswerer answerer(
        [&saved, &output, window, ofSyncWindow](QDialog* progress) {
            saved = saveScreenshot(ofSyncWindow ? window : progress, output);
            if (auto* cancel = progress->findChild<QPushButton*>())
                cancel->click();
        },
        &hasCountedTheSecondWrite);
    SyncOutcome outcome;
    QString error;
    if (!pressUpload(session, window, outcome, error))
        return session.fail(error);
    if (answerer.count() == 0)
        return session.fail(QStringLiteral("UPLOAD showed no progress window (it shows while the host writes: "
                                           "check --glb or --turntable)"));
    if (!saved)
        return session.fail(QStringLiteral("cannot write \"%1\"").arg(output));
    if (!outcome.boxes.isEmpty())
        return session.fail(QStringLiteral("the progress window's Cancel did not stop the upload"));
    return 0;
}

// What pressing UPLOAD for the picture of a box came to.
struct BoxPicture
{
    bool pressed = false;
    bool pictured = false;
    bool saved = false;
};

// Presses UPLOAD and saves the first box with that object name that shows once ready()
// holds (at once without it).
BoxPicture pictureBoxOfUpload(HostSession& session, QWidget* window, const QString& output, const char* boxName,
                              QString& error, const std::function<bool()>& ready = {})
{
    BoxPicture picture;
    SyncOutcome outcome;
    picture.pressed = pressUpload(session, window, outcome, error, [&](QMessageBox& box) {
        if (picture.pictured || box.objectName() != QLatin1String(boxName) || (ready && !ready()))
            return;
        picture.pictured = true;
        picture.saved = saveScreenshot(&box, output);
    });
    return picture;
}

// Presses UPLOAD where no sync service answers and saves the box that says so.
int pictureErrorBox(HostSession& session, QWidget* window, const QString& output)
{
    QString error;
    const BoxPicture picture = pictureBoxOfUpload(session, window, output, ZEVAPI::CONNECTION_ERROR_BOX_NAME, error);
    if (!picture.pressed)
        return session.fail(error);
    if (!picture.pictured)
        return session.fail(QStringLiteral("UPLOAD showed no \"%1\" box (it sends only with --glb or --turntable)")
                                .arg(QLatin1String(ZEVAPI::CONNECTION_ERROR_TITLE)));
    if (!picture.saved)
        return session.fail(QStringLiteral("cannot write \"%1\"").arg(output));
    return 0;
}

// The network wait's progress window of the sync window, once it shows.
QProgressDialog* shownWaitWindow(QWidget* window)
{
    auto* wait = window->findChild<QProgressDialog*>(QLatin1String(ZEVAPI::WAIT_PROGRESS_WINDOW_NAME));
    return wait && wait->isVisible() ? wait : nullptr;
}

// Takes TCP connections on the sync port and never answers: the plug-in's TLS handshake
// with it does not end, so its request is never written.
class SilentSyncPort
{
public:
    bool listen()
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                held.emplace_back(socket);
        });
        // Both loopback addresses, whichever one "localhost" names first.
        return server.listen(QHostAddress::Any, SYNC_SERVICE_PORT);
    }
    QString errorString() const { return server.errorString(); }

private:
    QTcpServer server;
    std::vector<std::unique_ptr<QTcpSocket>> held;
};

// Presses UPLOAD against a sync port that never answers, saves the wait's progress window
// once it shows and presses its Cancel.
int pictureWaitWindow(HostSession& session, QWidget* window, const QString& output)
{
    SilentSyncPort port;
    if (!port.listen())
        return session.fail(
            QStringLiteral("cannot take port %1 of this machine: %2").arg(SYNC_SERVICE_PORT).arg(port.errorString()));
    bool pictured = false;
    bool saved = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog* wait = shownWaitWindow(window);
        if (!wait)
            return;
        poll.stop();
        pictured = true;
        saved = saveScreenshot(wait, output);
        if (auto* cancel = wait->findChild<QPushButton*>())
            cancel->click();
    });
    poll.start();
    SyncOutcome outcome;
    QString error;
    if (!pressUpload(session, window, outcome, error))
        return session.fail(error);
    if (!pictured)
        return session.fail(QStringLiteral("UPLOAD showed no progress window for its wait (it sends only with --glb "
                                           "or --turntable)"));
    if (!saved)
        return session.fail(QStringLiteral("cannot write \"%1\"").arg(output));
    if (!outcome.boxes.isEmpty())
        return session.fail(QStringLiteral("the wait's Cancel did not stop the upload quietly"));
    return 0;
}

// The test sync service on the sync port, holding its answer: it records each request and
// never answers. It and its certificates go when this object goes, or when a signal ends
// zevhost first.
class StallingSyncService
{
public:
    bool start(QString& error)
    {
        if (!folder.isValid()) {
            error = QStringLiteral("cannot make a temporary folder");
            return false;
        }
        const QString certificates = folder.filePath(QStringLiteral("certificates"));
        TestSyncService::Options options;
        if (!syncPortServiceOptions(certificates, options, error))
            return false;
        options.mode = TestSyncService::Mode::Stall;
        options.recordFile = folder.filePath(QStringLiteral("requests.jsonl"));
        if (!service.start(options)) {
            error = service.errorString();
            return false;
        }
        // The plug-in trusts the service's private CA.
        qputenv("ZEV_CA_FILE", QFile::encodeName(certificates + QStringLiteral("/ca.pem")));
        return true;
    }

    int requestCount() const { return service.requests().size(); }

private:
    TemporaryFolder folder;
    TestSyncService service;
    const OnInterrupt stop {[this] { service.stop(); }};
};

// Presses UPLOAD against a sync service that records the request and never answers,
// presses the wait's Cancel once the service has the request, and saves the box that
// says so.
int pictureBoxAfterCancel(HostSession& session, QWidget* window, const QString& output)
{
    StallingSyncService service;
    QString error;
    if (!service.start(error))
        return session.fail(error);
    bool cancelled = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog* wait = shownWaitWindow(window);
        if (!wait || service.requestCount() == 0)
            return;
        poll.stop();
        if (auto* cancel = wait->findChild<QPushButton*>()) {
            cancelled = true;
            cancel->click();
        }
    });
    poll.start();
    const BoxPicture picture
        = pictureBoxOfUpload(session, window, output, ZEVAPI::SYNC_NOTICE_BOX_NAME, error, [&] { return cancelled; });
    if (!picture.pressed)
        return session.fail(error);
    if (!cancelled)
        return session.fail(QStringLiteral("UPLOAD sent no request to wait for (it sends only with --glb or "
                                           "--turntable)"));
    if (!picture.pictured)
        return session.fail(QStringLiteral("the wait's Cancel after the request was sent showed no box"));
    if (!picture.saved)
        return session.fail(QStringLiteral("cannot write \"%1\"").arg(output));
    return 0;
}

int runScreenshot(HostSession& session, const QCommandLineParser& parser)
{
    const QString output = parser.value(OUTPUT);
    if (output.isEmpty())
        return session.refuse(QStringLiteral("screenshot needs --output FILE.png"));
    const bool uploadRunning = parser.isSet(UPLOAD_RUNNING);
    const bool errorBox = parser.isSet(ERROR_BOX);
    if (parser.isSet(PROGRESS) && errorBox)
        return session.refuse(QStringLiteral("screenshot takes --progress or --error-box, not both"));
    if (uploadRunning && (parser.isSet(PROGRESS) || errorBox))
        return session.refuse(QStringLiteral("screenshot takes --upload-running without --progress or --error-box"));
    const bool waiting = parser.isSet(WAITING);
    if (waiting && (parser.isSet(PROGRESS) || errorBox || uploadRunning))
        return session.refuse(
            QStringLiteral("screenshot takes --waiting without --progress, --error-box or --upload-running"));
    const bool cancelAfterSend = parser.isSet(CANCEL_AFTER_SEND);
    if (cancelAfterSend && (parser.isSet(PROGRESS) || errorBox || uploadRunning || waiting))
        return session.refuse(QStringLiteral(
            "screenshot takes --cancel-after-send without --progress, --error-box, --upload-running or --waiting"));
    const bool progress = parser.isSet(PROGRESS) || uploadRunning;
    SyncChoices choices;
    QString error;
    if (!readSyncChoices(parser, choices, error))
        return session.refuse(error);
    error = untypeableOptionError(parser, {"new-version"});
    if (!error.isEmpty() || !provideWindowImages(parser, error))
        return session.fail(error);

    // A click on UPLOAD for a picture reaches no sync service: the plug-in is pointed at
    // this machine's, and the click is made only while nothing listens on its port.
    std::unique_ptr<TemporaryFolder> garmentFolder;
    if (progress || errorBox || waiting || cancelAfterSend) {
        qputenv("ZEV_SYNC_HOST", "localhost");
        if (!syncPortIsFree())
            return session.fail(QStringLiteral("something listens on port %1 of this machine; --%2 presses UPLOAD "
                                               "only while nothing does (in a network namespace of its own, say)")
                                    .arg(SYNC_SERVICE_PORT)
                                    .arg(uploadRunning       ? UPLOAD_RUNNING
                                             : progress      ? PROGRESS
                                             : waiting       ? WAITING
                                             : errorBox      ? ERROR_BOX
                                                             : CANCEL_AFTER_SEND));
        garmentFolder = garmentInTemporaryFolder(session, parser, error);
        if (!error.isEmpty())
            return session.fail(error);
    }

    QWidget* window = openSyncWindow(session, choices, error);
    if (!window)
        return error.isEmpty() ? 1 : session.fail(error);
    int status = 0;
    if (progress)
        status = pictureProgressWindow(session, window, output, uploadRunning);
    else if (errorBox)
        status = pictureErrorBox(session, window, output);
    else if (waiting)
        status = pictureWaitWindow(session, window, output);
    else if (cancelAfterSend)
        status = pictureBoxAfterCancel(session, window, output);
    else if (!saveScreenshot(window, output))
        status = session.fail(QStringLiteral("cannot write \"%1\"").arg(output));
    if (status != 0)
        return status;
    session.out() << QFileInfo(output).absoluteFilePath() << '\n';
    return 0;
}

const CommandRegistration screenshot(
    {"screenshot",
     "Run the sync action and save a picture of the sync window (or of UPLOAD's progress window, error box, "
     "wait for the sync service or box after a cancelled wait).",
     &addScreenshotOptions, &runScreenshot});

} // namespace
} // namespace ZEVHost
