// While UPLOAD waits for the sync service the window stays live (it repaints, timers
// run, its widgets take input), shows that an upload is under way, and ignores a second
// upload. The service here reads the request and never answers; stopping it ends the wait.

#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/TestSyncService.h"
#include "tests/support/TestMain.h"
#include "tests/upload/SyncWindowScene.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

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

} // namespace

class UploadWaitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void waitKeepsTheWindowLiveAndIgnoresASecondUpload();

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
    TestSyncService::Options options;
    options.port = 55862;
    options.mode = TestSyncService::Mode::Stall;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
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
             QStringLiteral("The sync service closed the connection before answering; nothing was synced."));
    QVERIFY(scene.window->uploadButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

ZEV_TEST_MAIN(UploadWaitTest)
#include "tst_uploadwait.moc"
