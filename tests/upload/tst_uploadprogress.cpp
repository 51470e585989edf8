// What UPLOAD shows while it runs: the progress window while the host writes (only when
// the writes take long), its Cancel clicked as a user clicks it, and UPLOAD disabled with
// the wait cursor for the whole click, whichever way the click ends, after which the
// keyboard focus is on UPLOAD again.

#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/TestSyncService.h"
#include "tests/support/SyncServiceSettings.h"
#include "tests/support/TestMain.h"
#include "tests/upload/SyncWindowScene.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QWindow>

#include <functional>
#include <memory>

using ZEVHost::MessageBoxRecorder;
using ZEVHost::TestSyncService;

namespace {

// Long enough for the progress window to show from the second write on.
constexpr int SLOW_WRITE_MS = 300;

// The opening parenthesis is part of each prefix, so only these three calls count, not one whose
// name merely starts the same way. The path and index that follow play no part in the match.
bool isWrite(const QString& call)
{
    return call.startsWith(QLatin1String("WriteOpenFile(")) || call.startsWith(QLatin1String("WriteGLB("))
        || call.startsWith(QLatin1String("WriteTurntableImage("));
}

// The search covers the sync window's whole tree of children, and null means that there is no
// progress window at this moment. The tests use both answers: null before the window is made and
// again once the click has ended.
QProgressDialog* progressWindowOf(ZEVAPI::QtRender& window)
{
    return window.findChild<QProgressDialog*>();
}

// Clicks the progress window's Cancel as a user does: press and release come to the
// window from the window system, so its modality applies as it does on screen (a click
// sent to the button widget would not pass the modal block).
bool clickCancel(ZEVAPI::QtRender& window)
{
    QProgressDialog* progress = progressWindowOf(window);
    // windowHandle() is null until the dialog has a native window, and that handle is the target
    // of the click below. An early return leaves the caller's flag false, so a click that could
    // not be made fails the test instead of passing as an upload that ran through.
    if (!progress || !progress->isVisible() || !progress->windowHandle())
        return false;
    auto* cancel = progress->findChild<QPushButton*>();
    if (!cancel)
        return false;
    // The click goes to the dialog's native window, so its position must be in the dialog's
    // coordinates; mapTo converts the centre of the button to those.
    QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      cancel->mapTo(progress, cancel->rect().center()));
    return true;
}

// The host's calls of an upload of Red and Green with both outputs that is not cancelled.
QStringList fullUploadCalls(const SyncWindowScene& scene)
{
    const QString red = scene.turntable(QStringLiteral("Red/Red"));
    const QString green = scene.turntable(QStringLiteral("Green/Green"));
    // The colorway at index 1 is the active one beforehand, so the last SetActiveColorwayIndex
    // puts it back after Red (0) and Green (2). A colorway is made active before its GLB is
    // written, while the image call takes the index as its own argument. The path is read once
    // more after the restore.
    return {QStringLiteral("GetOpenFilePath()"),
            QStringLiteral("GetOpenFilePathW()"),
            QStringLiteral("WriteOpenFile(%1, 0)").arg(scene.host.openFilePath()),
            QStringLiteral("GetOpenFilePath()"),
            QStringLiteral("GetActiveColorwayIndex()"),
            QStringLiteral("GetColorwayNames()"),
            QStringLiteral("GetColorwayTotal()"),
            QStringLiteral("SetActiveColorwayIndex(0)"),
            QStringLiteral("WriteGLB(%1.glb)").arg(red),
            QStringLiteral("WriteTurntableImage(%1.png, 0)").arg(red),
            QStringLiteral("SetActiveColorwayIndex(2)"),
            QStringLiteral("WriteGLB(%1.glb)").arg(green),
            QStringLiteral("WriteTurntableImage(%1.png, 2)").arg(green),
            QStringLiteral("SetActiveColorwayIndex(1)"),
            QStringLiteral("GetOpenFilePath()")};
}

// The ways a click on UPLOAD can end.
enum class Ending {
    // One colorway is ticked but neither output, so there is nothing to write or to send.
    NothingChosen,
    // ZEV_SYNC_HOST holds localhost#x, which is refused with a box.
    UnusableSetting,
    Synced,
    // The service object exists but is never started, so the files are written and the exchange
    // then fails.
    ServiceDown,
    // Cancel is clicked after Red's image has begun, with slow writes so that the progress window
    // is there to be clicked.
    Cancelled,
};

} // namespace

