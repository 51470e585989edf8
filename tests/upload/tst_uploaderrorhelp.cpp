// The "Connection error " box of a failed upload keeps its title, text and single OK
// button, and explains in its informative text the cause, the next step and what became
// of the click's files, for each kind of failure, against the real test sync service.

#include "core/BoundaryConstants.h"
#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/TestSyncService.h"
#include "tests/support/ServiceWatch.h"
#include "tests/support/SyncServiceSettings.h"
#include "tests/support/TestMain.h"
#include "tests/upload/SyncWindowScene.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using ZEVHost::MessageBoxRecorder;
using ZEVHost::TestSyncService;

namespace {

// What makes the upload fail.
enum class Fault {
    // Neither this fault nor UnknownHost starts a service, so both fail before any TLS handshake.
    NothingListening,
    UnknownHost,
    NoCaFile,
    UntrustedAuthority,
    CertificateForAnotherHost,
    Status500,
    Status502,
    ClosedBeforeAnswer,
    // The service drops the connection exactly as for ClosedBeforeAnswer; only the NEW VERSION
    // box, clicked before the upload, sets the two apart.
    ClosedBeforeAnswerWithNewVersion,
    AnswerCutOff,
    NeverAnswers,
    UnusableHostSetting,
    TimeoutNotMilliseconds,
    UnreadableCaFile,
    OversizedCaFile,
    NoOpenFile,
    PathNotUtf8,
    PathHoldsNul,
};

} // namespace

// QTest stores column values in variants, so the enum must be a known metatype. The macro
// specializes a Qt template and therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(Fault)

class UploadErrorHelpTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void boxExplainsTheFailure_data();
    void boxExplainsTheFailure();
    void syncDoneWithoutAnOutputSaysSo();
};

void UploadErrorHelpTest::initTestCase()
{
    // A failure here keeps Qt Test from running any test function, so a missing test certificate
    // shows once and not as a handshake error in row after row.
    QVERIFY(!TestSyncService::caFile().isEmpty());
}

