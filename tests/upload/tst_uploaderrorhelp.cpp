// The "Connection error " box of a failed upload keeps its title, text and single OK
// button, and explains in its informative text the cause, the next step and what became
// of the click's files, for each kind of failure, against the real test sync service.

#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/TestSyncService.h"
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
    NothingListening,
    UnknownHost,
    NoCaFile,
    UntrustedAuthority,
    CertificateForAnotherHost,
    Status500,
    ClosedBeforeAnswer,
    NeverAnswers,
    UnusableHostSetting,
    TimeoutNotMilliseconds,
    UnreadableCaFile,
    OversizedCaFile,
    NoOpenFile,
    PathNotUtf8,
};

} // namespace

// Lets a Fault travel in a QVariant, which addColumn and QFETCH need. The macro specialises a
// template of Qt's, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class UploadErrorHelpTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void boxExplainsTheFailure_data();
    void boxExplainsTheFailure();
};

void UploadErrorHelpTest::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the test functions, so a missing CA file is
    // told once here and not as a wrong box in row after row.
    QVERIFY(!TestSyncService::caFile().isEmpty());
}

// Qt Test runs this after each row, also after one that failed halfway, so no row finds the files
// or windows of the row before it.
void UploadErrorHelpTest::cleanup()
{
    // A row that wrote nothing may leave no such folder. The result is not checked, and removing a
    // folder that does not exist counts as success in Qt anyway.
    QDir(QDir::current().absoluteFilePath(QStringLiteral("garments"))).removeRecursively();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void UploadErrorHelpTest::boxExplainsTheFailure_data()
{
    // The names and types given here must match the QFETCH lines of the test function. A mismatch
    // shows only at run time.
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("help");
    QTest::addColumn<bool>("filesWritten");

    // The name goes through "%s" because addRow takes a printf format: a percent sign in a row's
    // name would otherwise be read as a conversion.
    const auto row = [](const char* name, Fault fault, const QString& text, const QString& help, bool filesWritten) {
        QTest::addRow("%s", name) << fault << text << help << filesWritten;
    };
    const QString handshakeFailed = QStringLiteral("SSL handshake failed");
    // Shared by two rows that reach the same failure from opposite sides: one takes the CA file
    // away from the client, the other gives the service a certificate of another authority.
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
    row("HTTP status from the service", Fault::Status500,
        QStringLiteral("The sync service answered 500 Internal Server Error; nothing was synced."),
        QStringLiteral("The sync service received the request but did not take the file. Its log tells why; press "
                       "UPLOAD again once that is put right."),
        true);
    row("connection closed before an answer", Fault::ClosedBeforeAnswer,
        QStringLiteral("The sync service closed the connection before answering; nothing was synced."),
        QStringLiteral("The sync service broke the connection off before it answered; it may have stopped or "
                       "failed. Check that it is running, then press UPLOAD again."),
        true);
    row("no answer in time", Fault::NeverAnswers, QStringLiteral("The sync service did not answer in time."),
        QStringLiteral("The sync service took the connection but gave no answer in time; it may be busy or stuck. "
                       "Wait a moment or restart it, then press UPLOAD again."),
        true);
    // From here on the last column is false: these clicks are refused before the first write, so
    // the box must end with "Nothing was written." and no colorway file may exist.
    row("host setting that is no host name", Fault::UnusableHostSetting,
        QStringLiteral("The setting ZEV_SYNC_HOST is not a host name: \"localhost#x\". Nothing was sent."),
        QStringLiteral("ZEV_SYNC_HOST must hold a host name alone, such as localhost: no port, path or other part of "
                       "an address. Correct the setting or remove it, then press UPLOAD again."),
        false);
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
    row("no open file", Fault::NoOpenFile,
        QStringLiteral("No garment file is open in the host, so there is nothing to sync. Nothing was written or "
                       "sent."),
        QStringLiteral("Open the garment in the host, or save a new one to a file, then press UPLOAD again."), false);
    row("open file's path not UTF-8", Fault::PathNotUtf8,
        QStringLiteral("The open file's path is not valid UTF-8, so it cannot be sent. Nothing was written or sent."),
        QStringLiteral("The sync service can only be told paths in UTF-8. Save the garment under a folder and file "
                       "name in UTF-8, then press UPLOAD again."),
        false);
}

void UploadErrorHelpTest::boxExplainsTheFailure()
{
    QFETCH(Fault, fault);
    QFETCH(QString, text);
    QFETCH(QString, help);
    QFETCH(bool, filesWritten);

    using Mode = TestSyncService::Mode;
    using Certificate = TestSyncService::Certificate;
    TestSyncService service;
    TestSyncService::Options options;
    // Only three faults need the service itself to misbehave. The others run with the normal mode,
    // so a wrong box there cannot come from the service's answer.
    options.mode = fault == Fault::Status500 ? Mode::Status
        : fault == Fault::ClosedBeforeAnswer ? Mode::Drop
        : fault == Fault::NeverAnswers       ? Mode::Stall
                                             : Mode::Normal;
    options.status = 500;
    // NoCaFile keeps the good localhost certificate: there the handshake fails because the setting
    // is removed further down, not because of what the service presents.
    options.certificate = fault == Fault::UntrustedAuthority ? Certificate::UntrustedAuthority
        : fault == Fault::CertificateForAnotherHost          ? Certificate::WrongHostName
                                                             : Certificate::TrustedLocalhost;
    // NothingListening needs the port left closed, and UnknownHost never gets as far as a
    // connection. The rows whose settings are refused start a working service all the same, so
    // their box cannot be the result of a refused connection.
    if (fault != Fault::NothingListening && fault != Fault::UnknownHost)
        QVERIFY(startOnSyncPort(service, options));

    // Sets the common settings before the switch, so that each case departs from them by one
    // variable. In the other order they could overwrite the fault.
    useTestSyncServiceSettings();
    // Deletes its folder when it goes out of scope. It is declared outside the switch so that the
    // oversized CA file is still on disk when the upload looks at it.
    QTemporaryDir caFolder;
    switch (fault) {
    case Fault::UnknownHost:
        // The top-level domain "invalid" is reserved and never handed out, so the lookup fails on
        // whatever network the test runs.
        qputenv("ZEV_SYNC_HOST", "sync.invalid");
        break;
    case Fault::NoCaFile:
        qunsetenv("ZEV_CA_FILE");
        break;
    case Fault::NeverAnswers:
        // Keeps the row short: the stalled service never answers, so the click lasts until this
        // timeout of 300 ms ends it.
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", "300");
        break;
    case Fault::UnusableHostSetting:
        qputenv("ZEV_SYNC_HOST", "localhost#x");
        break;
    case Fault::TimeoutNotMilliseconds:
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", "2s");
        break;
    case Fault::UnreadableCaFile: {
        // The folder exists but the file is never created, so only the last part of the path is
        // wrong.
        const QString missing = caFolder.filePath(QStringLiteral("ca.pem"));
        qputenv("ZEV_CA_FILE", QFile::encodeName(missing));
        // Matches the colon and the full stop as well, since "CA" alone would also hit the name
        // ZEV_CA_FILE earlier in the text. "…file: CA. Nothing was sent." becomes "…file:
        // <folder>/ca.pem. Nothing was sent."
        text.replace(QStringLiteral(": CA."), QStringLiteral(": %1.").arg(missing));
        break;
    }
    case Fault::OversizedCaFile: {
        const QString oversized = caFolder.filePath(QStringLiteral("big-ca.pem"));
        // QVERIFY returns from the whole test function when the file cannot be written, so the row
        // never goes on with a setting that names nothing.
        QVERIFY(writeOversizedCaFile(oversized));
        qputenv("ZEV_CA_FILE", QFile::encodeName(oversized));
        text.replace(QStringLiteral(": CA."), QStringLiteral(": %1.").arg(oversized));
        break;
    }
    default:
        break;
    }

    SyncWindowScene scene;
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. The path is handed over as bytes
    // because a QString could not carry them unchanged. The second escape ends at the full stop,
    // which is no hexadecimal digit.
    if (fault == Fault::PathNotUtf8)
        scene.host.setOpenFilePathBytes(QFile::encodeName(scene.openFolder) + "/\xff\xfe.zprj");
    if (fault == Fault::NoOpenFile)
        scene.host.setOpenFilePathBytes(QByteArray());
    QVERIFY(scene.show());
    scene.chooseRedAndGreenWithBothOutputs();
    // Has to exist before the click, so that it is there when the box opens, and comes after the
    // scene is set up, so that what it holds belongs to the click.
    MessageBoxRecorder boxes;

    scene.upload();

    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    // Must come before the calls of first(), which may not be made on an empty list. It also rules
    // out a second box for the same failure.
    QCOMPARE(shown.size(), 1);
    // The space at the end belongs to the title and is compared like any other character.
    QCOMPARE(shown.first().title, QStringLiteral("Connection error "));
    QCOMPARE(shown.first().text, text);
    QCOMPARE(shown.first().icon, QMessageBox::Information);
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The last paragraph depends only on whether the click had begun to write. A failure of the
    // connection or the answer comes after the writes, so the user is told where the colorway
    // files are.
    const QString files = filesWritten
        ? QStringLiteral("The written files stay on disk; the colorway files are in %1.").arg(scene.turntable())
        : QStringLiteral("Nothing was written.");
    // The cause and next step come first, then an empty line, then what became of the files; the
    // whole string is compared, so the order and the spacing count too.
    QCOMPARE(shown.first().informativeText, help + QStringLiteral("\n\n") + files);
    // Holds the box's claim against the disk, with Red's image standing for the written files. A
    // file of an earlier row cannot satisfy it, because cleanup() removes the folder between rows.
    QCOMPARE(QFileInfo::exists(scene.turntable(QStringLiteral("Red/Red.png"))), filesWritten);
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included at
// the end, after the class is complete.
ZEV_TEST_MAIN(UploadErrorHelpTest)
#include "tst_uploaderrorhelp.moc"
