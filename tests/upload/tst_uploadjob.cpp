// The upload job without the window: its steps told to a recording progress, interleaved
// with the stand-in host's calls, and its outcome with the box's texts, against the real
// test sync service.

#include "core/HttpsExchange.h"
#include "host/driver/TestSyncService.h"
#include "host/fakes/GarmentHost.h"
#include "sync/UploadJob.h"
#include "sync/UploadProgress.h"
#include "tests/support/SyncServiceSettings.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using ZEVAPI::UploadOutcome;
using ZEVHost::TestSyncService;
using Ending = UploadOutcome::Ending;

namespace {

// Every step the job tells, as one line each in the order told, beside the host's calls
// (shared with the host's observer). Cancels after write number cancelAfterWrite (from 1),
// and the wait as soon as it begins when cancelWait is set.
class RecordingProgress final : public ZEVAPI::UploadProgress
{
public:
    // Keeps a reference to the caller's list, which must outlive this object. When the host's
    // observer appends to the same list, the steps and the host's calls stand in it in the order
    // they really happened.
    RecordingProgress(QStringList& steps, int cancelAfterWrite, bool cancelWait)
        : steps(steps)
        , cancelAfterWrite(cancelAfterWrite)
        , cancelWait(cancelWait)
    { }

    void beginWrites(int plannedWrites, const QString& turntableFolder) override
    {
        steps << QStringLiteral("beginWrites(%1, %2)").arg(plannedWrites).arg(turntableFolder);
    }
    void planMoreWrites(int writesToCome) override { steps << QStringLiteral("planMoreWrites(%1)").arg(writesToCome); }
    void aboutToSave(const QString& fileName) override { steps << QStringLiteral("aboutToSave(%1)").arg(fileName); }
    // Here k counts the checked colorways from 1 and n is their number. It is not the row: Green
    // is row 2 but is told as "2 of 2".
    void aboutToWriteGlb(const QString& colorway, int k, int n) override
    {
        steps << QStringLiteral("aboutToWriteGlb(%1, %2 of %3)").arg(colorway).arg(k).arg(n);
    }
    void aboutToWriteTurntableImage(const QString& colorway, int k, int n) override
    {
        steps << QStringLiteral("aboutToWriteTurntableImage(%1, %2 of %3)").arg(colorway).arg(k).arg(n);
    }
    // The return value is how the job learns of a cancel: false means stop. With cancelAfterWrite
    // 3 the first two calls return true and the third false.
    bool wrote() override
    {
        ++writes;
        // Once set, the flag stays set, so later answers also say stop. The count is at least 1
        // here, so a cancelAfterWrite of 0 never matches and means no cancel.
        cancelled = cancelled || writes == cancelAfterWrite;
        steps << QStringLiteral("wrote() %1").arg(cancelled ? QStringLiteral("cancelled") : QStringLiteral("go on"));
        return !cancelled;
    }
    // Repeats the answer of the last wrote(), so a cancel during the writes also keeps the job
    // from going on to the request.
    bool endWrites() override
    {
        steps << QStringLiteral("endWrites()");
        return !cancelled;
    }
    // The cancel comes from inside the callback, before the job has sent anything; the row that
    // uses it expects the service to see no request.
    void beginWait(const QString& host, ZEVAPI::HttpsExchangeCancel& cancel) override
    {
        steps << QStringLiteral("beginWait(%1)").arg(host);
        if (cancelWait)
            cancel.cancel();
    }
    void endWait() override { steps << QStringLiteral("endWait()"); }

private:
    QStringList& steps;
    const int cancelAfterWrite;
    const bool cancelWait;
    int writes = 0;
    bool cancelled = false;
};

// The steps of a click on colorways 0 and 2 (Red and Green) with both outputs, planned for
// three rows shown, with "OPEN" for the open file and "T/" for its turntable folder. From
// the first host call to the end of the writes; cut short when cancelled after a write.
QStringList redAndGreenWrites(int cancelAfterWrite = 0)
{
    // The plan of 5 is made before the save, from the rows shown: 1 for the save and 2 outputs for
    // each of 2 colorways. The path is asked for in both its 8-bit and its wide form before
    // anything is written.
    const QStringList save = {"GetOpenFilePath()", "GetOpenFilePathW()", "beginWrites(5, T/)", "aboutToSave(coat.zprj)",
                              "WriteOpenFile(OPEN, 0)"};
    // After the save the job asks the host for its colorways and corrects the plan to the writes
    // still to come: 2 colorways with 2 outputs each make 4.
    const QStringList render = {"GetOpenFilePath()", "GetActiveColorwayIndex()", "GetColorwayNames()",
                                "GetColorwayTotal()", "planMoreWrites(4)"};
    // A GLB call carries no index, so the colorway is made active just before it. The image call
    // names its colorway by index, and no second activation is expected.
    const QList<QStringList> writes = {
        {"aboutToWriteGlb(Red, 1 of 2)", "SetActiveColorwayIndex(0)", "WriteGLB(T/Red/Red.glb)"},
        {"aboutToWriteTurntableImage(Red, 1 of 2)", "WriteTurntableImage(T/Red/Red.png, 0)"},
        {"aboutToWriteGlb(Green, 2 of 2)", "SetActiveColorwayIndex(2)", "WriteGLB(T/Green/Green.glb)"},
        {"aboutToWriteTurntableImage(Green, 2 of 2)", "WriteTurntableImage(T/Green/Green.png, 2)"},
    };
    QStringList steps = save;
    // Adds the line for write number k and tells whether the writes go on, by the same rule as
    // RecordingProgress::wrote().
    const auto wrote = [&](int k) {
        steps << (k == cancelAfterWrite ? "wrote() cancelled" : "wrote() go on");
        return k != cancelAfterWrite;
    };
    // Write 1 is the save. Cancelled there, the render never starts, so no colorway was changed
    // and none has to be put back.
    if (wrote(1)) {
        steps << render;
        for (int k = 0; k < writes.size(); ++k) {
            steps << writes.at(k);
            // The render's writes follow the save, so index k is write k + 2. With
            // cancelAfterWrite 3, index 0 is write 2, Red's GLB, and index 1 is write 3, Red's
            // image, after which the loop ends and Green is left out.
            if (!wrote(k + 2))
                break;
        }
        // The active colorway back as the host had it.
        steps << "SetActiveColorwayIndex(1)";
    }
    // The end of the writes is told on each way through, so a progress display can always close
    // what beginWrites() opened.
    return steps << "endWrites()";
}

QStringList sentAfter(const QStringList& writes)
{
    // The open file's path is asked for once more after the writes, ahead of the request, and the
    // wait is bracketed by a begin and an end.
    return writes + QStringList {"GetOpenFilePath()", "beginWait(localhost)", "endWait()"};
}

const char STATUS_HELP[] = "The sync service received the request but did not take the file. "
                           "Its log tells why; press UPLOAD again once that is put right.";
const char HOST_SETTING_HELP[] = "ZEV_SYNC_HOST must hold a host name alone, such as localhost: no port, path or "
                                 "other part of an address. Correct the setting or remove it, then press UPLOAD again.";
const char MILLISECONDS_HELP[] = "The setting takes a whole number of milliseconds in decimal digits alone, such as "
                                 "120000 for two minutes. Correct it, or remove it to use its default, "
                                 "then press UPLOAD again.";

using Settings = QList<QPair<QByteArray, QByteArray>>;

// The host's calls among the steps: the progress tells its steps in lower case.
QStringList hostCallsOf(const QStringList& steps)
{
    QStringList calls;
    for (const QString& step : steps) {
        // Relies on each step being non-empty. "WriteGLB(T/Red/Red.glb)" is kept as a host call;
        // "wrote() go on" is dropped as a progress step.
        if (step.at(0).isUpper())
            calls << step;
    }
    return calls;
}

// What lies in the way of the render's outputs, or keeps the host from writing one.
enum class Plant {
    // The host's export of some outputs fails unseen.
    SkippedWrites,
    // A regular file named "Turntable" where the turntable folder goes.
    TurntableIsAFile,
    // A regular file in the place of the hidden colorway ".H"'s folder (hidden entries
    // outlast the removal of the turntable folder).
    ColorwayFolderIsAFile,
    // A link in the place of ".H"'s folder, to a folder that holds both of its outputs.
    ColorwayFolderIsALink,
};

} // namespace