void UploadErrorHelpTest::cleanup()
{
    // The folder goes before the widget check, because a failing QVERIFY returns at once and would
    // leave the files for the next row.
    QDir(QDir::current().absoluteFilePath(QStringLiteral("garments"))).removeRecursively();
    // The test's locals are gone by now, so a widget still alive here is a window or box that was
    // leaked.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void UploadErrorHelpTest::boxExplainsTheFailure_data()
{
    // Each row streams its values in the order of these columns and with exactly these types; Qt
    // Test stops on a mismatch.
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("help");
    QTest::addColumn<bool>("filesWritten");
    QTest::addColumn<QString>("syncOutcome");

    // For failures after which the file was surely not taken: the outcome is fixed as "notSynced",
    // while filesWritten still varies, since a refusal comes before the writes and a failed
    // connection after them.
    const auto row = [](const char* name, Fault fault, const QString& text, const QString& help, bool filesWritten) {
        QTest::addRow("%s", name) << fault << text << help << filesWritten << QStringLiteral("notSynced");
    };
    // The service had the whole request and no whole answer of its own came.
    const auto unknownRow = [](const char* name, Fault fault, const QString& text, const QString& help) {
        // A request that went out whole implies that the writes were done, so filesWritten is
        // fixed to true here.
        QTest::addRow("%s", name) << fault << text << help << true << QStringLiteral("unknown");
    };
    // The leading space joins this sentence to the help text that each unknown outcome puts before
    // it.
    const QString mayHaveTheFile
        = QStringLiteral(" The sync service may have the file, so check with it or with the PLM whether the garment "
                         "arrived before you press UPLOAD again.");
    // Three rows share this text although two different causes lie behind it; only the informative
    // text tells the user which one it is.
    const QString handshakeFailed = QStringLiteral("SSL handshake failed");
    const QString untrusted
        = QStringLiteral("The sync service's certificate is not signed by an authority this computer trusts. Set "
                         "ZEV_CA_FILE to the PEM file of the authority that signed it, then press UPLOAD again.");
    row("service not running", Fault::NothingListening, QStringLiteral("Connection refused"),
        QStringLiteral("The sync service is not running: nothing answers at localhost on port 55862. Start the sync "
                       "service, then press UPLOAD again."),
        true);
    row("unknown host", Fault::UnknownHost, QStringLiteral("Host sync.invalid not found"),
        QStringLiteral("The host name sync.invalid of the sync service is not known on this computer's network. "
                       "Correct the setting ZEV_SYNC_HOST, or remove it to use localhost, then press UPLOAD again."),
        true);
    row("no CA file for the service's authority", Fault::NoCaFile, handshakeFailed, untrusted, true);
    row("certificate signed by an authority nobody trusts", Fault::UntrustedAuthority, handshakeFailed, untrusted,
        true);
    row("certificate for another host name", Fault::CertificateForAnotherHost, handshakeFailed,
        QStringLiteral("The sync service's certificate is made out for another host name than localhost. Set "
                       "ZEV_SYNC_HOST to the name in the certificate, or give the service a certificate for "
                       "localhost, then press UPLOAD again."),
        true);
    // A 500 is the service's own answer, so the outcome is "notSynced". The 502 below comes from
    // something in between, which cannot know what the service did, so that one is "unknown".
    row("HTTP status from the service", Fault::Status500,
        QStringLiteral("The sync service answered 500 Internal Server Error; nothing was synced."),
        QStringLiteral("The sync service received the request but did not take the file. Its log tells why; press "
                       "UPLOAD again once that is put right."),
        true);
    unknownRow("502 from a gateway", Fault::Status502,
               QStringLiteral("The sync service answered 502 Bad Gateway; the file may have been synced."),
               QStringLiteral("A gateway between this computer and the sync service gave this answer: it lost the "
                              "service's answer or waited for it in vain.")
                   + mayHaveTheFile);
    const QString closedHelp = QStringLiteral("The sync service received the whole request, then broke the "
                                              "connection off without answering; it may have stopped or failed.")
        + mayHaveTheFile;
    const QString closedText
        = QStringLiteral("The sync service closed the connection before answering; the file may have been synced.");
    unknownRow("connection closed before an answer, the whole request sent", Fault::ClosedBeforeAnswer, closedText,
               closedHelp);
    // The warning is appended last, after the advice to check first, because repeating the upload
    // would add another version instead of replacing the file.
    unknownRow("the same with NEW VERSION checked", Fault::ClosedBeforeAnswerWithNewVersion, closedText,
               closedHelp + QStringLiteral(" NEW VERSION is checked: a second press makes a second version."));
    unknownRow("an answer cut off in its body", Fault::AnswerCutOff, QStringLiteral("Connection closed"),
               QStringLiteral("The sync service's answer was cut off before its end: the connection broke while the "
                              "answer came, so whether the service took the file is not known.")
                   + mayHaveTheFile);
    unknownRow("no answer in time", Fault::NeverAnswers, QStringLiteral("The sync service did not answer in time."),
               QStringLiteral("The sync service received the whole request but gave no answer in time; it may be "
                              "busy or stuck.")
                   + mayHaveTheFile);
    // Settings are checked before anything is written, hence filesWritten is false in this row and
    // in the other rows about a bad setting.
    row("host setting that is no host name", Fault::UnusableHostSetting,
        QStringLiteral("The setting ZEV_SYNC_HOST is not a host name: \"localhost#x\". Nothing was sent."),
        QStringLiteral("ZEV_SYNC_HOST must hold a host name alone, such as localhost: no port, path or other part of "
                       "an address. Correct the setting or remove it, then press UPLOAD again."),
        false);
    // The digits in front do not count: "2s" is refused whole and is not taken as 2.
    row("timeout that is no number of milliseconds", Fault::TimeoutNotMilliseconds,
        QStringLiteral("The setting ZEV_TRANSFER_TIMEOUT_MS is not a number of milliseconds from 1 to 2147483647: "
                       "\"2s\". Nothing was sent."),
        QStringLiteral("The setting takes a whole number of milliseconds in decimal digits alone, such as 120000 for "
                       "two minutes. Correct it, or remove it to use its default, then press UPLOAD again."),
        false);
    // CA stands for the CA file's path.
    row("CA file that is missing", Fault::UnreadableCaFile,
        QStringLiteral("The setting ZEV_CA_FILE names no readable regular file: CA. Nothing was sent."),
        QStringLiteral("ZEV_CA_FILE must name a PEM file of CA certificates that this user can read. Correct the "
                       "path, or remove the setting to trust only the system's authorities, then press UPLOAD "
                       "again."),
        false);
    row("CA file over 16 MiB", Fault::OversizedCaFile,
        QStringLiteral("The setting ZEV_CA_FILE names a file larger than 16 MiB: CA. Nothing was sent."),
        QStringLiteral("A file of CA certificates is far smaller, so the setting names the wrong file. Point "
                       "ZEV_CA_FILE at the PEM file of the sync service's authority, then press UPLOAD again."),
        false);
    // With no usable path the upload stops before the save, so the text of the three path rows
    // says "written or sent" where the setting rows say only "sent".
    row("no open file", Fault::NoOpenFile,
        QStringLiteral("No garment file is open in the host, so there is nothing to sync. Nothing was written or "
                       "sent."),
        QStringLiteral("Open the garment in the host, or save a new one to a file, then press UPLOAD again."), false);
    row("open file's path not UTF-8", Fault::PathNotUtf8,
        QStringLiteral("The open file's path is not valid UTF-8, so it cannot be sent. Nothing was written or sent."),
        QStringLiteral("The sync service can only be told paths in UTF-8. Save the garment under a folder and file "
                       "name in UTF-8, then press UPLOAD again."),
        false);
    row("open file's path holding a NUL", Fault::PathHoldsNul,
        QStringLiteral("The open file's path holds a NUL character, so it names no file. Nothing was written or "
                       "sent."),
        QStringLiteral("No file name holds a NUL character, so the host gave a damaged path. Save the garment to a "
                       "file again, or open it anew, then press UPLOAD again."),
        false);
}

// Sets up one fault in a fixed order: the service first, then the environment, then the host's
// path and the window. It then clicks UPLOAD once and compares the single recorded box, and the
// disk, with the row.
void UploadErrorHelpTest::boxExplainsTheFailure()
{
    QFETCH(Fault, fault);
    QFETCH(QString, text);
    QFETCH(QString, help);
    QFETCH(bool, filesWritten);
    QFETCH(QString, syncOutcome);

    using Mode = TestSyncService::Mode;
    using Certificate = TestSyncService::Certificate;
    // Declared before the scene, so it is destroyed after it and outlives the window that talks to
    // it.
    TestSyncService service;
    TestSyncService::Options options;
    // Faults that lie in the environment, the certificate or the open file keep Mode::Normal, so
    // that the service itself gives no second reason to fail.
    options.mode = fault == Fault::Status500 || fault == Fault::Status502                        ? Mode::Status
        : fault == Fault::ClosedBeforeAnswer || fault == Fault::ClosedBeforeAnswerWithNewVersion ? Mode::Drop
        : fault == Fault::NeverAnswers                                                           ? Mode::Stall
                                                                                                 : Mode::Normal;
    // The other faults get 500 too, but it has no bearing on them: just the two status faults
    // choose Mode::Status.
    options.status = fault == Fault::Status502 ? 502 : 500;
    // A 200 whose 1 GiB body the service is stopped in the middle of: a bare close.
    std::unique_ptr<OnceRequested> cutOff;
    if (fault == Fault::AnswerCutOff) {
        options.bodyBytes = qint64(1) << 30;
        // Held by a pointer so that the watch exists for this fault alone and yet lives past this
        // block until the upload is over. The stop is put off by 300 ms after the request so that
        // the answer has begun when the connection breaks.
        cutOff = std::make_unique<OnceRequested>(
            service, [&service] { QTimer::singleShot(300, [&service] { service.stop(); }); });
    }
    // NoCaFile keeps the good certificate: there the handshake must fail because of the client's
    // missing authority, not because of what the service presents.
    options.certificate = fault == Fault::UntrustedAuthority ? Certificate::UntrustedAuthority
        : fault == Fault::CertificateForAnotherHost          ? Certificate::WrongHostName
                                                             : Certificate::TrustedLocalhost;
    // The refused faults also get a running service, so a connection error cannot stand in for the
    // refusal that the row expects.
    if (fault != Fault::NothingListening && fault != Fault::UnknownHost)
        QVERIFY(startOnSyncPort(service, options));

    // The common settings come first; the switch then changes or removes one variable, and its
    // value has to be the last one set.
    useTestSyncServiceSettings();
    // Lives to the end of the function, so a CA file made in it is still there during the upload
    // and is removed afterwards.
    QTemporaryDir caFolder;
    switch (fault) {
    case Fault::UnknownHost:
        // The top-level domain "invalid" is reserved and never resolves, so the lookup fails on
        // any properly set up network.
        qputenv("ZEV_SYNC_HOST", "sync.invalid");
        break;
    case Fault::NoCaFile:
        qunsetenv("ZEV_CA_FILE");
        break;
    case Fault::NeverAnswers:
        // Short, so that the stalled service costs the test 300 ms and not the default timeout.
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", "300");
        break;
    case Fault::UnusableHostSetting:
        // Pasted into a URL, "#x" would become a fragment and the request would go to localhost
        // after all; the row shows that the value is refused instead.
        qputenv("ZEV_SYNC_HOST", "localhost#x");
        break;
    case Fault::TimeoutNotMilliseconds:
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", "2s");
        break;
    case Fault::UnreadableCaFile: {
        const QString missing = caFolder.filePath(QStringLiteral("ca.pem"));
        qputenv("ZEV_CA_FILE", QFile::encodeName(missing));
        // The path is known only at run time, so the row holds a placeholder. Matching ": CA."
        // with its colon and full stop leaves the CA in ZEV_CA_FILE alone: "regular file: CA.
        // Nothing" becomes "regular file: <path>. Nothing".
        text.replace(QStringLiteral(": CA."), QStringLiteral(": %1.").arg(missing));
        break;
    }
    case Fault::OversizedCaFile: {
        const QString oversized = caFolder.filePath(QStringLiteral("big-ca.pem"));
        QVERIFY(writeOversizedCaFile(oversized));
        qputenv("ZEV_CA_FILE", QFile::encodeName(oversized));
        text.replace(QStringLiteral(": CA."), QStringLiteral(": %1.").arg(oversized));
        break;
    }
    default:
        break;
    }

    SyncWindowScene scene;
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. The path is given as bytes because a
    // QString could not carry them unchanged.
    if (fault == Fault::PathNotUtf8)
        scene.host.setOpenFilePathBytes(QFile::encodeName(scene.openFolder) + "/\xff\xfe.zprj");
    if (fault == Fault::NoOpenFile)
        scene.host.setOpenFilePathBytes(QByteArray());
    // The length is spelled out because the constructor would otherwise stop at the NUL and keep
    // "/a". It is 2 bytes for "/a", 1 for the NUL and 10 for "/coat.zprj", 13 in all.
    if (fault == Fault::PathHoldsNul)
        scene.host.setOpenFilePathBytes(QFile::encodeName(scene.openFolder) + QByteArray("/a\0/coat.zprj", 13));
    QVERIFY(scene.show());
    scene.chooseRedAndGreenWithBothOutputs();
    if (fault == Fault::ClosedBeforeAnswerWithNewVersion)
        SyncWindowScene::click(scene.window->newVersionBox);
    // Made right before the click, so the boxes counted below come from the upload and not from
    // opening the window.
    MessageBoxRecorder boxes;

    scene.upload();

    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    // This also guards the calls of first() below: on a mismatch QCOMPARE returns, so they never
    // run on an empty list.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Connection error "));
    // The name by which tools find the box.
    QCOMPARE(shown.first().objectName, QStringLiteral("connectionErrorBox"));
    QCOMPARE(shown.first().text, text);
    QCOMPARE(shown.first().icon, QMessageBox::Information);
    // Wrapped in the flags type because QCOMPARE wants the same type on both sides.
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!shown.first().hadParent);
    // The outcome is also readable by program from a property of the box. A box without it would
    // give an empty string and fail here.
    QCOMPARE(shown.first().properties.value(QLatin1String(ZEVAPI::SYNC_OUTCOME_PROPERTY)).toString(), syncOutcome);
    const QString files = filesWritten
        ? QStringLiteral("The written files stay on disk; the colorway files are in %1.").arg(scene.turntable())
        : QStringLiteral("Nothing was written.");
    // The help comes first, then a blank line, then what became of the files; the files' sentence
    // is built here because it names this run's folder.
    QCOMPARE(shown.first().informativeText, help + QStringLiteral("\n\n") + files);
    // Holds the box to the truth in both directions: Red's image must exist when the box says
    // files were written, and must not exist when it says nothing was.
    QCOMPARE(QFileInfo::exists(scene.turntable(QStringLiteral("Red/Red.png"))), filesWritten);
}