// The data columns carry Ending values in a QVariant, which needs the type declared as a metatype
// before addColumn and QFETCH use it. The macro must stand outside any namespace, hence its place
// after the unnamed one.
Q_DECLARE_METATYPE(Ending)

class UploadProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void progressWindowTellsWhatIsMade_data();
    void progressWindowTellsWhatIsMade();
    void progressWindowShowsNamesAsWritten();
    void cancelStopsBetweenHostCalls_data();
    void cancelStopsBetweenHostCalls();
    void busyForTheWholeClick_data();
    void busyForTheWholeClick();

private:
    bool startService();
    // A host-call observer that clicks Cancel once the host has begun writing Red's
    // turntable image, as soon as the plug-in takes events again; clicked tells it did.
    std::function<void(const QString&)> cancelAfterRedsImage(bool& clicked);

    // Both are made in init() and destroyed in cleanup(), which Qt Test runs around each data row,
    // so no row sees the call log, choices or recorded requests of another.
    std::unique_ptr<SyncWindowScene> scene;
    std::unique_ptr<TestSyncService> service;
};

void UploadProgressTest::initTestCase()
{
    // A failure here keeps Qt Test from running the test functions, so a missing CA file is
    // reported once and not as a failed exchange in row after row.
    QVERIFY(!TestSyncService::caFile().isEmpty());
}

void UploadProgressTest::init()
{
    useTestSyncServiceSettings();
    scene = std::make_unique<SyncWindowScene>();
    service = std::make_unique<TestSyncService>();
}

