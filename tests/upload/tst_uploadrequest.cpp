// UPLOAD end to end against the test sync service on the product's port: the host's
// steps, the exact request on the wire, the NEW VERSION field, and one "Connection error "
// box for each way the exchange can fail.

#include "core/BoundaryConstants.h"
#include "core/RuntimeSettings.h"
#include "host/APICommand.h"
#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/TestSyncService.h"
#include "host/driver/Typing.h"
#include "tests/support/HangGuard.h"
#include "tests/support/SyncServiceSettings.h"
#include "tests/support/TestMain.h"
#include "tests/upload/SyncWindowScene.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>

using ZEVHost::MessageBoxRecorder;
using ZEVHost::TestSyncService;

namespace {

// A folder name whose bytes are not UTF-8.
const QByteArray NOT_UTF8_FOLDER("garm\xff\xfe"
                                 "ents");

// The query value for a path under the working directory, whose own part is made of
// unreserved characters and "/" only; tail is the encoding of the rest.
QString encodedUnderWorkingDirectory(const QString& tail)
{
    // For a working directory /tmp/run and the tail %2Fgarments%2Fcoat.zprj the result is
    // %2Ftmp%2Frun%2Fgarments%2Fcoat.zprj. Only the slashes of the prefix are encoded here, so any
    // other character that needs encoding gives an empty string, which the caller reports as an
    // unusable working directory.
    QString prefix = QDir::currentPath();
    if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9._~/-]+$")).match(prefix).hasMatch())
        return QString();
    return prefix.replace(QLatin1Char('/'), QStringLiteral("%2F")) + tail;
}

// A path of raw bytes, which need not be UTF-8.
std::filesystem::path rawPath(const QByteArray& bytes)
{
    // On a POSIX system a path built from a std::string keeps its bytes as they are. Going through
    // QString would decode them, and bytes that are not UTF-8 would come back as a different name.
    return std::filesystem::path(bytes.toStdString());
}

// A stream that could not be opened ignores the write and stays in a failed state, so the one
// result covers both steps. The folder must exist already, since a stream does not create it.
bool writeRawFile(const QByteArray& path, const QByteArray& content)
{
    std::ofstream file(rawPath(path), std::ios::binary);
    file.write(content.constData(), content.size());
    return bool(file);
}

// Settings set for a test, by name.
using Settings = QList<QPair<QByteArray, QByteArray>>;

// What ZEV_CA_FILE names: the test CA (the usual setting), or a path that is no file to
// read certificates from.
enum class CaFile { Test, Oversized, Fifo, Missing, Folder, MissingNotUtf8 };

// Where the host's open file lies: in "garments" under the working directory, in a folder
// whose name is not UTF-8, or nowhere (the host gives an empty path).
enum class OpenFile { InGarments, NotUtf8Folder, None };

// Test, Oversized, Fifo and Missing share the plain name; they differ in what placeCaFile() puts
// there. For Test the name is made up but not used, as the setting then keeps its usual value.
QByteArray caFileName(CaFile kind)
{
    switch (kind) {
    case CaFile::Folder:
        return "ca-folder";
    case CaFile::MissingNotUtf8:
        // The full stop ends the last escape. In NOT_UTF8_FOLDER the literal is split for the same
        // purpose, because the e that follows there would be read as one more hexadecimal digit.
        return "missing-\xff\xfe.pem";
    default:
        return "ca.pem";
    }
}

// Puts at path what the kind names (nothing for the test CA, which has its own file).
bool placeCaFile(CaFile kind, const QByteArray& path)
{
    // The two missing kinds fall to the default with Test: nothing is placed and that counts as
    // success. True means that the path is now in the state the kind asks for.
    switch (kind) {
    case CaFile::Oversized:
        return writeOversizedCaFile(QFile::decodeName(path));
    case CaFile::Fifo:
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // nobody does here. An upload that simply opened the path would hang, which is what the
        // guard in the test is for.
        return ::mkfifo(path.constData(), 0600) == 0;
    case CaFile::Folder:
        return std::filesystem::create_directory(rawPath(path));
    default:
        return true;
    }
}

// Counts the connections that reach the given loopback places, closing each at once: a
// request that went anywhere but the sync service shows here.
class ElsewhereListener
{
public:
    // The places a bad host setting used to reach; port 443 needs the privilege to listen on it.
    bool listen()
    {
        // Both of these ports can be had without privilege, so failing to listen on either one
        // fails the caller. The second is tried only if the first succeeded.
        const bool unprivileged = add(QHostAddress(QStringLiteral("127.0.0.1")), 1234)
            && add(QHostAddress(QStringLiteral("127.0.0.2")), 55862);
        // The result is dropped on purpose: without the privilege the test runs on with the two
        // other places watched.
        add(QHostAddress(QStringLiteral("127.0.0.1")), 443);
        return unprivileged;
    }
    int connections() const { return count; }

private:
    // A server is kept only if it listens; one that fails is destroyed on return. The listener
    // must stay where it is after this, because the handlers connected here hold its address.
    bool add(const QHostAddress& address, quint16 port)
    {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(address, port))
            return false;
        QTcpServer* listening = server.get();
        // The plain pointer stays good after the move below, since the vector then owns the same
        // server object. The connection ends with the server, so the handler cannot run after it.
        QObject::connect(listening, &QTcpServer::newConnection, [this, listening] {
            // One signal may stand for several waiting connections, so they are taken until the
            // server returns null.
            while (QTcpSocket* socket = listening->nextPendingConnection()) {
                ++count;
                // abort() closes at once without waiting for data to be written. The deletion is
                // left to the event loop, as the socket may still have events under way.
                socket->abort();
                socket->deleteLater();
            }
        });
        servers.push_back(std::move(server));
        return true;
    }

    std::vector<std::unique_ptr<QTcpServer>> servers;
    int count = 0;
};

} // namespace