// A sync that succeeds can still end in a box. The export of one output is skipped, the request
// goes out all the same, and a notice instead of the error box names the missing file.
void UploadErrorHelpTest::syncDoneWithoutAnOutputSaysSo()
{
    TestSyncService service;
    QVERIFY(startOnSyncPort(service, TestSyncService::Options()));
    useTestSyncServiceSettings();
    SyncWindowScene scene;
    // The host's export of Green's image fails unseen.
    scene.host.setSkippedWrites({QStringLiteral("Green.png")});
    QVERIFY(scene.show());
    scene.chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    scene.upload();

    // The missing image must not hold the request back, nor cause a second one.
    QCOMPARE(service.requests().size(), 1);
    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Tandro SYNC"));
    QCOMPARE(shown.first().objectName, QStringLiteral("syncNoticeBox"));
    // Four outputs were due, a GLB and an image for each of Red and Green; one image is missing,
    // hence 1 of 4.
    QCOMPARE(shown.first().text,
             QStringLiteral("Some files that UPLOAD was to make are missing (1 of 4); the sync "
                            "service was told to take the garment all the same."));
    QCOMPARE(shown.first().informativeText,
             QStringLiteral("Missing below the turntable folder:\nGreen/Green.png\n\nThe turntable folder is %1. Check "
                            "that it can be written and that its disk has free space, give a colorway whose name is "
                            "too long for the file system a shorter one, then press UPLOAD again.")
                 .arg(scene.turntable()));
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!shown.first().hadParent);
    // The missing output does not lower the outcome: the service took the garment, so the property
    // says "done".
    QCOMPARE(shown.first().properties.value(QLatin1String(ZEVAPI::SYNC_OUTCOME_PROPERTY)).toString(),
             QStringLiteral("done"));
}

// The class is declared in this source file, so its moc output is included after it, at the very
// end.
ZEV_TEST_MAIN(UploadErrorHelpTest)
#include "tst_uploaderrorhelp.moc"