void UploadProgressTest::cleanup()
{
    // The observers hold local variables of the test function by reference, and those are gone by
    // now. The observer is taken away before the teardown below, so that a host call made during
    // it cannot reach them.
    scene->host.log().setObserver(nullptr);
    service.reset();
    scene.reset();
    QDir(QDir::current().absoluteFilePath(QStringLiteral("garments"))).removeRecursively();
    // This check comes last because a failing QVERIFY returns at once, and the folder must be gone
    // by then for the next row. With the scene destroyed, a widget still found here has outlived
    // the click that made it.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

bool UploadProgressTest::startService()
{
    return startOnSyncPort(*service);
}

std::function<void(const QString&)> UploadProgressTest::cancelAfterRedsImage(bool& clicked)
{
    // The path and the window pointer are copied into the observer, but clicked is held by
    // reference, so the caller's flag must live as long as the observer and its timer can run.
    // Both callers keep it in a local variable of the test function that runs the upload.
    const QString redImage = scene->turntable(QStringLiteral("Red/Red.png"));
    ZEVAPI::QtRender* window = scene->window.get();
    return [redImage, window, &clicked](const QString& call) {
        // The observer runs inside the host's call, where a click would come too early. A zero
        // timer waits until events are next taken, and with the window as its context the click is
        // dropped if the window is destroyed first.
        if (call.startsWith(QLatin1String("WriteTurntableImage(")) && call.contains(redImage))
            QTimer::singleShot(0, window, [window, &clicked] { clicked = clickCancel(*window); });
    };
}

void UploadProgressTest::progressWindowTellsWhatIsMade_data()
{
    QTest::addColumn<int>("writeDelayMs");
    QTest::addColumn<QStringList>("seen");
    const QString none = QStringLiteral(": no progress window");
    // An upload with both outputs makes five writes: the open file, then a GLB and an image for
    // each of the two colorways. OPEN and T/ stand for paths that depend on the working directory.
    QTest::addRow("quick host: the window never exists")
        << 0
        << QStringList({QStringLiteral("WriteOpenFile(OPEN, 0)") + none,
                        QStringLiteral("WriteGLB(T/Red/Red.glb)") + none,
                        QStringLiteral("WriteTurntableImage(T/Red/Red.png, 0)") + none,
                        QStringLiteral("WriteGLB(T/Green/Green.glb)") + none,
                        QStringLiteral("WriteTurntableImage(T/Green/Green.png, 2)") + none});
    // The value counts the writes already finished, so the second of five writes reads 1/5 and the
    // last reads 4/5. The count in the label, such as (1 of 2), is of colorways and not of writes.
    QTest::addRow("slow host: the window shows from the second write on")
        << SLOW_WRITE_MS
        << QStringList({
               QStringLiteral("WriteOpenFile(OPEN, 0)") + none,
               QStringLiteral("WriteGLB(T/Red/Red.glb): \"GLB for Red (1 of 2)\" 1/5 shown"),
               QStringLiteral("WriteTurntableImage(T/Red/Red.png, 0): \"Turntable image for Red (1 of 2)\" 2/5 shown"),
               QStringLiteral("WriteGLB(T/Green/Green.glb): \"GLB for Green (2 of 2)\" 3/5 shown"),
               QStringLiteral("WriteTurntableImage(T/Green/Green.png, 2): \"Turntable image for Green (2 of 2)\" 4/5 "
                              "shown"),
           });
}

void UploadProgressTest::progressWindowTellsWhatIsMade()
{
    QFETCH(int, writeDelayMs);
    QFETCH(QStringList, seen);

    QVERIFY(startService());
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    scene->host.setWriteDelayMs(writeDelayMs);
    // Cleared after the choices are made, so that the comparison with fullUploadCalls() starts at
    // the click on UPLOAD.
    scene->host.log().clear();
    ZEVAPI::QtRender& window = *scene->window;
    const QString open = scene->host.openFilePath();
    const QString turntable = scene->turntable();
    // What the progress window showed as each host write began.
    QStringList shownAtWrites;
    QString form;
    // The name by which tools find the window.
    QString objectName;
    scene->host.log().setObserver([&](const QString& call) {
        if (!isWrite(call))
            return;
        QString write = call;
        // The label T/ has a slash of its own because turntable() without a name ends with one:
        // the path of Red's GLB becomes T/Red/Red.glb.
        write.replace(open, QStringLiteral("OPEN")).replace(turntable, QStringLiteral("T/"));
        QProgressDialog* progress = progressWindowOf(window);
        if (!progress) {
            shownAtWrites.append(write + QStringLiteral(": no progress window"));
            return;
        }
        // Taken once, at the first write that finds the window. Both strings stay empty for the
        // quick host, which is why they are compared only when there is a delay.
        if (form.isEmpty()) {
            form = QStringLiteral("child of the sync window %1, window-modal %2")
                       .arg(progress->parentWidget() == &window)
                       .arg(progress->windowModality() == Qt::WindowModal);
            objectName = progress->objectName();
        }
        shownAtWrites.append(QStringLiteral("%1: \"%2\" %3/%4%5")
                                 .arg(write, progress->labelText())
                                 .arg(progress->value())
                                 .arg(progress->maximum())
                                 .arg(progress->isVisible() ? QStringLiteral(" shown") : QString()));
    });
    MessageBoxRecorder boxes;

    scene->upload();

    QCOMPARE(shownAtWrites, seen);
    if (writeDelayMs > 0) {
        QCOMPARE(form, QStringLiteral("child of the sync window 1, window-modal 1"));
        QCOMPARE(objectName, QStringLiteral("uploadProgressWindow"));
    }
    // Taking events between the host's calls changes none of them.
    QCOMPARE(scene->host.log().calls(), fullUploadCalls(*scene));
    // The window must be gone and not just hidden, since findChild would still find a hidden
    // child.
    QCOMPARE(progressWindowOf(window), nullptr);
    QCOMPARE(service->requests().size(), 1);
    QCOMPARE(boxes.boxes().size(), 0);
}

void UploadProgressTest::progressWindowShowsNamesAsWritten()
{
    const QString longName = QStringLiteral("Midnight navy with heather grey trims, a summer drop for the coast, "
                                            "the city and the countryside alike");
    // In a QLabel an ampersand marks a shortcut only when the label has a buddy, so with one set
    // R&D would not be shown as written. The second name is long enough that the label has to
    // shorten it.
    scene->host.setColorways({QStringLiteral("R&D"), longName});
    QVERIFY(startService());
    QVERIFY(scene->show());
    SyncWindowScene::click(scene->window->colorwayBoxes[0]);
    SyncWindowScene::click(scene->window->colorwayBoxes[1]);
    SyncWindowScene::click(scene->window->exportGlbBox);
    scene->host.setWriteDelayMs(SLOW_WRITE_MS);
    ZEVAPI::QtRender& window = *scene->window;
    // At each GLB write: the window's title, its label's text, whether the label takes a
    // shortcut, its tooltip, and whether the window fits on a screen of 800 pixels.
    QStringList seen;
    scene->host.log().setObserver([&](const QString& call) {
        QProgressDialog* progress = progressWindowOf(window);
        // The write of the open file is passed over, so two entries are expected, one for the GLB
        // of each colorway.
        if (!call.startsWith(QLatin1String("WriteGLB(")) || !progress)
            return;
        auto* label = progress->findChild<QLabel*>();
        // QVERIFY returns from the lambda and not from the test function: the upload goes on, but
        // the failure is recorded.
        QVERIFY(label);
        seen.append(QStringLiteral("%1 | %2 | buddy %3 | %4 | fits %5")
                        .arg(progress->windowTitle(), label->text())
                        .arg(label->buddy() != nullptr)
                        .arg(label->toolTip())
                        .arg(progress->width() <= 800));
    });

    scene->upload();

    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0),
             QStringLiteral("Tandro SYNC progress | GLB for R&D (1 of 2) | buddy 0 | GLB for R&D (1 of 2) | fits 1"));
    const QString shown = seen.at(1).section(QStringLiteral(" | "), 1, 1);
    // The first 8 characters are "GLB for " and the last 10 are the ellipsis, a blank and "(2 of
    // 2)". What lies between must be an unchanged start of the long name, so only the end of the
    // name is cut and the count stays readable.
    QVERIFY2(shown.startsWith(QStringLiteral("GLB for Midnight navy"))
                 && shown.endsWith(QStringLiteral("\u2026 (2 of 2)")) && longName.startsWith(shown.mid(8).chopped(10)),
             qPrintable(shown));
    // From the third field to the end: the tooltip must hold the full name that the label had to
    // cut.
    QCOMPARE(seen.at(1).section(QStringLiteral(" | "), 2),
             QStringLiteral("buddy 0 | GLB for %1 (2 of 2) | fits 1").arg(longName));
}

