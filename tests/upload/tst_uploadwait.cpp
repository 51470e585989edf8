// While UPLOAD waits for the sync service the window stays live (it repaints, timers
// run, its widgets take input), shows that an upload is under way, and ignores a second
// upload. A wait that lasts shows a progress window of its own whose Cancel ends it.

#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/TestSyncService.h"
#include "tests/support/ServiceWatch.h"
#include "tests/support/SyncServiceSettings.h"
#include "tests/support/TestMain.h"
#include "tests/upload/SyncWindowScene.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

using ZEVHost::MessageBoxRecorder;
using ZEVHost::TestSyncService;

namespace {

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

const QString WAIT_LABEL = QStringLiteral("Waiting for the sync service at localhost");

// The network wait's progress window, while it shows.
QProgressDialog* waitWindowOf(ZEVAPI::QtRender& window)
{
    const QList<QProgressDialog*> dialogs = window.findChildren<QProgressDialog*>();
    for (QProgressDialog* dialog : dialogs) {
        if (dialog->isVisible() && dialog->labelText() == WAIT_LABEL)
            return dialog;
    }
    return nullptr;
}

// Counts the progress windows that the application shows, by their label.
class ShownProgressWindows : public QObject
{
public:
    ShownProgressWindows() { qApp->installEventFilter(this); }
    QStringList labels;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* progress = qobject_cast<QProgressDialog*>(object))
                labels.append(progress->labelText());
        }
        return false;
    }
};

// Takes TCP connections on the sync port and never says a word, so that a TLS handshake
// with it never ends and no request is ever written.
class SilentListener
{
public:
    bool listen(quint16 port)
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                held.emplace_back(socket);
        });
        return server.listen(QHostAddress::Any, port);
    }
    int connections() const { return int(held.size()); }

private:
    QTcpServer server;
    std::vector<std::unique_ptr<QTcpSocket>> held;
};

// What the test saw of the wait's progress window while it showed.
struct WaitWindowSeen
{
    bool shown = false;
    QString title;
    // The name by which tools find it.
    QString objectName;
    Qt::WindowModality modality = Qt::ApplicationModal;
    bool busyBar = false;
    bool parentIsSyncWindow = false;
    bool syncWindowTookInput = false;
    bool cancelled = false;
};

// Once the wait's progress window shows: looks at it, clicks a box of the sync window
// under it, then clicks the window's Cancel.
void cancelTheWaitWindow(SyncWindowScene& scene, WaitWindowSeen& seen)
{
    ZEVAPI::QtRender* window = scene.window.get();
    QTRY_VERIFY_WITH_TIMEOUT(waitWindowOf(*window), 10000);
    QProgressDialog* wait = waitWindowOf(*window);
    seen.shown = true;
    seen.title = wait->windowTitle();
    seen.objectName = wait->objectName();
    seen.modality = wait->windowModality();
    seen.busyBar = wait->minimum() == 0 && wait->maximum() == 0;
    seen.parentIsSyncWindow = wait->parentWidget() == window;
    const bool wasChecked = window->newVersionBox->isChecked();
    SyncWindowScene::click(window->newVersionBox);
    seen.syncWindowTookInput = window->newVersionBox->isChecked() != wasChecked;
    auto* cancel = wait->findChild<QPushButton*>();
    if (!cancel || !wait->windowHandle())
        return;
    QTest::mouseClick(wait->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      cancel->mapTo(wait, cancel->rect().center()));
    seen.cancelled = true;
}

// What the test saw from inside the upload's wait.
struct DuringTheWait
{
    bool requestArrived = false;
    bool buttonDisabled = false;
    bool waitCursor = false;
    bool repainted = false;
    bool timerRan = false;
    bool inputTaken = false;
    QStringList hostCallsOfSecondUpload {QStringLiteral("not tried")};
    int requestsAfterSecondUpload = -1;
    bool filesKept = false;
};

// The one box after a cancel once the whole request went out: the user's own cancel is no
// connection error, so it has the notice's title and name.
void compareCancelledAfterSendingBox(const QVector<MessageBoxRecorder::Box>& shown)
{
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Tandro SYNC"));
    QCOMPARE(shown.first().objectName, QStringLiteral("syncNoticeBox"));
    QCOMPARE(
        shown.first().text,
        QStringLiteral("UPLOAD was cancelled after the request was sent; the sync service may still take the file."));
}

} // namespace

class UploadWaitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void waitKeepsTheWindowLiveAndIgnoresASecondUpload();
    void waitWindowShowsOnlyForASlowAnswer_data();
    void waitWindowShowsOnlyForASlowAnswer();
    void cancelAfterTheRequestWasSentSaysSo();
    void cancelBeforeTheRequestWasSentShowsNoBox();
    void escapeInTheSyncWindowEndsTheWait_data();
    void escapeInTheSyncWindowEndsTheWait();

