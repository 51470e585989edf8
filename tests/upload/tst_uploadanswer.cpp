// UPLOAD against answers that no sound sync service sends: an answer head without end,
// a status that is no HTTP status, markup in the reason phrase, interim answers before
// the final one; and waits that end otherwise than by the answer: a modal dialog that the
// host keeps open past the timeouts, and the application quitting.

#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/TestSyncService.h"
#include "tests/support/ServiceWatch.h"
#include "tests/support/SyncServiceSettings.h"
#include "tests/support/TestMain.h"
#include "tests/upload/SyncWindowScene.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>

#include <memory>

using ZEVHost::MessageBoxRecorder;
using ZEVHost::TestSyncService;

namespace {

// Compared whole with the box's text, so a change of wording in the window must be repeated here.
// Keep it ASCII, since the data function decodes it with fromLatin1.
const char UNREADABLE_TEXT[] = "The sync service's answer could not be read; the file may not have been synced.";

// The text formats of a box's text and informative text, as it showed.
struct LabelFormats
{
    // Starts at -1, which is no Qt::TextFormat. Qt::PlainText is 0, so a default of 0 would let
    // the checks pass although the label was not found or no box showed.
    int text = -1;
    int informative = -1;
};

// Looks the labels up by the object names QMessageBox gives them inside Qt, and leaves -1 for one
// that is not there. It needs the live box, so the tests call it from the recorder's inspector.
LabelFormats labelFormatsOf(QMessageBox& box)
{
    LabelFormats formats;
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        formats.text = int(label->textFormat());
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        formats.informative = int(label->textFormat());
    return formats;
}

} // namespace

// Each test fills in the service's options, starts it, shows the window, makes the usual choice
// and calls upload(). The checks follow directly because upload() returns only when the exchange
// is over: they count the requests the service saw and the boxes the recorder caught.
class UploadAnswerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unsoundAnswerShowsOneBox_data();
    void unsoundAnswerShowsOneBox();
    void interimAnswersAreSkipped_data();
    void interimAnswersAreSkipped();
    void finishedExchangeOutlastsAModalDialog_data();
    void finishedExchangeOutlastsAModalDialog();
    void applicationQuittingEndsTheUploadQuietly();
    void settingQuotedAsPlainText();

private:
    bool startService(const TestSyncService::Options& options);

    // Made anew by init() and released by cleanup() for every data row, so no test sees the window
    // or the requests of another.
    std::unique_ptr<SyncWindowScene> scene;
    std::unique_ptr<TestSyncService> service;
};

void UploadAnswerTest::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, instead of each one failing for
    // want of the certificate file.
    QVERIFY(!TestSyncService::caFile().isEmpty());
}

void UploadAnswerTest::init()
{
    // Comes before the test body, so a variable that a test sets with qputenv overrides these
    // settings.
    useTestSyncServiceSettings();
    scene = std::make_unique<SyncWindowScene>();
    service = std::make_unique<TestSyncService>();
}