// The data columns of unusableInputChangesNothing() carry these enums in a QVariant. Settings
// needs no declaration of its own, because Qt declares lists and pairs of known types by itself.
Q_DECLARE_METATYPE(CaFile)
Q_DECLARE_METATYPE(OpenFile)

class UploadRequestTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uploadRunsTheHostStepsThenSendsOneRequest();
    void requestCarriesPathAndVersionChoice_data();
    void requestCarriesPathAndVersionChoice();
    void newVersionFieldStartsEmptyEachTimeItIsShown();
    void oldFolderGoesWhateverIsChosen_data();
    void oldFolderGoesWhateverIsChosen();
    void missingHostInterface_data();
    void missingHostInterface();
    void failedExchangeShowsOneBox_data();
    void failedExchangeShowsOneBox();
    void answerBodyIsDropped_data();
    void answerBodyIsDropped();
    void unusableInputChangesNothing_data();
    void unusableInputChangesNothing();
    void millisecondSettingsFollowTheirRule_data();
    void millisecondSettingsFollowTheirRule();
    void millisecondSettingsBetweenBlanksAreUsed_data();
    void millisecondSettingsBetweenBlanksAreUsed();
    void caFileIsOpenedByTheBytesOfItsPath();
    void usableSyncHostIsTrimmed();
    void changedCaFileIsReadAgain();

private:
    bool startService(const TestSyncService::Options& options = TestSyncService::Options());

    // Remade for each data row by init(). The service is not started there: a test calls
    // startService() with the options it needs, or leaves it out to have the connection refused.
    std::unique_ptr<SyncWindowScene> scene;
    std::unique_ptr<TestSyncService> service;
};

void UploadRequestTest::initTestCase()
{
    QVERIFY(!TestSyncService::caFile().isEmpty());
}

void UploadRequestTest::init()
{
    useTestSyncServiceSettings();
    scene = std::make_unique<SyncWindowScene>();
    service = std::make_unique<TestSyncService>();
}