void UploadProgressTest::cancelStopsBetweenHostCalls_data()
{
    QTest::addColumn<bool>("exportGlb");
    QTest::addColumn<QStringList>("callsAfterRedsImage");
    QTest::addColumn<QStringList>("filesKept");

    QTest::addRow("GLB and image: the active colorway is restored")
        << true << QStringList({QStringLiteral("SetActiveColorwayIndex(1)")})
        << QStringList({QStringLiteral("Red/Red.glb"), QStringLiteral("Red/Red.png")});
    // The image call is given its index, so with images alone no colorway is made active. After
    // the cancel there is nothing to restore and the host is not called again.
    QTest::addRow("image only: the active colorway was never changed")
        << false << QStringList() << QStringList({QStringLiteral("Red/Red.png")});
}

void UploadProgressTest::cancelStopsBetweenHostCalls()
{
    QFETCH(bool, exportGlb);
    QFETCH(QStringList, callsAfterRedsImage);
    QFETCH(QStringList, filesKept);

    QVERIFY(startService());
    QVERIFY(scene->show());
    // Ticked one by one instead of through chooseRedAndGreenWithBothOutputs(), because the second
    // row leaves the GLB output out.
    SyncWindowScene::click(scene->window->colorwayBoxes[0]);
    SyncWindowScene::click(scene->window->colorwayBoxes[2]);
    if (exportGlb)
        SyncWindowScene::click(scene->window->exportGlbBox);
    SyncWindowScene::click(scene->window->renderTurntableBox);
    scene->host.setWriteDelayMs(SLOW_WRITE_MS);
    scene->host.log().clear();
    bool clicked = false;
    scene->host.log().setObserver(cancelAfterRedsImage(clicked));
    MessageBoxRecorder boxes;

    scene->upload();

    // Checked first: without the click the call list would differ for a reason that has nothing to
    // do with cancelling.
    QVERIFY(clicked);
    const QString red = scene->turntable(QStringLiteral("Red/Red"));
    QStringList calls {QStringLiteral("GetOpenFilePath()"),
                       QStringLiteral("GetOpenFilePathW()"),
                       QStringLiteral("WriteOpenFile(%1, 0)").arg(scene->host.openFilePath()),
                       QStringLiteral("GetOpenFilePath()"),
                       QStringLiteral("GetActiveColorwayIndex()"),
                       QStringLiteral("GetColorwayNames()"),
                       QStringLiteral("GetColorwayTotal()")};
    if (exportGlb)
        calls << QStringLiteral("SetActiveColorwayIndex(0)") << QStringLiteral("WriteGLB(%1.glb)").arg(red);
    // The list ends here, with no call for Green and without the last read of the path that a full
    // upload makes after the restore.
    calls << QStringLiteral("WriteTurntableImage(%1.png, 0)").arg(red) << callsAfterRedsImage;
    QCOMPARE(scene->host.log().calls(), calls);
    QCOMPARE(scene->host.activeColorwayIndex(), 1);
    QCOMPARE(service->requests().size(), 0);
    QCOMPARE(boxes.boxes().size(), 0);
    // Cancelling takes nothing back: the open file and Red's outputs stay on disk, while Green's
    // folder is never made.
    QVERIFY(QFileInfo(scene->host.openFilePath()).size() > 0);
    for (const QString& file : filesKept)
        QVERIFY2(QFileInfo(scene->turntable(file)).size() > 0, qPrintable(file));
    QVERIFY(!QFileInfo::exists(scene->turntable(QStringLiteral("Green"))));
    QCOMPARE(progressWindowOf(*scene->window), nullptr);
}

