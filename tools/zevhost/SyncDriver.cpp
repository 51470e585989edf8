// Works the sync window as a user would and reports what came of UPLOAD.

#include "tools/zevhost/SyncDriver.h"

#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/Typing.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/InterruptCleanup.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>

namespace ZEVHost {

namespace {

// Opens the sync window, sets its boxes and clicks UPLOAD, then collects the host's writes and the
// message boxes that came up. readSyncChoices() turns the command line into a SyncChoices,
// openSyncWindow() applies it to the widgets, and pressUpload() fills the SyncOutcome that
// printSyncOutcome() writes out; runSync() joins the middle two. The click returns only when the
// upload's slot has, so whatever answers boxes or watches for the network wait has to be in place
// before it.
const QString CHECK = QStringLiteral("check");
const QString GLB = QStringLiteral("glb");
const QString TURNTABLE = QStringLiteral("turntable");
const QString NEW_VERSION = QStringLiteral("new-version");

// The plug-in's sync window, found by its class as the host would see it.
QWidget* findSyncWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->inherits("ZEVAPI::QtRender"))
            return window;
    }
    return nullptr;
}

// Checks a box the way a click does, so that its slots run.
void check(QCheckBox* box)
{
    // click() toggles, so a box already checked is left alone; an index given twice, as in 0,0,
    // does not clear it again.
    if (!box->isChecked())
        box->click();
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Calls back once, the first time the thread's event loop is about to block for events
// while no message box is up. During UPLOAD's click that is the plug-in's exchange with
// the sync service: the host's writes and their progress window only let pending events
// run, while a message box waits in an event loop of its own.
class NetworkWaitWatch
{
public:
    explicit NetworkWaitWatch(const std::function<void()>& began)
    {
        // Without a callback nothing is connected, and the destructor's disconnect of the empty
        // connection does nothing.
        if (!began)
            return;
        connection = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                      [this, began] {
                                          // The signal can come many times during one wait, so the
                                          // flag limits the report to one. A wait under a message
                                          // box is passed over without setting it, so a later
                                          // network wait still counts.
                                          if (reported || qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                                              return;
                                          reported = true;
                                          began();
                                      });
    }
    // The lambda holds this object's address, so the connection must not outlive it; copying is
    // ruled out for the same reason.
    ~NetworkWaitWatch() { QObject::disconnect(connection); }
    NetworkWaitWatch(const NetworkWaitWatch&) = delete;
    NetworkWaitWatch& operator=(const NetworkWaitWatch&) = delete;

private:
    QMetaObject::Connection connection;
    bool reported = false;
};

} // namespace

void addSyncChoiceOptions(QCommandLineParser& parser)
{
    parser.addOption({CHECK, QStringLiteral("Colorway boxes to check, by index, comma-separated (e.g. 0,2)."),
                      QStringLiteral("indexes")});
    parser.addOption({GLB, QStringLiteral("Check EXPORT GLB.")});
    parser.addOption({TURNTABLE, QStringLiteral("Check RENDER TURNTABLE.")});
    parser.addOption(
        {NEW_VERSION, QStringLiteral("Check NEW VERSION and type this version name."), QStringLiteral("name")});
}

bool readSyncChoices(const QCommandLineParser& parser, SyncChoices& choices, QString& error)
{
    choices = SyncChoices();
    if (parser.isSet(CHECK)) {
        // "0,,2" and "0, 2" both give 0 and 2, while "0,x" and "-1" are refused. Whether the
        // window has such a box is checked in openSyncWindow().
        const QStringList items = parser.value(CHECK).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& item : items) {
            bool ok = false;
            const int index = item.trimmed().toInt(&ok);
            if (!ok || index < 0) {
                error = QStringLiteral("--check needs colorway indexes like 0,2, got \"%1\"").arg(parser.value(CHECK));
                return false;
            }
            choices.colorways.append(index);
        }
    }
    choices.exportGlb = parser.isSet(GLB);
    choices.renderTurntable = parser.isSet(TURNTABLE);
    choices.newVersion = parser.isSet(NEW_VERSION);
    choices.versionName = parser.value(NEW_VERSION);
    return true;
}