// Both enums are used as test columns and so must be known metatypes; the macros have to stand
// outside any namespace.
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Plant)

class UploadJobTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickEndsWithItsOutcome_data();
    void clickEndsWithItsOutcome();
    void requestAloneChecksItsSettings_data();
    void requestAloneChecksItsSettings();
    void openFilePathWithANulIsRefused_data();
    void openFilePathWithANulIsRefused();
    void missingOutputsAreTold_data();
    void missingOutputsAreTold();
    void closeDuringTheRequestSyncedNothing();

private:
    // Starts the service that init() made. It is left to the test because the mode differs from
    // row to row.
    bool startService(TestSyncService::Mode mode);
    // The steps with the open file written "OPEN" and its turntable folder "T/".
    QStringList shortened(const QStringList& steps) const;

    // One host serves all the rows, so whatever a row changes in it must be undone by cleanup() or
    // set again by init().
    ZEVHost::GarmentHost host;
    // Made anew for each row, so its list of requests starts out empty.
    std::unique_ptr<TestSyncService> service;
    QString openFolder;
};

// Runs before each row. It sets up the host with a path and three colorways and makes the service
// without starting it; the folder is only named here, not created.
void UploadJobTest::init()
{
    useTestSyncServiceSettings();
    host.setColorways({QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")});
    // Blue is active and is not among the checked rows 0 and 2, so a final
    // SetActiveColorwayIndex(1) can only be the job putting the host back as it was.
    host.setActiveColorway(1);
    openFolder = QDir::current().absoluteFilePath(QStringLiteral("garments"));
    host.setOpenFilePath(openFolder + QStringLiteral("/coat.zprj"));
    host.install();
    service = std::make_unique<TestSyncService>();
}

void UploadJobTest::cleanup()
{
    // The observer writes into a list local to the finished test, so it has to go before anything
    // else can make the host log a call.
    host.log().setObserver(nullptr);
    // Some tests compare the whole log, so calls left from this row would make the next one fail.
    host.log().clear();
    host.setSkippedWrites({});
    host.uninstall();
    // Destroyed here so that the next row can start a service of its own on the same port.
    service.reset();
    QDir(openFolder).removeRecursively();
}

bool UploadJobTest::startService(TestSyncService::Mode mode)
{
    TestSyncService::Options options;
    options.mode = mode;
    // Matters for Mode::Status alone; the other modes do not use it in these tests.
    options.status = 500;
    return startOnSyncPort(*service, options);
}

QStringList UploadJobTest::shortened(const QStringList& steps) const
{
    // replaceInStrings() changes a list in place, so a copy is taken.
    // "<folder>/Turntable/Red/Red.glb" becomes "T/Red/Red.glb" and "<folder>/coat.zprj" becomes
    // "OPEN", which lets the expected steps be written without this machine's paths.
    QStringList shown = steps;
    shown.replaceInStrings(openFolder + QStringLiteral("/Turntable/"), QStringLiteral("T/"));
    shown.replaceInStrings(host.openFilePath(), QStringLiteral("OPEN"));
    return shown;
}

// Each row is one click: what is set and chosen, where it is cancelled, how the service behaves,
// and then the exact steps, the ending, the box's texts and the number of requests. An empty text
// stands for no box.
void UploadJobTest::clickEndsWithItsOutcome_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QStringList>("colorways");
    QTest::addColumn<bool>("outputs");
    QTest::addColumn<int>("cancelAfterWrite");
    QTest::addColumn<bool>("cancelWait");
    // The mode travels as an int so that the service's enum need not be declared a metatype; the
    // test casts it back.
    QTest::addColumn<int>("serviceMode");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("text");
    // "%1" stands for the turntable folder.
    QTest::addColumn<QString>("informativeText");
    QTest::addColumn<int>("requests");

    const QStringList threeColorways = {"Red", "Blue", "Green"};
    const int normal = int(TestSyncService::Mode::Normal);
    const QString nothingWritten = QStringLiteral("\n\nNothing was written.");

    QTest::addRow("synced after a whole 2xx answer")
        << Settings() << threeColorways << true << 0 << false << normal << sentAfter(redAndGreenWrites())
        << Ending::Synced << QString() << QString() << 1;
    // The writes and the wait are the same as for a success; only the answer differs. The box then
    // has to say where the files are, since they are not removed when the sync fails.
    QTest::addRow("a 500 answer: its status, and where the written files stay")
        << Settings() << threeColorways << true << 0 << false << int(TestSyncService::Mode::Status)
        << sentAfter(redAndGreenWrites()) << Ending::Failed
        << QStringLiteral("The sync service answered 500 Internal Server Error; nothing was synced.")
        << QLatin1String(STATUS_HELP)
            + QStringLiteral("\n\nThe written files stay on disk; the colorway files are in %1.")
        << 1;
    // The empty list of steps is the point: a bad setting is found before the host is asked for
    // its path, so nothing has been saved, removed or written.
    QTest::addRow("a host setting with a port: refused before any host call")
        << Settings {{"ZEV_SYNC_HOST", "localhost:1234"}} << threeColorways << true << 0 << false << normal
        << QStringList() << Ending::Refused
        << QStringLiteral("The setting ZEV_SYNC_HOST is not a host name: \"localhost:1234\". Nothing was sent.")
        << QLatin1String(HOST_SETTING_HELP) + nothingWritten << 0;
    // 0x10 would be 16 to a parser that accepts prefixes; only decimal digits are allowed, so the
    // value is refused.
    QTest::addRow("a timeout in hexadecimal: refused before any host call")
        << Settings {{"ZEV_TRANSFER_TIMEOUT_MS", "0x10"}} << threeColorways << true << 0 << false << normal
        << QStringList() << Ending::Refused
        << QStringLiteral("The setting ZEV_TRANSFER_TIMEOUT_MS is not a number of milliseconds from 1 to "
                          "2147483647: \"0x10\". Nothing was sent.")
        << QLatin1String(MILLISECONDS_HELP) + nothingWritten << 0;
    // The path is still asked for once, because the old turntable folder is found through it.
    // There is no save and no progress at all.
    QTest::addRow("no output chosen: only the old folder goes")
        << Settings() << threeColorways << false << 0 << false << normal << QStringList {"GetOpenFilePath()"}
        << Ending::NothingToDo << QString() << QString() << 0;
    QTest::addRow("cancelled after the save: no render, nothing sent")
        << Settings() << threeColorways << true << 1 << false << normal << redAndGreenWrites(1) << Ending::Cancelled
        << QString() << QString() << 0;
    // Write 3 is Red's image, after the save and Red's GLB. The expected steps still put the
    // active colorway back and end the writes.
    QTest::addRow("cancelled after Red's image: Green never written, nothing sent")
        << Settings() << threeColorways << true << 3 << false << normal << redAndGreenWrites(3) << Ending::Cancelled
        << QString() << QString() << 0;
    // endWait() is still expected after the cancel, so the wait is closed on this way out as well.
    QTest::addRow("wait cancelled before sending: nothing sent, no box")
        << Settings() << threeColorways << true << 0 << true << normal << sentAfter(redAndGreenWrites())
        << Ending::Cancelled << QString() << QString() << 0;

    // The host tells fewer colorways than the rows shown: the plan made before the save is
    // corrected by the same rule, and the row it no longer has is not written.
    QStringList fewerSteps = redAndGreenWrites();
    // Built from the full list. Rows 0 and 2 are checked, but the host now has indices 0 and 1
    // only, so one colorway with two outputs is left: 4 writes to come become 2, while
    // beginWrites(5) stays, since it was planned from the three rows shown.
    fewerSteps.replaceInStrings(QStringLiteral("planMoreWrites(4)"), QStringLiteral("planMoreWrites(2)"));
    fewerSteps.replaceInStrings(QStringLiteral("of 2)"), QStringLiteral("of 1)"));
    // The replacement above has turned Green's first step into "2 of 1", which is why that odd
    // text is looked up. All from there up to the call that puts the colorway back is cut out,
    // Green's wrote() lines included.
    fewerSteps.erase(fewerSteps.begin() + fewerSteps.indexOf("aboutToWriteGlb(Green, 2 of 1)"),
                     fewerSteps.begin() + fewerSteps.indexOf("SetActiveColorwayIndex(1)"));
    QTest::addRow("the host tells fewer colorways than shown")
        << Settings() << QStringList {"Red", "Blue"} << true << 0 << false << normal << sentAfter(fewerSteps)
        << Ending::Synced << QString() << QString() << 1;
}

// Runs one click with the host's calls and the job's steps recorded in one list, then checks that
// list, the outcome, the requests and the fate of an earlier upload's folder.
void UploadJobTest::clickEndsWithItsOutcome()
{
    // The alias is needed here: the comma in the pair's template arguments would split the macro's
    // arguments.
    QFETCH(Settings, settings);
    QFETCH(QStringList, colorways);
    QFETCH(bool, outputs);
    QFETCH(int, cancelAfterWrite);
    QFETCH(bool, cancelWait);
    QFETCH(int, serviceMode);
    QFETCH(QStringList, steps);
    QFETCH(Ending, ending);
    QFETCH(QString, text);
    QFETCH(QString, informativeText);
    QFETCH(int, requests);

    // Started for the refused and cancelled rows too, so that 0 requests means nothing was sent
    // and not that nobody was listening.
    QVERIFY(startService(TestSyncService::Mode(serviceMode)));
    // Comes after the common settings of init(), so a row's value replaces the one laid down
    // there.
    for (const auto& [name, value] : settings)
        qputenv(name.constData(), value);
    host.setColorways(colorways);
    // An earlier upload's folder, which the click removes once the settings have passed.
    const QString oldImage = openFolder + QStringLiteral("/Turntable/Old/Old.png");
    QVERIFY(QDir().mkpath(QFileInfo(oldImage).path()));
    QFile old(oldImage);
    // write() returns the number of bytes taken, so this also catches a short write.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();

    ZEVAPI::UploadChoices choices;
    choices.render.checkedRows = {0, 2};
    choices.render.exportGlb = outputs;
    choices.render.renderTurntable = outputs;
    // There are more rows than are shown: 8 exist and 3 are visible. The plan counts the checked
    // rows among the visible ones, so 0 and 2 give 2 colorways, 4 outputs and, with the save, 5
    // writes.
    choices.colorwayRows = 8;
    choices.shownColorwayRows = 3;
    QStringList recorded;
    // Appends to the list that the progress below writes to as well, which is what makes the order
    // between host calls and steps testable.
    host.log().setObserver([&recorded](const QString& call) { recorded << call; });
    RecordingProgress progress(recorded, cancelAfterWrite, cancelWait);

    const UploadOutcome outcome = ZEVAPI::UploadJob(choices, progress).run();

    QCOMPARE(shortened(recorded), steps);
    QCOMPARE(outcome.ending, ending);
    QCOMPARE(outcome.box.text, text);
    // replace() leaves a text without the marker as it is, where arg() would warn about a missing
    // one.
    QCOMPARE(outcome.box.informativeText, informativeText.replace(QStringLiteral("%1"), openFolder + "/Turntable/"));
    // A box is shown exactly when there is a text for it, so a success, a cancel and a click with
    // nothing to do stay silent.
    QCOMPARE(outcome.showsBox(), !text.isEmpty());
    QCOMPARE(service->requests().size(), requests);
    // Pins down when the old folder is removed: after the settings have passed and before the
    // writes. It survives a refusal but is gone even when the click is cancelled or has nothing to
    // do.
    QCOMPARE(QFileInfo::exists(oldImage), ending == Ending::Refused);
}

void UploadJobTest::requestAloneChecksItsSettings_data()
{
    QTest::addColumn<bool>("viaSendFileTo");
    // A null array leaves the variable as init() set things up; any other value is put into the
    // environment.
    QTest::addColumn<QByteArray>("deadline");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("requests");

    const QStringList waited = {"beginWait(localhost)", "endWait()"};
    // The two ways to send without a click must behave alike, so both run through the same two
    // cases, four rows in all.
    for (const bool viaSendFileTo : {true, false}) {
        const char* alone = viaSendFileTo ? "sendFileTo" : "getRequest";
        QTest::addRow("%s with sound settings: sent once", alone)
            << viaSendFileTo << QByteArray() << Ending::Synced << waited << 1;
        QTest::addRow("%s with a deadline of 0: refused, nothing sent", alone)
            << viaSendFileTo << QByteArray("0") << Ending::Refused << QStringList() << 0;
    }
}

// Sends a request without an UploadJob around it. The settings must be checked on this way too,
// and the progress hears of the wait alone, with no writes.
void UploadJobTest::requestAloneChecksItsSettings()
{
    QFETCH(bool, viaSendFileTo);
    QFETCH(QByteArray, deadline);
    QFETCH(Ending, ending);
    QFETCH(QStringList, steps);
    QFETCH(int, requests);

    QVERIFY(startService(TestSyncService::Mode::Normal));
    // isNull() is asked and not isEmpty(), since null is the rows' mark for "not set".
    if (!deadline.isNull())
        qputenv("ZEV_TRANSFER_DEADLINE_MS", deadline);
    // No observer is set on the host here, so the list holds nothing but what the progress is
    // told.
    QStringList recorded;
    RecordingProgress progress(recorded, 0, false);
    const QString path = host.openFilePath();
    const QByteArray body = "{\"createNewVersion\":false,\"versionName\":\"\"}";

    const UploadOutcome outcome = viaSendFileTo
        ? ZEVAPI::sendFileToSyncService(path, false, QString(), progress)
        : ZEVAPI::postToSyncService(QUrl(QStringLiteral("https://localhost:55862/api/sync/sync-zev")), body, progress);

    QCOMPARE(recorded, steps);
    QCOMPARE(outcome.ending, ending);
    QCOMPARE(service->requests().size(), requests);
    if (ending == Ending::Refused) {
        QCOMPARE(outcome.box.text,
                 QStringLiteral("The setting ZEV_TRANSFER_DEADLINE_MS is not a number of milliseconds from 1 to "
                                "2147483647: \"0\". Nothing was sent."));
        // Outside a click there are no files to tell of.
        QCOMPARE(outcome.box.informativeText, QLatin1String(MILLISECONDS_HELP));
    }
}

void UploadJobTest::openFilePathWithANulIsRefused_data()
{
    QTest::addColumn<bool>("wide");
    // Shows how far the job gets. A NUL in the 8-bit path ends it after the first call; one in the
    // wide path is found only once that form has been asked for.
    QTest::addColumn<QStringList>("hostCalls");
    QTest::newRow("8-bit path") << false << QStringList {"GetOpenFilePath()"};
    QTest::newRow("wide path") << true << QStringList {"GetOpenFilePath()", "GetOpenFilePathW()"};
}

void UploadJobTest::openFilePathWithANulIsRefused()
{
    QFETCH(bool, wide);
    QFETCH(QStringList, hostCalls);
    QVERIFY(startService(TestSyncService::Mode::Normal));
    // Cut at the NUL, the 8-bit path would name the folder "a" beside this turntable folder.
    const QString planted = openFolder + QStringLiteral("/Turntable/Red/Red.png");
    QVERIFY(QDir().mkpath(QFileInfo(planted).path()));
    QFile file(planted);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
    file.close();
    // A QString keeps its own length, so the NUL stays in the middle and the part after it is not
    // lost.
    const QString withNul = openFolder + QStringLiteral("/a") + QChar(0) + QStringLiteral("/coat.zprj");
    // The wide case leaves the sound 8-bit path of init() in place, so only the wide path can
    // cause the refusal.
    if (wide)
        host.setWideOpenFilePath(withNul);
    else
        host.setOpenFilePathBytes(withNul.toUtf8());

    ZEVAPI::UploadChoices choices;
    choices.render.checkedRows = {0};
    choices.render.exportGlb = true;
    choices.colorwayRows = 8;
    choices.shownColorwayRows = 3;
    QStringList steps;
    RecordingProgress progress(steps, 0, false);
    const UploadOutcome outcome = ZEVAPI::UploadJob(choices, progress).run();

    // The whole log is compared, so this also shows that the host was never asked to write the
    // open file.
    QCOMPARE(host.log().calls(), hostCalls);
    QCOMPARE(outcome.ending, Ending::Refused);
    QCOMPARE(outcome.box.text,
             QStringLiteral("The open file's path holds a NUL character, so it names no file. "
                            "Nothing was written or sent."));
    QCOMPARE(outcome.box.state, ZEVAPI::SyncState::NotDone);
    // Refusing must come before the old turntable folder is removed; otherwise this image would be
    // gone.
    QVERIFY(QFileInfo::exists(planted));
    // Nothing new may lie beside the turntable folder, neither the garment nor a file named "a"
    // from a path cut short.
    QCOMPARE(QDir(openFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"Turntable"});
    QCOMPARE(service->requests().size(), 0);
}

// Each row keeps some outputs from being made and expects them to be named, while the request
// still goes out. The expected host calls show whether an output was tried and lost or was not
// tried at all.
void UploadJobTest::missingOutputsAreTold_data()
{
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<QStringList>("colorways");
    QTest::addColumn<QVector<int>>("checkedRows");
    QTest::addColumn<bool>("glbOnly");
    QTest::addColumn<int>("serviceMode");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("text");
    // "%1" stands for the turntable folder.
    QTest::addColumn<QString>("informativeText");

    const QStringList redBlueGreen = {"Red", "Blue", "Green"};
    const int normal = int(TestSyncService::Mode::Normal);
    const QString told = QStringLiteral("Some files that UPLOAD was to make are missing (%1 of %2); the sync service "
                                        "was told to take the garment all the same.");
    // The two-argument arg() fills both places in one pass. The rows pass "%1" for the folder,
    // which stays in the text as a marker until the test puts the real path in.
    const QString missing = QStringLiteral("Missing below the turntable folder:\n%1\n\nThe turntable folder is %2. "
                                           "Check that it can be written and that its disk has free space, give a "
                                           "colorway whose name is too long for the file system a shorter one, then "
                                           "press UPLOAD again.");
    // Taken from the steps of an undisturbed click, because a skipped write goes unseen: the host
    // is called as usual and only the file is missing.
    const QStringList redAndGreenCalls = hostCallsOf(sentAfter(redAndGreenWrites()));

    QTest::addRow("the host skips a write")
        << Plant::SkippedWrites << redBlueGreen << QVector<int> {0, 2} << false << normal << redAndGreenCalls
        << Ending::Synced << told.arg(1).arg(4) << missing.arg("Red/Red.glb", "%1");
    QStringList glbCalls;
    // With GLB files alone the image calls fall away; two outputs are then due, and the missing
    // one is Green's.
    for (const QString& call : redAndGreenCalls) {
        if (!call.startsWith("WriteTurntableImage"))
            glbCalls << call;
    }
    QTest::addRow("the host skips a write, one output a colorway")
        << Plant::SkippedWrites << redBlueGreen << QVector<int> {0, 2} << true << normal << glbCalls << Ending::Synced
        << told.arg(1).arg(2) << missing.arg("Green/Green.glb", "%1");
    // When the exchange fails as well, the error keeps its own title and text, and the missing
    // files are added below the sentence on the written ones, without the notice's advice.
    QTest::addRow("the host skips a write, the exchange fails")
        << Plant::SkippedWrites << redBlueGreen << QVector<int> {0, 2} << false << int(TestSyncService::Mode::Status)
        << redAndGreenCalls << Ending::Failed
        << QStringLiteral("The sync service answered 500 Internal Server Error; nothing was synced.")
        << QLatin1String(STATUS_HELP)
            + QStringLiteral("\n\nThe written files stay on disk; the colorway files are in %1.\nSome files that "
                             "UPLOAD was to make are missing (1 of 4):\nRed/Red.glb");

    // Six colorways, all of whose outputs the guards skip: ten listed, the others counted.
    const QStringList six = {"C0", "C1", "C2", "C3", "C4", "C5"};
    QStringList sixMissing;
    for (const QString& name : six)
        sixMissing << name + "/" + name + ".glb" << name + "/" + name + ".png";
    // No colorway is made active for a write and no output is attempted, yet the garment is saved
    // and index 1 is set again at the end.
    const QStringList nothingRendered = {"GetOpenFilePath()",  "GetOpenFilePathW()",        "WriteOpenFile(OPEN, 0)",
                                         "GetOpenFilePath()",  "GetActiveColorwayIndex()",  "GetColorwayNames()",
                                         "GetColorwayTotal()", "SetActiveColorwayIndex(1)", "GetOpenFilePath()"};
    // Six colorways with two outputs each are 12 missing files. The first 10 are listed, so the
    // last line counts the remaining 2.
    QTest::addRow("a regular file named Turntable")
        << Plant::TurntableIsAFile << six << QVector<int> {0, 1, 2, 3, 4, 5} << false << normal << nothingRendered
        << Ending::Synced << told.arg(12).arg(12)
        << missing.arg(sixMissing.mid(0, 10).join('\n') + QStringLiteral("\nand 2 more"), "%1");

    // The colorway behind the blocked folder is skipped whole. Its row is 1, the same as the
    // active colorway of init(), so the single SetActiveColorwayIndex(1) here is the putting back
    // and not a render of ".H".
    const QStringList redOnlyCalls = {"GetOpenFilePath()",         "GetOpenFilePathW()",
                                      "WriteOpenFile(OPEN, 0)",    "GetOpenFilePath()",
                                      "GetActiveColorwayIndex()",  "GetColorwayNames()",
                                      "GetColorwayTotal()",        "SetActiveColorwayIndex(0)",
                                      "WriteGLB(T/Red/Red.glb)",   "WriteTurntableImage(T/Red/Red.png, 0)",
                                      "SetActiveColorwayIndex(1)", "GetOpenFilePath()"};
    const QStringList redAndHidden = {"Red", ".H", "Green"};
    QTest::addRow("a colorway folder replaced by a file")
        << Plant::ColorwayFolderIsAFile << redAndHidden << QVector<int> {0, 1} << false << normal << redOnlyCalls
        << Ending::Synced << told.arg(2).arg(4) << missing.arg(".H/.H.glb\n.H/.H.png", "%1");
    // Both files can be reached through the link, yet they count as missing and nothing is written
    // through it: a linked folder is treated like one that is blocked by a file.
    QTest::addRow("a colorway folder replaced by a link to both outputs")
        << Plant::ColorwayFolderIsALink << redAndHidden << QVector<int> {0, 1} << false << normal << redOnlyCalls
        << Ending::Synced << told.arg(2).arg(4) << missing.arg(".H/.H.glb\n.H/.H.png", "%1");
}

void UploadJobTest::missingOutputsAreTold()
{
    QFETCH(Plant, plant);
    QFETCH(QStringList, colorways);
    QFETCH(QVector<int>, checkedRows);
    QFETCH(bool, glbOnly);
    QFETCH(int, serviceMode);
    QFETCH(QStringList, hostCalls);
    QFETCH(Ending, ending);
    QFETCH(QString, text);
    QFETCH(QString, informativeText);

    QVERIFY(startService(TestSyncService::Mode(serviceMode)));
    host.setColorways(colorways);
    const QString turntable = openFolder + QStringLiteral("/Turntable/");
    // The count of 7 is the length of "planted". The file is closed when the lambda returns, so
    // its content is on disk before the job runs.
    const auto writeFile = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("planted") == 7;
    };
    // Outlives the job's run, so the link planted in one of the cases does not dangle while the
    // job looks at it.
    QTemporaryDir elsewhere;
    switch (plant) {
    case Plant::SkippedWrites:
        host.setSkippedWrites({glbOnly ? "Green.glb" : "Red.glb"});
        break;
    case Plant::TurntableIsAFile:
        // init() only names the folder, so it has to be created before something can be planted in
        // it.
        QVERIFY(QDir().mkpath(openFolder));
        QVERIFY(writeFile(openFolder + QStringLiteral("/Turntable")));
        break;
    case Plant::ColorwayFolderIsAFile:
        QVERIFY(QDir().mkpath(turntable));
        QVERIFY(writeFile(turntable + QStringLiteral(".H")));
        break;
    case Plant::ColorwayFolderIsALink:
        QVERIFY(QDir().mkpath(turntable));
        QVERIFY(writeFile(elsewhere.filePath(QStringLiteral(".H.glb"))));
        QVERIFY(writeFile(elsewhere.filePath(QStringLiteral(".H.png"))));
        // The first argument is the target and the second the link to be made, so ".H" points out
        // of the turntable folder.
        QVERIFY(QFile::link(elsewhere.path(), turntable + QStringLiteral(".H")));
        break;
    }

    ZEVAPI::UploadChoices choices;
    choices.render.checkedRows = checkedRows;
    choices.render.exportGlb = true;
    choices.render.renderTurntable = !glbOnly;
    choices.colorwayRows = 8;
    // All colorways count as shown here, so the totals in the texts follow from the checked rows
    // and the chosen outputs alone.
    choices.shownColorwayRows = colorways.size();
    QStringList steps;
    RecordingProgress progress(steps, 0, false);
    const UploadOutcome outcome = ZEVAPI::UploadJob(choices, progress).run();

    // The host's own log is enough here; the progress steps are recorded but not compared, as
    // clickEndsWithItsOutcome() covers them.
    QCOMPARE(shortened(host.log().calls()), hostCalls);
    // Holds for all rows: missing outputs neither stop the request nor repeat it.
    QCOMPARE(service->requests().size(), 1);
    QCOMPARE(outcome.ending, ending);
    QCOMPARE(outcome.box.title, ending == Ending::Synced ? QStringLiteral("Tandro SYNC") : "Connection error ");
    QCOMPARE(outcome.box.informativeText, informativeText.replace(QStringLiteral("%1"), turntable));
    QCOMPARE(outcome.box.text, text);
    // Missing files do not change the state. It follows the exchange alone: done after a success,
    // not done after the 500.
    QCOMPARE(outcome.box.state, ending == Ending::Synced ? ZEVAPI::SyncState::Done : ZEVAPI::SyncState::NotDone);
}