// Runs after a failed test too. The scene must go before the last check, because its window is
// itself a top-level widget; what the check then finds is a window or dialog left behind.
void UploadAnswerTest::cleanup()
{
    service.reset();
    scene.reset();
    QDir(QDir::current().absoluteFilePath(QStringLiteral("garments"))).removeRecursively();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Returns the result instead of checking it here: a QVERIFY in a helper would leave only the
// helper, and the test would go on without a service. The options must be complete before the
// call.
bool UploadAnswerTest::startService(const TestSyncService::Options& options)
{
    return startOnSyncPort(*service, options);
}

void UploadAnswerTest::unsoundAnswerShowsOneBox_data()
{
    // The mode travels as an int, which needs no metatype registration; the test casts it back.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("statusLine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("help");

    using Mode = TestSyncService::Mode;
    const QString unreadable = QString::fromLatin1(UNREADABLE_TEXT);
    // The service had the whole request: it may have the file.
    const QString checkTheService
        = QStringLiteral("The sync service sent an answer that is not HTTP or too large to read; it may be another "
                         "program or a faulty service. The sync service may have the file, so check with it or with "
                         "the PLM whether the garment arrived before you press UPLOAD again.");
    // Unlike the unreadable answers, these have a status that can be read and says the file was
    // refused, so the advice is to press UPLOAD again and not to check for the garment first.
    const QString notTaken = QStringLiteral("The sync service received the request but did not take the file. Its "
                                            "log tells why; press UPLOAD again once that is put right.");
    QTest::addRow("header lines without end")
        << int(Mode::EndlessHeaders) << QString() << unreadable << checkTheService;
    QTest::addRow("one header line without end")
        << int(Mode::EndlessHeaderLine) << QString() << unreadable << checkTheService;
    QTest::addRow("a status line without end")
        << int(Mode::EndlessStatusLine) << QString() << unreadable << checkTheService;
    // 000 and 600 are well-formed three-digit numbers just outside the classes 1xx to 5xx, so the
    // box must call the answer unreadable and not quote the status.
    QTest::addRow("status 000") << int(Mode::StatusLine) << QStringLiteral("HTTP/1.1 000 OK") << unreadable
                                << checkTheService;
    QTest::addRow("status 600") << int(Mode::StatusLine) << QStringLiteral("HTTP/1.1 600 OK") << unreadable
                                << checkTheService;
    QTest::addRow("no HTTP") << int(Mode::StatusLine) << QStringLiteral("SSH-2.0-OpenSSH") << unreadable
                             << checkTheService;
    // Shown as the characters received, never as markup.
    QTest::addRow("markup in the reason phrase")
        << int(Mode::StatusLine) << QStringLiteral("HTTP/1.1 500 <b>x</b><img src=y>")
        << QStringLiteral("The sync service answered 500 <b>x</b><img src=y>; nothing was synced.") << notTaken;
    // Switching protocols is no interim answer; it ends the exchange as any answer outside 2xx.
    QTest::addRow("101 as the answer") << int(Mode::StatusLine) << QStringLiteral("HTTP/1.1 101 Switching Protocols")
                                       << QStringLiteral(
                                              "The sync service answered 101 Switching Protocols; nothing was synced.")
                                       << notTaken;
}

void UploadAnswerTest::unsoundAnswerShowsOneBox()
{
    QFETCH(int, mode);
    QFETCH(QString, statusLine);
    QFETCH(QString, text);
    QFETCH(QString, help);

    TestSyncService::Options options;
    options.mode = TestSyncService::Mode(mode);
    options.statusLine = statusLine;
    QVERIFY(startService(options));
    // Should the head be read without bound after all, the deadline ends the test before
    // the memory runs out.
    qputenv("ZEV_TRANSFER_DEADLINE_MS", "10000");
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;
    LabelFormats formats;
    boxes.setInspector([&formats](QMessageBox& box) { formats = labelFormatsOf(box); });

    scene->upload();

    // Exactly one request: an unsound answer must not make the upload send the file a second time.
    QCOMPARE(service->requests().size(), 1);
    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Connection error "));
    QCOMPARE(shown.first().text, text);
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // turntable() without an argument ends in a slash, so with the working directory /w the text
    // closes with "/w/garments/Turntable/.".
    QCOMPARE(shown.first().informativeText,
             help
                 + QStringLiteral("\n\nThe written files stay on disk; the colorway files are in %1.")
                       .arg(scene->turntable()));
    // Comparing the text is not enough, since a label returns the same string however it draws it.
    // Under Qt::AutoText the <b> from the reason phrase would be rendered as markup.
    QCOMPARE(formats.text, int(Qt::PlainText));
    QCOMPARE(formats.informative, int(Qt::PlainText));
    QVERIFY(scene->window->uploadButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void UploadAnswerTest::interimAnswersAreSkipped_data()
{
    QTest::addColumn<QList<int>>("interim");
    QTest::addRow("102 Processing") << QList<int>({102});
    QTest::addRow("103 Early Hints") << QList<int>({103});
    QTest::addRow("100, 102 and 103") << QList<int>({100, 102, 103});
}

void UploadAnswerTest::interimAnswersAreSkipped()
{
    QFETCH(QList<int>, interim);
    TestSyncService::Options options;
    options.interimStatuses = interim;
    options.answerDelayMs = 100;
    QVERIFY(startService(options));
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    scene->upload();

    QCOMPARE(service->requests().size(), 1);
    // Had an interim status been taken for the final answer, a box would show, as it does for 101
    // in the unsound answers.
    QCOMPARE(boxes.boxes().size(), 0);
}

void UploadAnswerTest::finishedExchangeOutlastsAModalDialog_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addRow("past the deadline") << QByteArray("ZEV_TRANSFER_DEADLINE_MS");
    QTest::addRow("past the silence timeout") << QByteArray("ZEV_TRANSFER_TIMEOUT_MS");
}

void UploadAnswerTest::finishedExchangeOutlastsAModalDialog()
{
    QFETCH(QByteArray, setting);
    TestSyncService::Options options;
    options.answerDelayMs = 200;
    QVERIFY(startService(options));
    // The test rests on the order 200 < 1000 < 2500 ms: the answer is due well before the timeout,
    // and the dialog closes well after it. Keep that order when changing any of them.
    qputenv(setting.constData(), "1000");
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    // Once the service holds the request, the host opens a modal dialog of its own and keeps
    // it open well past the timeout; the answer comes while it shows.
    bool dialogShown = false;
    const OnceRequested openDialog(*service, [&dialogShown] {
        QDialog hostDialog;
        // Armed before exec(), which blocks until the dialog is accepted.
        QTimer::singleShot(2500, &hostDialog, &QDialog::accept);
        dialogShown = true;
        hostDialog.exec();
    });

    scene->upload();

    // Without this check the test would also pass if the dialog had never opened.
    QVERIFY(dialogShown);
    QCOMPARE(service->requests().size(), 1);
    QCOMPARE(boxes.boxes().size(), 0);
}

void UploadAnswerTest::applicationQuittingEndsTheUploadQuietly()
{
    TestSyncService::Options options;
    // No answer comes in this mode, so the wait has to end through the quit.
    options.mode = TestSyncService::Mode::Stall;
    QVERIFY(startService(options));
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    // The upload runs from the application's own event loop, as in a host, and the
    // application is told to quit while the service holds the request.
    bool uploadReturned = false;
    const OnceRequested quit(*service, [] { QCoreApplication::exit(0); });
    // Queued so that the upload starts inside exec(). Capturing by reference holds because the
    // function does not go on until exec() returns.
    QTimer::singleShot(0, [&] {
        scene->upload();
        uploadReturned = true;
        // Ends exec() even if the upload returned for another reason, so that such a failure shows
        // in the checks below and not as a hang.
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();

    QVERIFY(uploadReturned);
    QCOMPARE(service->requests().size(), 1);
    QCOMPARE(boxes.boxes().size(), 0);
    QVERIFY(scene->window->uploadButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void UploadAnswerTest::settingQuotedAsPlainText()
{
    // No service is started: the setting is refused before anything is sent. Its value is markup,
    // so the box has to quote it literally.
    qputenv("ZEV_SYNC_HOST", "<b>x</b>");
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;
    LabelFormats formats;
    boxes.setInspector([&formats](QMessageBox& box) { formats = labelFormatsOf(box); });

    scene->upload();

    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().text,
             QStringLiteral("The setting ZEV_SYNC_HOST is not a host name: \"<b>x</b>\". Nothing was sent."));
    QCOMPARE(formats.text, int(Qt::PlainText));
    QCOMPARE(formats.informative, int(Qt::PlainText));
}

ZEV_TEST_MAIN(UploadAnswerTest)
#include "tst_uploadanswer.moc"