// Returns null with an empty error when session.start() fails and with a reason in the other
// cases, so callers look at error before they report it.
QWidget* openSyncWindow(HostSession& session, const SyncChoices& choices, QString& error)
{
    error.clear();
    if (!session.start())
        return nullptr;
    QAction* action = session.syncAction();
    if (!action) {
        error = QStringLiteral("the plug-in's action is not in the host's plug-in menu");
        return nullptr;
    }
    action->trigger();
    QWidget* window = findSyncWindow();
    if (!window || window->isHidden()) {
        error = QStringLiteral("the sync action showed no sync window");
        return nullptr;
    }

    for (int index : choices.colorways) {
        auto* box = window->findChild<QCheckBox*>(QStringLiteral("colorwayBox%1").arg(index));
        // A hidden box counts as missing, because a user could not click it.
        if (!box || box->isHidden()) {
            error = QStringLiteral("the sync window has no colorway box %1").arg(index);
            return nullptr;
        }
        check(box);
    }
    auto* exportGlbBox = window->findChild<QCheckBox*>(QStringLiteral("exportGlbBox"));
    auto* renderTurntableBox = window->findChild<QCheckBox*>(QStringLiteral("renderTurntableBox"));
    auto* newVersionBox = window->findChild<QCheckBox*>(QStringLiteral("newVersionBox"));
    auto* versionNameEdit = window->findChild<QLineEdit*>(QStringLiteral("versionNameEdit"));
    if (!exportGlbBox || !renderTurntableBox || !newVersionBox || !versionNameEdit) {
        error = QStringLiteral("the sync window lacks its option boxes");
        return nullptr;
    }
    if (choices.exportGlb)
        check(exportGlbBox);
    if (choices.renderTurntable)
        check(renderTurntableBox);
    if (choices.newVersion) {
        check(newVersionBox);
        typeInto(versionNameEdit, choices.versionName);
    }
    QApplication::processEvents();
    return window;
}

// Adds to outcome rather than resetting it, so the boxes runSync() put there stay in front. True
// means only that the button was found and clicked; an upload that failed shows in outcome.boxes.
bool pressUpload(HostSession& session, QWidget* window, SyncOutcome& outcome, QString& error,
                 const std::function<void(QMessageBox&)>& inspect, const std::function<void()>& waitBegins)
{
    auto* uploadButton = window->findChild<QPushButton*>(QStringLiteral("uploadButton"));
    if (!uploadButton) {
        error = QStringLiteral("the sync window has no UPLOAD button");
        return false;
    }

    MessageBoxRecorder answerer;
    if (inspect)
        answerer.setInspector(inspect);
    // Drops the calls logged while the window opened, so that only those of this click are
    // counted.
    session.garment().log().clear();
    {
        // The inner block ends the watch with the click, so later waits are not reported.
        const NetworkWaitWatch watch(waitBegins);
        uploadButton->click();
    }
    const QStringList calls = session.garment().log().calls();
    for (const QString& call : calls) {
        if (call.startsWith(QLatin1String("Write")))
            outcome.hostWrites.append(call);
    }
    outcome.boxes += answerer.boxes();
    return true;
}

bool runSync(HostSession& session, const SyncChoices& choices, SyncOutcome& outcome, QString& error,
             const std::function<void()>& waitBegins)
{
    outcome = SyncOutcome();
    QWidget* window = openSyncWindow(session, choices, error);
    // Taken after openSyncWindow(), which starts the session, and before the null test, so that
    // outcome has the start's boxes even when no window came.
    outcome.boxes = session.startBoxes();
    if (!window)
        return false;
    return pressUpload(session, window, outcome, error, {}, waitBegins);
}

// A null result comes with an empty error under --open-file and with a reason otherwise, so
// callers test error, not the pointer. They must hold the returned folder until UPLOAD is done, as
// the garment's path lies in it.
std::unique_ptr<TemporaryFolder> garmentInTemporaryFolder(HostSession& session, const QCommandLineParser& parser,
                                                          QString& error)
{
    error.clear();
    if (parser.isSet(QStringLiteral("open-file")))
        return nullptr;
    auto folder = std::make_unique<TemporaryFolder>();
    if (!folder->isValid()) {
        error = QStringLiteral("cannot make a temporary folder");
        return nullptr;
    }
    session.garment().setOpenFilePath(folder->filePath(QStringLiteral("garment.zprj")));
    return folder;
}

bool syncPortIsFree()
{
    for (const QHostAddress& loopback :
         {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
        // Each probe closes at the end of its turn, which gives the port back.
        QTcpServer probe;
        // Only an address in use makes the port count as taken; other failures, such as IPv6
        // loopback on a machine without IPv6, are passed over.
        if (!probe.listen(loopback, SYNC_SERVICE_PORT) && probe.serverError() == QAbstractSocket::AddressInUseError)
            return false;
    }
    return true;
}

void printSyncOutcome(QTextStream& out, const SyncOutcome& outcome)
{
    // With no writes this reads "host asked to write: nothing"; otherwise one indented line for
    // each write follows.
    out << "host asked to write:" << (outcome.hostWrites.isEmpty() ? " nothing" : "") << '\n';
    for (const QString& write : outcome.hostWrites)
        out << "  " << write << '\n';
    if (outcome.boxes.isEmpty())
        out << "error box: none\n";
    for (const MessageBoxRecorder::Box& box : outcome.boxes) {
        out << "error box: title " << quoted(box.title) << ", text " << quoted(box.text) << '\n';
        if (box.informativeText.isEmpty())
            continue;
        const QStringList lines = box.informativeText.split(QLatin1Char('\n'));
        // Empty lines get no indent, which avoids trailing spaces.
        for (const QString& line : lines)
            out << (line.isEmpty() ? "" : "  ") << line << '\n';
    }
    out.flush();
}

} // namespace ZEVHost