private:
    static void observe(SyncWindowScene& scene, TestSyncService& service, PaintCounter& paints, const int& ticks,
                        DuringTheWait& seen);
};

void UploadWaitTest::initTestCase()
{
    const QString ca = TestSyncService::caFile();
    QVERIFY(!ca.isEmpty());
    qputenv("ZEV_CA_FILE", QFile::encodeName(ca));
    qunsetenv("ZEV_SYNC_HOST");
    // Long enough never to end the wait by itself; a broken guard would end after it.
    qputenv("ZEV_TRANSFER_TIMEOUT_MS", "30000");
}

void UploadWaitTest::observe(SyncWindowScene& scene, TestSyncService& service, PaintCounter& paints, const int& ticks,
                             DuringTheWait& seen)
{
    ZEVAPI::QtRender* window = scene.window.get();
    QTRY_COMPARE(service.requests().size(), 1);
    seen.requestArrived = true;
    seen.buttonDisabled = !window->uploadButton->isEnabled();
    seen.waitCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;

    const int paintsBefore = paints.count;
    window->update();
    QTRY_VERIFY(paints.count > paintsBefore);
    seen.repainted = true;

    const int ticksBefore = ticks;
    QTRY_VERIFY(ticks >= ticksBefore + 5);
    seen.timerRan = true;

    SyncWindowScene::click(window->newVersionBox);
    seen.inputTaken = window->newVersionBox->isChecked() && window->versionNameEdit->isVisible();

    scene.host.log().clear();
    QTest::mouseClick(window->uploadButton, Qt::LeftButton);
    QTest::keyClick(window->versionNameEdit, Qt::Key_Return);
    QTest::keyClick(window->uploadButton, Qt::Key_Enter, Qt::KeypadModifier);
    window->ButtonUploadSlot();
    seen.hostCallsOfSecondUpload = scene.host.log().calls();
    seen.requestsAfterSecondUpload = service.requests().size();
    seen.filesKept = QFileInfo::exists(scene.turntable(QStringLiteral("Red/Red.glb")))
        && QFileInfo::exists(scene.turntable(QStringLiteral("Green/Green.png")));
}