void UploadRequestTest::cleanup()
{
    // The service and the window go first, so that neither is alive while the folders they may
    // have used are removed.
    service.reset();
    scene.reset();
    QDir(QDir::current().absoluteFilePath(QStringLiteral("garments"))).removeRecursively();
    // Removed by its bytes, as a decoded name would not lead to this folder.
    std::filesystem::remove_all(rawPath(QFile::encodeName(QDir::currentPath()) + '/' + NOT_UTF8_FOLDER));
    // The name those bytes decode to is a different folder. It is removed as well, in case an
    // upload wrote there by mistake.
    QDir(QDir::current().absoluteFilePath(QString::fromLocal8Bit(NOT_UTF8_FOLDER))).removeRecursively();
    // Made directly in the working directory by the rows without an open file. If it stayed, the
    // count of entries in unusableInputChangesNothing() would be wrong for later rows.
    QDir(QDir::current().absoluteFilePath(QStringLiteral("Turntable"))).removeRecursively();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

bool UploadRequestTest::startService(const TestSyncService::Options& options)
{
    return startOnSyncPort(*service, options);
}

void UploadRequestTest::uploadRunsTheHostStepsThenSendsOneRequest()
{
    QVERIFY(startService());
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    // Ticking the boxes comes before the clearing, so the list below holds what the click on
    // UPLOAD caused and nothing earlier.
    scene->host.log().clear();
    MessageBoxRecorder boxes;

    scene->upload();

    const QString open = scene->host.openFilePath();
    const QString red = scene->turntable(QStringLiteral("Red/Red"));
    const QString green = scene->turntable(QStringLiteral("Green/Green"));
    // The path is read by each step that uses it; the first read also checks that it can be sent.
    QCOMPARE(scene->host.log().calls(),
             QStringList({QStringLiteral("GetOpenFilePath()"), QStringLiteral("GetOpenFilePathW()"),
                          QStringLiteral("WriteOpenFile(%1, 0)").arg(open), QStringLiteral("GetOpenFilePath()"),
                          QStringLiteral("GetActiveColorwayIndex()"), QStringLiteral("GetColorwayNames()"),
                          QStringLiteral("GetColorwayTotal()"), QStringLiteral("SetActiveColorwayIndex(0)"),
                          QStringLiteral("WriteGLB(%1.glb)").arg(red),
                          QStringLiteral("WriteTurntableImage(%1.png, 0)").arg(red),
                          QStringLiteral("SetActiveColorwayIndex(2)"), QStringLiteral("WriteGLB(%1.glb)").arg(green),
                          QStringLiteral("WriteTurntableImage(%1.png, 2)").arg(green),
                          QStringLiteral("SetActiveColorwayIndex(1)"), QStringLiteral("GetOpenFilePath()")}));
    for (const QString& file : {open, red + QStringLiteral(".glb"), red + QStringLiteral(".png"),
                                green + QStringLiteral(".glb"), green + QStringLiteral(".png")})
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
    // Blue was not ticked, so no folder may appear for it although the host offers it.
    QVERIFY(!QFileInfo::exists(scene->turntable(QStringLiteral("Blue"))));

    const QList<TestSyncService::Request> requests = service->requests();
    // Compared before first() is called, since a failing QCOMPARE returns and first() must not be
    // used on an empty list.
    QCOMPARE(requests.size(), 1);
    const TestSyncService::Request& request = requests.first();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.path, QStringLiteral("/api/sync/sync-zev"));
    // The port is part of the Host header because it is not the default one for HTTPS.
    QCOMPARE(request.header("Host"), QByteArray("localhost:55862"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("Authorization"), QByteArray());
    QCOMPARE(boxes.boxes().size(), 0);
    QVERIFY(scene->window->uploadButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void UploadRequestTest::requestCarriesPathAndVersionChoice_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("checkNewVersion");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("uncheckAfterTyping");
    QTest::addColumn<QString>("encodedTail");
    QTest::addColumn<QString>("body");

    // The rows are written as plain structs so that the fields of a row stand together under its
    // name; the loop below hands them to Qt Test in the order of the columns.
    struct Row
    {
        const char* name;
        QString folder;
        QString file;
        bool checkNewVersion;
        QString typed;
        bool uncheckAfterTyping;
        QString encodedTail;
        QString body;
    };
    const QString coat = QStringLiteral("%2Fgarments%2Fcoat.zprj");
    // One round is 17 characters long, the soft hyphen and the closing blank included, so 50
    // rounds make 850. That is well past the 256 after which the typing changes its way.
    const QString longName = QStringLiteral("Fr\u00fch\u00adling \u00e9t\u00e9 v2 ").repeated(50);
    // In the first row a slash becomes %2F, a blank %20, the plus %2B and the percent sign %25,
    // while a letter such as ä becomes its two UTF-8 bytes, %C3%A4. A plus left as it is could be
    // read as a blank by the receiver. In the body non-ASCII letters stay as they are, and only
    // the quotation mark and the backslash are escaped.
    const Row rows[] = {
        {"blanks, non-ASCII letters, a plus and a percent sign in the path", QStringLiteral("garments/a b/M\u00e4ntel"),
         QStringLiteral("Gr\u00f6\u00dfe+1 100%.zprj"), false, QString(), false,
         QStringLiteral("%2Fgarments%2Fa%20b%2FM%C3%A4ntel%2FGr%C3%B6%C3%9Fe%2B1%20100%25.zprj"),
         QStringLiteral(R"({"createNewVersion":false,"versionName":""})")},
        {"version name with a quotation mark and a backslash", QStringLiteral("garments"), QStringLiteral("coat.zprj"),
         true, QStringLiteral(R"(Spring "24" \ final)"), false, coat,
         QStringLiteral(R"({"createNewVersion":true,"versionName":"Spring \"24\" \\ final"})")},
        {"non-ASCII version name sent as it is", QStringLiteral("garments"), QStringLiteral("coat.zprj"), true,
         QStringLiteral("Fr\u00fchling \u00e9t\u00e9 \u00df"), false, coat,
         QStringLiteral("{\"createNewVersion\":true,\"versionName\":\"Fr\u00fchling \u00e9t\u00e9 \u00df\"}")},
        // Past its first 256 characters a long text is typed in runs; the soft hyphen is a
        // key of its own.
        {"long version name", QStringLiteral("garments"), QStringLiteral("coat.zprj"), true, longName, false, coat,
         QStringLiteral("{\"createNewVersion\":true,\"versionName\":\"%1\"}").arg(longName)},
        {"new version switched off after typing", QStringLiteral("garments"), QStringLiteral("coat.zprj"), true,
         QStringLiteral("v2"), true, coat, QStringLiteral(R"({"createNewVersion":false,"versionName":""})")},
    };
    for (const Row& row : rows)
        QTest::addRow("%s", row.name) << row.folder << row.file << row.checkNewVersion << row.typed
                                      << row.uncheckAfterTyping << row.encodedTail << row.body;
}

void UploadRequestTest::requestCarriesPathAndVersionChoice()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(bool, checkNewVersion);
    QFETCH(QString, typed);
    QFETCH(bool, uncheckAfterTyping);
    QFETCH(QString, encodedTail);
    QFETCH(QString, body);

    // The prefix is worked out at run time, because the path that is sent is absolute and the rows
    // know only its tail.
    const QString expectedQuery = encodedUnderWorkingDirectory(encodedTail);
    QVERIFY2(!expectedQuery.isEmpty(), "the working directory's path needs characters that stay unencoded");
    QVERIFY(startService());
    scene->setOpenFile(folder, file);
    QVERIFY(scene->show());
    SyncWindowScene::click(scene->window->colorwayBoxes[0]);
    SyncWindowScene::click(scene->window->exportGlbBox);
    if (checkNewVersion) {
        SyncWindowScene::click(scene->window->newVersionBox);
        ZEVHost::typeInto(scene->window->versionNameEdit, typed);
        // Checked before the upload so that a fault in the typing is not taken for one in the
        // request.
        QCOMPARE(scene->window->versionNameEdit->text(), typed);
    }
    // A second click on the same box unticks it. The typed name must then not reach the body,
    // which carries an empty versionName.
    if (uncheckAfterTyping)
        SyncWindowScene::click(scene->window->newVersionBox);
    MessageBoxRecorder boxes;

    scene->upload();

    const QList<TestSyncService::Request> requests = service->requests();
    QCOMPARE(requests.size(), 1);
    // The target is compared as it came over the wire, before any decoding, so a different
    // encoding of the same path fails.
    QCOMPARE(requests.first().target, QStringLiteral("/api/sync/sync-zev?f=") + expectedQuery);
    // A comparison of text, not of JSON values: the order of the two keys and the lack of blanks
    // between them are part of what is expected.
    QCOMPARE(requests.first().body, body);
    QVERIFY(QJsonDocument::fromJson(requests.first().body.toUtf8()).isObject());
    QCOMPARE(boxes.boxes().size(), 0);
}

void UploadRequestTest::newVersionFieldStartsEmptyEachTimeItIsShown()
{
    QVERIFY(scene->show());
    QCheckBox* newVersion = scene->window->newVersionBox;
    QLineEdit* name = scene->window->versionNameEdit;
    QVERIFY(name->isHidden());

    SyncWindowScene::click(newVersion);
    QVERIFY(newVersion->isChecked());
    QVERIFY(name->isVisible());
    QCOMPARE(name->text(), QString());
    ZEVHost::typeInto(name, QStringLiteral("Autumn"));
    QCOMPARE(name->text(), QStringLiteral("Autumn"));

    // Unticking only has to hide the field here. The empty text after the third click shows that
    // the earlier name does not come back with it.
    SyncWindowScene::click(newVersion);
    QVERIFY(name->isHidden());

    SyncWindowScene::click(newVersion);
    QVERIFY(name->isVisible());
    QCOMPARE(name->text(), QString());
}

void UploadRequestTest::oldFolderGoesWhateverIsChosen_data()
{
    QTest::addColumn<bool>("checkColorway");
    QTest::addColumn<bool>("exportGlb");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<int>("requestsReceived");

    const QString open = QDir::current().absoluteFilePath(QStringLiteral("garments/coat.zprj"));
    // The path is read even though nothing will be written, and the earlier turntable folder still
    // goes. No box is shown for this.
    QTest::addRow("a colorway but no output: nothing written, nothing sent")
        << true << false << QStringList({QStringLiteral("GetOpenFilePath()")}) << 0;
    // The GLB output is ticked without a colorway, so no GLB is written, yet the open file is
    // saved and the request goes out. The active colorway is set to 1 at the end, although it was
    // never changed.
    QTest::addRow("an output but no colorway: the open file written and the request sent")
        << false << true
        << QStringList({QStringLiteral("GetOpenFilePath()"), QStringLiteral("GetOpenFilePathW()"),
                        QStringLiteral("WriteOpenFile(%1, 0)").arg(open), QStringLiteral("GetOpenFilePath()"),
                        QStringLiteral("GetActiveColorwayIndex()"), QStringLiteral("GetColorwayNames()"),
                        QStringLiteral("GetColorwayTotal()"), QStringLiteral("SetActiveColorwayIndex(1)"),
                        QStringLiteral("GetOpenFilePath()")})
        << 1;
}

void UploadRequestTest::oldFolderGoesWhateverIsChosen()
{
    QFETCH(bool, checkColorway);
    QFETCH(bool, exportGlb);
    QFETCH(QStringList, hostCalls);
    QFETCH(int, requestsReceived);

    QVERIFY(startService());
    const QString oldImage = scene->turntable(QStringLiteral("Old/Old.png"));
    // The leftovers of an earlier upload, for a colorway that the host does not offer now.
    QVERIFY(QDir().mkpath(QFileInfo(oldImage).absolutePath()));
    QFile image(oldImage);
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.close();
    // The old file is made read-only, so the removal must also cope with files that may not be
    // written to.
    QVERIFY(QFile::setPermissions(oldImage, QFileDevice::ReadOwner));
    QVERIFY(scene->show());
    if (checkColorway)
        SyncWindowScene::click(scene->window->colorwayBoxes[0]);
    if (exportGlb)
        SyncWindowScene::click(scene->window->exportGlbBox);
    // Ticked in both rows to show that a new version is not an output: the row with no output
    // still sends nothing.
    SyncWindowScene::click(scene->window->newVersionBox);
    scene->host.log().clear();
    MessageBoxRecorder boxes;

    scene->upload();

    QCOMPARE(scene->host.log().calls(), hostCalls);
    QVERIFY(!QFileInfo::exists(scene->turntable(QStringLiteral("Old"))));
    // An upload that sends leaves an empty turntable folder; one that stops leaves none.
    QCOMPARE(QFileInfo::exists(scene->turntable()), requestsReceived > 0);
    // Hidden entries are listed too, so a leftover dot file would show. For a folder that does not
    // exist the list is empty as well, which lets one check serve both rows.
    QCOMPARE(QDir(scene->turntable()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(QFileInfo::exists(scene->host.openFilePath()), requestsReceived > 0);
    QCOMPARE(service->requests().size(), requestsReceived);
    QCOMPARE(boxes.boxes().size(), 0);
}

void UploadRequestTest::missingHostInterface_data()
{
    QTest::addColumn<bool>("removeUtility");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<int>("requestsReceived");

    // Without this interface the path cannot be asked for, and the click ends with no host call,
    // no request and no box.
    QTest::addRow("no utility interface: nothing happens") << true << QStringList() << 0;
    // The steps that write are left out, and with them the reads of the colorway names and their
    // number. The reads of the path, the restore of the active colorway and the request remain.
    QTest::addRow("no export interface: nothing written, the request sent")
        << false
        << QStringList({QStringLiteral("GetOpenFilePath()"), QStringLiteral("GetOpenFilePath()"),
                        QStringLiteral("GetActiveColorwayIndex()"), QStringLiteral("SetActiveColorwayIndex(1)"),
                        QStringLiteral("GetOpenFilePath()")})
        << 1;
}

void UploadRequestTest::missingHostInterface()
{
    QFETCH(bool, removeUtility);
    QFETCH(QStringList, hostCalls);
    QFETCH(int, requestsReceived);

    QVERIFY(startService());
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    // The interface is taken away only after the window is open and the boxes are ticked, so the
    // click alone has to deal with its absence.
    if (removeUtility)
        ZEVAPI::APICommand::getInstance()->SetUtilityAPI(nullptr);
    else
        ZEVAPI::APICommand::getInstance()->SetExportAPI(nullptr);
    scene->host.log().clear();
    MessageBoxRecorder boxes;

    scene->upload();

    QCOMPARE(scene->host.log().calls(), hostCalls);
    QVERIFY(!QFileInfo::exists(scene->host.openFilePath()));
    QCOMPARE(service->requests().size(), requestsReceived);
    QCOMPARE(boxes.boxes().size(), 0);
}

void UploadRequestTest::failedExchangeShowsOneBox_data()
{
    // Mode and certificate travel as int, which Qt Test can store as it is, and are cast back to
    // their enums in the test.
    QTest::addColumn<bool>("serviceRuns");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("certificate");
    QTest::addColumn<QByteArray>("transferTimeoutMs");
    QTest::addColumn<QByteArray>("deadlineMs");
    QTest::addColumn<int>("requestsReceived");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("syncOutcome");

    using Mode = TestSyncService::Mode;
    using Certificate = TestSyncService::Certificate;
    struct Row
    {
        const char* name;
        bool serviceRuns;
        Mode mode;
        int status;
        Certificate certificate;
        QByteArray transferTimeoutMs;
        QByteArray deadlineMs;
        int requestsReceived;
        QString text;
        // What the service can be known to have done; not synced when not given.
        QString syncOutcome = QStringLiteral("notSynced");
    };
    // The service had the whole request.
    const QString closed
        = QStringLiteral("The sync service closed the connection before answering; the file may have been synced.");
    // The outcome is unknown where the service may have acted before the answer was lost: after
    // 502 and 504, a dropped connection, a stalled answer and a dripping one. The others keep the
    // default, since the request never arrived or the answer was a refusal.
    const QString unknown = QStringLiteral("unknown");
    const QString late = QStringLiteral("The sync service did not answer in time.");
    const Certificate trusted = Certificate::TrustedLocalhost;
    // Where no connection is made or the TLS handshake fails, the expected number of requests is
    // 0, because the request is sent only over a finished connection. Each other row expects
    // exactly 1, which also shows that nothing is sent a second time.
    const Row rows[] = {
        {"connection refused", false, Mode::Normal, 0, trusted, {}, {}, 0, QStringLiteral("Connection refused")},
        {"untrusted certificate",
         true,
         Mode::Normal,
         0,
         Certificate::UntrustedAuthority,
         {},
         {},
         0,
         QStringLiteral("SSL handshake failed")},
        {"certificate for another host name",
         true,
         Mode::Normal,
         0,
         Certificate::WrongHostName,
         {},
         {},
         0,
         QStringLiteral("SSL handshake failed")},
        {"HTTP 500",
         true,
         Mode::Status,
         500,
         trusted,
         {},
         {},
         1,
         QStringLiteral("The sync service answered 500 Internal Server Error; nothing was synced.")},
        // A redirect is not followed (its Location names the same service, which would
        // record a second request), and it is no success either.
        {"301 redirect",
         true,
         Mode::Status,
         301,
         trusted,
         {},
         {},
         1,
         QStringLiteral("The sync service answered 301 Moved Permanently; nothing was synced.")},
        {"307 redirect",
         true,
         Mode::Status,
         307,
         trusted,
         {},
         {},
         1,
         QStringLiteral("The sync service answered 307 Temporary Redirect; nothing was synced.")},
        // A gateway gives these when it lost the service's answer: the service may have acted.
        {"502 from a gateway",
         true,
         Mode::Status,
         502,
         trusted,
         {},
         {},
         1,
         QStringLiteral("The sync service answered 502 Bad Gateway; the file may have been synced."),
         unknown},
        {"504 from a gateway",
         true,
         Mode::Status,
         504,
         trusted,
         {},
         {},
         1,
         QStringLiteral("The sync service answered 504 Gateway Timeout; the file may have been synced."),
         unknown},
        // Sent once: a second POST could make the service act twice for one click.
        {"connection closed before an answer", true, Mode::Drop, 0, trusted, {}, {}, 1, closed, unknown},
        {"service never answers", true, Mode::Stall, 0, trusted, QByteArray("300"), {}, 1, late, unknown},
        // Never silent for the transfer timeout; the drip would end, as a success, after 30 s.
        {"answer dripping past the deadline", true, Mode::Drip, 0, trusted, {}, QByteArray("1000"), 1, late, unknown},
    };
    for (const Row& row : rows)
        QTest::addRow("%s", row.name) << row.serviceRuns << int(row.mode) << row.status << int(row.certificate)
                                      << row.transferTimeoutMs << row.deadlineMs << row.requestsReceived << row.text
                                      << row.syncOutcome;
}

void UploadRequestTest::failedExchangeShowsOneBox()
{
    QFETCH(bool, serviceRuns);
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(int, certificate);
    QFETCH(QByteArray, transferTimeoutMs);
    QFETCH(QByteArray, deadlineMs);
    QFETCH(int, requestsReceived);
    QFETCH(QString, text);
    QFETCH(QString, syncOutcome);

    if (serviceRuns) {
        TestSyncService::Options options;
        options.mode = TestSyncService::Mode(mode);
        options.status = status;
        options.certificate = TestSyncService::Certificate(certificate);
        // 300 bytes at 100 ms apart take 30000 ms. The row with the dripping answer sets the
        // deadline to 1000 ms, so it is cut off after about ten bytes, although the line is never
        // quiet for longer than 100 ms.
        options.dripBytes = 300;
        options.dripIntervalMs = 100;
        QVERIFY(startService(options));
    }
    // An empty value means that the row leaves the setting as init() prepared it. Setting the
    // variable to an empty string would be a different case.
    if (!transferTimeoutMs.isEmpty())
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", transferTimeoutMs);
    if (!deadlineMs.isEmpty())
        qputenv("ZEV_TRANSFER_DEADLINE_MS", deadlineMs);
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    scene->upload();

    // This also works when the service was never started; it then has no requests recorded.
    QCOMPARE(service->requests().size(), requestsReceived);
    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Connection error "));
    QCOMPARE(shown.first().text, text);
    QCOMPARE(shown.first().icon, QMessageBox::Information);
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!shown.first().hadParent);
    // The outcome travels with the box as a property, so it can be read without taking the text
    // apart.
    QCOMPARE(shown.first().properties.value(QLatin1String(ZEVAPI::SYNC_OUTCOME_PROPERTY)).toString(), syncOutcome);

    // The exchange comes after the writes, so a failure leaves the garment file and the outputs on
    // disk.
    for (const QString& written :
         {scene->host.openFilePath(), scene->turntable(QStringLiteral("Red/Red.glb")),
          scene->turntable(QStringLiteral("Red/Red.png")), scene->turntable(QStringLiteral("Green/Green.glb")),
          scene->turntable(QStringLiteral("Green/Green.png"))})
        QVERIFY2(QFileInfo(written).size() > 0, qPrintable(written));
    QVERIFY(scene->window->uploadButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void UploadRequestTest::answerBodyIsDropped_data()
{
    QTest::addColumn<qint64>("bodyBytes");
    // The cast is needed: Qt Test compares the type of a value with that of its column, and a
    // plain 0 would be an int.
    QTest::addRow("empty answer") << qint64(0);
    QTest::addRow("8 MiB answer") << qint64(8 * 1024 * 1024);
}

void UploadRequestTest::answerBodyIsDropped()
{
    QFETCH(qint64, bodyBytes);
    TestSyncService::Options options;
    // The body is large enough to arrive in many pieces. Neither its size nor its lack may turn a
    // successful answer into a box.
    options.bodyBytes = bodyBytes;
    QVERIFY(startService(options));
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    scene->upload();

    QCOMPARE(service->requests().size(), 1);
    QCOMPARE(boxes.boxes().size(), 0);
}

// The last four rows fix the order of the checks: host, timeout, deadline, CA file, open file.
// Each combines a fault with the one checked next, or with a later one, and expects the text of
// the earliest. A new check has to take a place in this order.
void UploadRequestTest::unusableInputChangesNothing_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<CaFile>("caFile");
    QTest::addColumn<OpenFile>("openFile");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<QString>("text");

    struct Row
    {
        QByteArray name;
        Settings settings;
        CaFile caFile;
        OpenFile openFile;
        QString text;
    };
    const auto hostText = [](const char* value) {
        return QStringLiteral("The setting ZEV_SYNC_HOST is not a host name: \"%1\". Nothing was sent.")
            .arg(QLatin1String(value));
    };
    // Both markers are filled in one call, so a percent sign with a digit inside the first text
    // could not be mistaken for the second marker.
    const auto millisecondsText = [](const char* name, const char* value) {
        return QStringLiteral("The setting %1 is not a number of milliseconds from 1 to 2147483647: \"%2\". "
                              "Nothing was sent.")
            .arg(QLatin1String(name), QLatin1String(value));
    };
    // %1 stands for the CA file's path.
    const QString unreadableCaText
        = QStringLiteral("The setting ZEV_CA_FILE names no readable regular file: %1. Nothing was sent.");
    const QString oversizedCaText
        = QStringLiteral("The setting ZEV_CA_FILE names a file larger than 16 MiB: %1. Nothing was sent.");
    const QString noOpenFileText = QStringLiteral(
        "No garment file is open in the host, so there is nothing to sync. Nothing was written or sent.");
    const QString notUtf8Text
        = QStringLiteral("The open file's path is not valid UTF-8, so it cannot be sent. Nothing was written or sent.");

    // The box of a setting set to a bad value.
    const auto settingText = [&](const char* name, const char* value) {
        return qstrcmp(name, "ZEV_SYNC_HOST") == 0 ? hostText(value) : millisecondsText(name, value);
    };
    // One setting set to a bad value, the rest sound.
    const auto badSetting = [&](const char* rowName, const char* name, const char* value) {
        // The open file and the CA file are sound in these rows, so the one bad setting is the
        // only reason for a refusal. 2147483648, for example, is one more than the largest 32-bit
        // int.
        return Row {rowName, {{name, value}}, CaFile::Test, OpenFile::InGarments, settingText(name, value)};
    };

    // Inputs that cannot make a sound request. Joined into the URL as they stand, the host
    // values would send it to another port, path or machine, or nowhere.
    const Row rows[] = {
        badSetting("a fragment in the host setting", "ZEV_SYNC_HOST", "localhost#x"),
        badSetting("a path and query in the host setting", "ZEV_SYNC_HOST", "127.0.0.1/x?y"),
        badSetting("user information in the host setting", "ZEV_SYNC_HOST", "localhost@127.0.0.2"),
        badSetting("a port in the host setting", "ZEV_SYNC_HOST", "localhost:1234"),
        badSetting("an IPv6 address without brackets", "ZEV_SYNC_HOST", "::1"),
        badSetting("a blank inside the host setting", "ZEV_SYNC_HOST", "local host"),
        badSetting("a timeout in hexadecimal", "ZEV_TRANSFER_TIMEOUT_MS", "0x10"),
        badSetting("a deadline past the largest int", "ZEV_TRANSFER_DEADLINE_MS", "2147483648"),
        {"a CA file over 16 MiB", {}, CaFile::Oversized, OpenFile::InGarments, oversizedCaText},
        {"a CA file that is a FIFO", {}, CaFile::Fifo, OpenFile::InGarments, unreadableCaText},
        {"a CA file that is missing", {}, CaFile::Missing, OpenFile::InGarments, unreadableCaText},
        {"a CA file that is a folder", {}, CaFile::Folder, OpenFile::InGarments, unreadableCaText},
        {"a missing CA file whose path is not UTF-8",
         {},
         CaFile::MissingNotUtf8,
         OpenFile::InGarments,
         unreadableCaText},
        {"no open file", {}, CaFile::Test, OpenFile::None, noOpenFileText},
        {"an open file's path that is not UTF-8", {}, CaFile::Test, OpenFile::NotUtf8Folder, notUtf8Text},
        // The first refusal that applies is the one shown.
        {"the host setting before the millisecond settings",
         {{"ZEV_SYNC_HOST", "localhost:1234"}, {"ZEV_TRANSFER_TIMEOUT_MS", "abc"}},
         CaFile::Missing,
         OpenFile::None,
         hostText("localhost:1234")},
        {"the timeout before the deadline",
         {{"ZEV_TRANSFER_TIMEOUT_MS", "0"}, {"ZEV_TRANSFER_DEADLINE_MS", "abc"}},
         CaFile::Missing,
         OpenFile::None,
         millisecondsText("ZEV_TRANSFER_TIMEOUT_MS", "0")},
        {"the deadline before the CA file",
         {{"ZEV_TRANSFER_DEADLINE_MS", "abc"}},
         CaFile::Missing,
         OpenFile::None,
         millisecondsText("ZEV_TRANSFER_DEADLINE_MS", "abc")},
        {"the CA file before the open file", {}, CaFile::Missing, OpenFile::None, unreadableCaText},
    };
    // The expected calls follow from the text: a refusal because of the path needs exactly one
    // GetOpenFilePath(), and a refusal because of a setting needs none.
    for (const Row& row : rows) {
        // The open file's path is read only once the settings have passed.
        const bool pathRefused = row.text == noOpenFileText || row.text == notUtf8Text;
        QTest::addRow("%s", row.name.constData())
            << row.settings << row.caFile << row.openFile
            << (pathRefused ? QStringList {"GetOpenFilePath()"} : QStringList()) << row.text;
    }
}

void UploadRequestTest::unusableInputChangesNothing()
{
    QFETCH(Settings, settings);
    QFETCH(CaFile, caFile);
    QFETCH(OpenFile, openFile);
    QFETCH(QStringList, hostCalls);
    QFETCH(QString, text);

    // The service runs although no request is expected: a request sent after all is recorded,
    // instead of failing unseen against a closed port.
    QVERIFY(startService());
    ElsewhereListener elsewhere;
    QVERIFY(elsewhere.listen());
    // Should a request go out after all, a listener that never answers cannot hold the test up.
    qputenv("ZEV_TRANSFER_TIMEOUT_MS", "3000");
    // Set after the 3000 ms above, so that a row with its own timeout replaces that value.
    for (const auto& [name, value] : settings)
        qputenv(name.constData(), value);
    // The folder lies under the system's temporary path and goes with this object, which keeps the
    // CA file out of the working directory whose entries are counted below.
    QTemporaryDir caFolder;
    // Joined as bytes, because one of the names is not UTF-8 and would not survive as a QString.
    const QByteArray caPath = QFile::encodeName(caFolder.path()) + '/' + caFileName(caFile);
    QVERIFY(placeCaFile(caFile, caPath));
    if (caFile != CaFile::Test) {
        // For Test the setting stays as init() left it. Some rows have a missing CA file but
        // expect the text of an earlier refusal; that text has no marker left, and arg() then
        // returns it unchanged.
        qputenv("ZEV_CA_FILE", caPath);
        text = text.arg(QFile::decodeName(caPath));
    }

    // The garment's folder with an earlier upload's turntable folder in it; without an open
    // file, the turntable folder that an empty path names: the one in the working directory.
    const QByteArray workingDirectory = QFile::encodeName(QDir::currentPath());
    // All rows end up with one folder in the working directory: garments, the one that is not
    // UTF-8, or Turntable itself when there is no open file.
    const QByteArray folder = openFile == OpenFile::None
        ? workingDirectory
        : workingDirectory + '/' + (openFile == OpenFile::NotUtf8Folder ? NOT_UTF8_FOLDER : QByteArray("garments"));
    const QByteArray oldImage = folder + "/Turntable/Old/Old.png";
    std::filesystem::create_directories(rawPath(folder + "/Turntable/Old"));
    QVERIFY(writeRawFile(oldImage, "old"));
    // Passed as bytes so that the host can give a path that is not UTF-8. An empty array stands
    // for no open file.
    scene->host.setOpenFilePathBytes(openFile == OpenFile::None ? QByteArray() : folder + "/coat.zprj");
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    scene->host.log().clear();
    MessageBoxRecorder boxes;

    {
        // The guard covers just the click, as the braces end its life there. Its 20 seconds leave
        // ample room for the 3000 ms timeout, so it steps in only for a real hang, such as a
        // blocking read of the FIFO.
        HangGuard guard("an upload with unusable input", std::chrono::seconds(20));
        scene->upload();
    }

    QCOMPARE(service->requests().size(), 0);
    QCOMPARE(elsewhere.connections(), 0);
    // Nothing on disk changed: the old folder stays, nothing is written, not even beside
    // the garment's folder under the name its path decodes to.
    QVERIFY(std::filesystem::is_regular_file(rawPath(oldImage)));
    QVERIFY(!std::filesystem::exists(rawPath(folder + "/coat.zprj")));
    // The one entry allowed is the folder made above. The test therefore needs a working directory
    // that is otherwise empty, and a file left there by anything else fails it.
    const auto entries = std::filesystem::directory_iterator(std::filesystem::current_path());
    QCOMPARE(std::distance(begin(entries), end(entries)), 1);
    QCOMPARE(scene->host.log().calls(), hostCalls);
    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Connection error "));
    QCOMPARE(shown.first().text, text);
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void UploadRequestTest::millisecondSettingsFollowTheirRule_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    // The value taken, or 0 for one that is refused.
    QTest::addColumn<int>("milliseconds");

    for (const char* name : {"ZEV_TRANSFER_TIMEOUT_MS", "ZEV_TRANSFER_DEADLINE_MS"}) {
        // Each value is one that a looser parser might take: another base, a leading zero, an
        // exponent, a sign, a blank between digits, or bytes that are not ASCII digits. 0 is
        // refused because the range starts at 1, so 0 can also mark a refusal in the last column.
        for (const char* value : {"0x10", "010", "1e3", "abc", "-5", "+5", "0", "2147483648", "2 000", "\xd9\xa2"})
            QTest::addRow("%s %s refused", name, value) << QByteArray(name) << QByteArray(value) << 0;
        // The defaults are two minutes for the transfer timeout and five minutes for the deadline.
        const int fallback = qstrcmp(name, "ZEV_TRANSFER_TIMEOUT_MS") == 0 ? 120000 : 300000;
        QTest::addRow("%s 2000", name) << QByteArray(name) << QByteArray("2000") << 2000;
        QTest::addRow("%s 2000 between blanks", name) << QByteArray(name) << QByteArray(" 2000 ") << 2000;
        QTest::addRow("%s 2147483647", name) << QByteArray(name) << QByteArray("2147483647") << 2147483647;
        // A value of blanks alone counts as not set and is no error.
        QTest::addRow("%s blank: the default", name) << QByteArray(name) << QByteArray(" \t") << fallback;
        QTest::addRow("%s unset: the default", name) << QByteArray(name) << QByteArray() << fallback;
    }
}

void UploadRequestTest::millisecondSettingsFollowTheirRule()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(int, milliseconds);
    using ZEVAPI::RuntimeSettings::SettingProblem;
    const bool timeout = name == "ZEV_TRANSFER_TIMEOUT_MS";
    // A null array means that the variable is not set by this row. The row with blanks is not
    // null, so its value does go into the environment.
    if (!value.isNull())
        qputenv(name.constData(), value);

    const SettingProblem refused
        = timeout ? SettingProblem::TransferTimeoutNotMilliseconds : SettingProblem::TransferDeadlineNotMilliseconds;
    // Both directions are covered by one comparison: a refused value must name its own setting,
    // and an accepted one must report no problem.
    QCOMPARE(ZEVAPI::RuntimeSettings::exchangeSettingProblem(), milliseconds == 0 ? refused : SettingProblem::None);
    if (milliseconds != 0) {
        // Read only for accepted values, as a refused one has no number to compare.
        QCOMPARE(timeout ? ZEVAPI::RuntimeSettings::transferTimeoutMs() : ZEVAPI::RuntimeSettings::transferDeadlineMs(),
                 milliseconds);
    }
}

void UploadRequestTest::millisecondSettingsBetweenBlanksAreUsed_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("ZEV_TRANSFER_TIMEOUT_MS") << QByteArray("ZEV_TRANSFER_TIMEOUT_MS");
    QTest::newRow("ZEV_TRANSFER_DEADLINE_MS") << QByteArray("ZEV_TRANSFER_DEADLINE_MS");
}

// The rule itself is tested above without a window. This runs a whole upload, so that the value
// between blanks also has to work where the exchange uses it.
void UploadRequestTest::millisecondSettingsBetweenBlanksAreUsed()
{
    QFETCH(QByteArray, name);
    QVERIFY(startService());
    qputenv(name.constData(), " 2000 ");
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    scene->upload();

    QCOMPARE(service->requests().size(), 1);
    QCOMPARE(boxes.boxes().size(), 0);
}

void UploadRequestTest::caFileIsOpenedByTheBytesOfItsPath()
{
    QVERIFY(startService());
    // Under a folder whose name is not UTF-8; cleanup() removes it.
    const QByteArray caFolder = QFile::encodeName(QDir::currentPath()) + '/' + NOT_UTF8_FOLDER;
    // create_directory returns false if the folder is there already, so a leftover from another
    // test fails here.
    QVERIFY(std::filesystem::create_directory(rawPath(caFolder)));
    const QByteArray caPath = caFolder + "/ca.pem";
    QFile ca(TestSyncService::caFile());
    QVERIFY(ca.open(QIODevice::ReadOnly));
    // A copy of the real test CA: the handshake can succeed only if the file is found by its exact
    // bytes, since no other setting names a CA.
    QVERIFY(writeRawFile(caPath, ca.readAll()));
    qputenv("ZEV_CA_FILE", caPath);
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    scene->upload();

    QCOMPARE(boxes.boxes().size(), 0);
    QCOMPARE(service->requests().size(), 1);
}

void UploadRequestTest::usableSyncHostIsTrimmed()
{
    QVERIFY(startService());
    // The blanks and the tab are dropped, and the capitals are gone by the time the Host header is
    // sent.
    qputenv("ZEV_SYNC_HOST", " \tLocalHost ");
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    scene->upload();

    const QList<TestSyncService::Request> requests = service->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().path, QStringLiteral("/api/sync/sync-zev"));
    QCOMPARE(requests.first().header("Host"), QByteArray("localhost:55862"));
    QCOMPARE(boxes.boxes().size(), 0);
}

void UploadRequestTest::changedCaFileIsReadAgain()
{
    QVERIFY(startService());
    QTemporaryDir caFolder;
    const QString caFile = caFolder.filePath(QStringLiteral("ca.pem"));
    QFile file(caFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Closed while still empty. An empty file is a readable regular file, so it passes the check
    // of the setting, but it holds no certificate and the service cannot be verified.
    file.close();
    qputenv("ZEV_CA_FILE", QFile::encodeName(caFile));
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    scene->upload();
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().text, QStringLiteral("SSL handshake failed"));

    // QFile::copy does not overwrite, so the empty file has to go first. The path stays the same,
    // which means that only the content tells the second upload apart.
    QVERIFY(QFile::remove(caFile));
    QVERIFY(QFile::copy(TestSyncService::caFile(), caFile));
    scene->upload();
    // The recorder spans both uploads, so the count of 1 is the box of the first and the second
    // added none. The service has one request because the first upload ended in the handshake.
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(service->requests().size(), 1);
}

ZEV_TEST_MAIN(UploadRequestTest)
#include "tst_uploadrequest.moc"