// The service reads the start of a request far larger than the socket's buffers, then closes.
void UploadJobTest::closeDuringTheRequestSyncedNothing()
{
    TestSyncService::Options options;
    // The service hangs up after the first 1024 bytes, long before the request is complete.
    options.closeAfterBytes = 1024;
    QVERIFY(startOnSyncPort(*service, options));
    QStringList steps;
    RecordingProgress progress(steps, 0, false);
    // 64 MiB, or 67108864 bytes, so that sending is still under way when the connection closes.
    // The content is of no matter, since the service never gets the whole of it.
    const QByteArray body(64 * 1024 * 1024, 'x');

    const UploadOutcome outcome
        = ZEVAPI::postToSyncService(QUrl(QStringLiteral("https://localhost:55862/api/sync/sync-zev")), body, progress);

    QCOMPARE(outcome.ending, Ending::Failed);
    QCOMPARE(outcome.box.title, QStringLiteral("Connection error "));
    // A request that was cut short cannot have been acted on, so the text says firmly that nothing
    // was synced, unlike the text for a connection closed after the whole request.
    QCOMPARE(outcome.box.text,
             QStringLiteral("The sync service closed the connection before the whole request was "
                            "sent; nothing was synced."));
    // Sent outside a click, so there is no sentence about files on disk.
    QCOMPARE(outcome.box.informativeText,
             QStringLiteral("The sync service broke the connection off before it had the whole request; it may have "
                            "stopped or failed. Check that it is running, then press UPLOAD again."));
    // Follows from the same reasoning: the state is not done, and not unknown.
    QCOMPARE(outcome.box.state, ZEVAPI::SyncState::NotDone);
}

ZEV_TEST_MAIN(UploadJobTest)
#include "tst_uploadjob.moc"