void UploadWaitTest::waitKeepsTheWindowLiveAndIgnoresASecondUpload()
{
    TestSyncService service;
    QVERIFY(startOnSyncPort(service, TestSyncService::Mode::Stall));
    SyncWindowScene scene;
    QVERIFY(scene.show());
    scene.chooseRedAndGreenWithBothOutputs();

    PaintCounter paints(scene.window.get());
    int ticks = 0;
    QTimer fast;
    fast.setInterval(5);
    connect(&fast, &QTimer::timeout, [&ticks] { ++ticks; });
    fast.start();
    MessageBoxRecorder boxes;
    DuringTheWait seen;
    // The observation starts once the request has arrived, so that it runs inside the
    // network wait even when a slow render showed the progress window and let events in.
    QTimer waitForRequest;
    waitForRequest.setInterval(10);
    connect(&waitForRequest, &QTimer::timeout, [&] {
        if (service.requests().isEmpty())
            return;
        waitForRequest.stop();
        observe(scene, service, paints, ticks, seen);
        service.stop();
    });
    waitForRequest.start();

    scene.upload();

    QVERIFY(seen.requestArrived);
    QVERIFY(seen.buttonDisabled);
    QVERIFY(seen.waitCursor);
    QVERIFY(seen.repainted);
    QVERIFY(seen.timerRan);
    QVERIFY(seen.inputTaken);
    QCOMPARE(seen.hostCallsOfSecondUpload, QStringList());
    QCOMPARE(seen.requestsAfterSecondUpload, 1);
    QVERIFY(seen.filesKept);

    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Connection error "));
    // The service went away holding the request. A click sends its request once, so the
    // closed connection ends the exchange; it is not sent again to find nobody listening.
    QCOMPARE(boxes.boxes().first().text,
             QStringLiteral("The sync service closed the connection before answering; the file may have been synced."));
    QVERIFY(scene.window->uploadButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void UploadWaitTest::waitWindowShowsOnlyForASlowAnswer_data()
{
    QTest::addColumn<int>("answerDelayMs");
    QTest::addColumn<QStringList>("shownLabels");
    QTest::newRow("quick answer") << 0 << QStringList();
    QTest::newRow("answer after 1.5 s") << 1500 << QStringList {WAIT_LABEL};
}

void UploadWaitTest::waitWindowShowsOnlyForASlowAnswer()
{
    QFETCH(int, answerDelayMs);
    QFETCH(QStringList, shownLabels);
    TestSyncService service;
    TestSyncService::Options options;
    options.answerDelayMs = answerDelayMs;
    QVERIFY(startOnSyncPort(service, options));
    SyncWindowScene scene;
    QVERIFY(scene.show());
    scene.chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;
    const ShownProgressWindows shown;

    scene.upload();

    QCOMPARE(shown.labels, shownLabels);
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(boxes.boxes().size(), 0);
    // The window ends with the wait.
    QCOMPARE(scene.window->findChildren<QProgressDialog*>().size(), 0);
    QVERIFY(scene.window->uploadButton->isEnabled());
}

void UploadWaitTest::cancelAfterTheRequestWasSentSaysSo()
{
    TestSyncService service;
    QVERIFY(startOnSyncPort(service, TestSyncService::Mode::Stall));
    SyncWindowScene scene;
    QVERIFY(scene.show());
    scene.chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;
    WaitWindowSeen seen;
    const OnceRequested whenRequested(service, [&] { cancelTheWaitWindow(scene, seen); });

    scene.upload();

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Tandro SYNC progress"));
    QCOMPARE(seen.objectName, QStringLiteral("serviceWaitWindow"));
    QCOMPARE(seen.modality, Qt::NonModal);
    QVERIFY(seen.busyBar);
    QVERIFY(seen.parentIsSyncWindow);
    QVERIFY(seen.syncWindowTookInput);
    QVERIFY(seen.cancelled);
    // The cancel ended the exchange at once: no timeout, no second request.
    QCOMPARE(service.requests().size(), 1);
    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    compareCancelledAfterSendingBox(shown);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(shown.first().informativeText,
             QStringLiteral("The sync service had received the whole request when the wait for its answer was "
                            "cancelled, so it may sync the file all the same. The sync service may have the file, "
                            "so check with it or with the PLM whether the garment arrived before you press UPLOAD "
                            "again.\n\nThe written files stay on disk; the colorway files are in %1.")
                 .arg(scene.turntable()));
    QCOMPARE(scene.window->findChildren<QProgressDialog*>().size(), 0);
    QVERIFY(scene.window->uploadButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void UploadWaitTest::cancelBeforeTheRequestWasSentShowsNoBox()
{
    SilentListener listener;
    QVERIFY(listener.listen(55862));
    SyncWindowScene scene;
    QVERIFY(scene.show());
    scene.chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;
    WaitWindowSeen seen;
    // Once the connection is taken, from inside the wait.
    QTimer whenConnected;
    whenConnected.setInterval(10);
    connect(&whenConnected, &QTimer::timeout, [&] {
        if (listener.connections() == 0)
            return;
        whenConnected.stop();
        cancelTheWaitWindow(scene, seen);
    });
    whenConnected.start();

    scene.upload();

    QVERIFY(seen.shown);
    QVERIFY(seen.syncWindowTookInput);
    QVERIFY(seen.cancelled);
    QCOMPARE(listener.connections(), 1);
    QCOMPARE(boxes.boxes().size(), 0);
    QCOMPARE(scene.window->findChildren<QProgressDialog*>().size(), 0);
    QVERIFY(scene.window->uploadButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void UploadWaitTest::escapeInTheSyncWindowEndsTheWait_data()
{
    QTest::addColumn<bool>("waitWindowShown");
    QTest::newRow("before the wait's window shows") << false;
    QTest::newRow("once the wait's window shows") << true;
}

void UploadWaitTest::escapeInTheSyncWindowEndsTheWait()
{
    QFETCH(bool, waitWindowShown);
    TestSyncService service;
    QVERIFY(startOnSyncPort(service, TestSyncService::Mode::Stall));
    SyncWindowScene scene;
    QVERIFY(scene.show());
    scene.chooseRedAndGreenWithBothOutputs();
    ZEVAPI::QtRender* window = scene.window.get();
    MessageBoxRecorder boxes;
    bool pressed = false;
    bool waitWindowSeen = false;
    // From inside the wait, with the sync window active again as after a click into it.
    const OnceRequested whenRequested(service, [&] {
        if (waitWindowShown)
            QTRY_VERIFY_WITH_TIMEOUT(waitWindowOf(*window), 10000);
        waitWindowSeen = waitWindowOf(*window) != nullptr;
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QTest::keyClick(window, Qt::Key_Escape);
        pressed = true;
    });

    // Should Escape not end the wait, the 30 s timeout would, with a box of its own.
    scene.upload();

    QVERIFY(pressed);
    QCOMPARE(waitWindowSeen, waitWindowShown);
    QVERIFY(window->isVisible());
    QCOMPARE(service.requests().size(), 1);
    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    compareCancelledAfterSendingBox(shown);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(window->findChildren<QProgressDialog*>().size(), 0);
    QVERIFY(window->uploadButton->isEnabled());
    // Outside the wait, Escape closes the window again.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(window->isHidden());
}

ZEV_TEST_MAIN(UploadWaitTest)
#include "tst_uploadwait.moc"