void UploadProgressTest::busyForTheWholeClick_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("boxesShown");

    QTest::addRow("no output chosen: only the old folder removed") << Ending::NothingChosen << 0;
    QTest::addRow("unusable setting: refused before anything") << Ending::UnusableSetting << 1;
    QTest::addRow("synced") << Ending::Synced << 0;
    QTest::addRow("sync service down: a box after the writes") << Ending::ServiceDown << 1;
    QTest::addRow("cancelled during the writes") << Ending::Cancelled << 0;
}

void UploadProgressTest::busyForTheWholeClick()
{
    QFETCH(Ending, ending);
    QFETCH(int, boxesShown);

    if (ending != Ending::ServiceDown)
        QVERIFY(startService());
    if (ending == Ending::UnusableSetting)
        qputenv("ZEV_SYNC_HOST", "localhost#x");
    QVERIFY(scene->show());
    if (ending == Ending::NothingChosen)
        SyncWindowScene::click(scene->window->colorwayBoxes[0]);
    else
        scene->chooseRedAndGreenWithBothOutputs();
    bool cancelClicked = false;
    // Calling an empty std::function throws, so the other endings get one that does nothing and
    // the observer can call it without a test.
    std::function<void(const QString&)> cancel = [](const QString&) {};
    if (ending == Ending::Cancelled) {
        scene->host.setWriteDelayMs(SLOW_WRITE_MS);
        cancel = cancelAfterRedsImage(cancelClicked);
    }

    // The state seen at each host call and at each box, when it is not the one expected:
    // UPLOAD disabled and the wait cursor, the usual cursor over a box that waits for OK.
    QStringList wrongStates;
    int observed = 0;
    QPushButton* upload = scene->window->uploadButton;
    auto check = [&](const QString& when, Qt::CursorShape expected) {
        // Counted because an empty list of wrong states would also come from a click during which
        // nothing was observed.
        ++observed;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (upload->isEnabled() || !cursor || cursor->shape() != expected)
            wrongStates.append(QStringLiteral("%1: UPLOAD enabled %2, cursor %3")
                                   .arg(when)
                                   .arg(upload->isEnabled())
                                   .arg(cursor ? int(cursor->shape()) : -1));
    };
    scene->host.log().setObserver([&](const QString& call) {
        check(call, Qt::WaitCursor);
        cancel(call);
    });
    MessageBoxRecorder boxes;
    // Over a box the override cursor must be the arrow and not merely absent, since check() takes
    // a missing one as wrong. UPLOAD must still be disabled there.
    boxes.setInspector([&](QMessageBox& box) { check(box.text(), Qt::ArrowCursor); });

    scene->upload();

    QCOMPARE(wrongStates, QStringList());
    QVERIFY(observed > 0);
    QCOMPARE(boxes.boxes().size(), boxesShown);
    QCOMPARE(cancelClicked, ending == Ending::Cancelled);
    QVERIFY(upload->isEnabled());
    // Qt keeps override cursors on a stack, so null means that each one set during the click has
    // been taken off again.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The click gave UPLOAD the focus; the windows and box that came over it give it back.
    QCOMPARE(scene->window->focusWidget(), upload);
}

ZEV_TEST_MAIN(UploadProgressTest)
#include "tst_uploadprogress.moc"
