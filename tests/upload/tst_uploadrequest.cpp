// UPLOAD end to end against the test sync service on the product's port: the host's
// steps, the exact request on the wire, the NEW VERSION field, and one "Connection error "
// box for each way the exchange can fail.

#include "host/APICommand.h"
#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/TestSyncService.h"
#include "host/driver/Typing.h"
#include "tests/support/TestMain.h"
#include "tests/upload/SyncWindowScene.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QRegularExpression>

#include <memory>

using ZEVHost::MessageBoxRecorder;
using ZEVHost::TestSyncService;

namespace {

constexpr quint16 SYNC_PORT = 55862;

// The query value for a path under the working directory, whose own part is made of
// unreserved characters and "/" only; tail is the encoding of the rest.
QString encodedUnderWorkingDirectory(const QString& tail)
{
    QString prefix = QDir::currentPath();
    if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9._~/-]+$")).match(prefix).hasMatch())
        return QString();
    return prefix.replace(QLatin1Char('/'), QStringLiteral("%2F")) + tail;
}

} // namespace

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

private:
    bool startService(const TestSyncService::Options& options = TestSyncService::Options());

    std::unique_ptr<SyncWindowScene> scene;
    std::unique_ptr<TestSyncService> service;
};

void UploadRequestTest::initTestCase()
{
    const QString ca = TestSyncService::caFile();
    QVERIFY(!ca.isEmpty());
    qputenv("ZEV_CA_FILE", QFile::encodeName(ca));
    qunsetenv("ZEV_SYNC_HOST");
}

void UploadRequestTest::init()
{
    qunsetenv("ZEV_TRANSFER_TIMEOUT_MS");
    scene = std::make_unique<SyncWindowScene>();
    service = std::make_unique<TestSyncService>();
}

void UploadRequestTest::cleanup()
{
    service.reset();
    scene.reset();
    QDir(QDir::current().absoluteFilePath(QStringLiteral("garments"))).removeRecursively();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

bool UploadRequestTest::startService(const TestSyncService::Options& options)
{
    TestSyncService::Options onSyncPort = options;
    onSyncPort.port = SYNC_PORT;
    if (service->start(onSyncPort))
        return true;
    qWarning("%s", qPrintable(service->errorString()));
    return false;
}

void UploadRequestTest::uploadRunsTheHostStepsThenSendsOneRequest()
{
    QVERIFY(startService());
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    scene->host.log().clear();
    MessageBoxRecorder boxes;

    scene->upload();

    const QString open = scene->host.openFilePath();
    const QString red = scene->turntable(QStringLiteral("Red/Red"));
    const QString green = scene->turntable(QStringLiteral("Green/Green"));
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
    QVERIFY(!QFileInfo::exists(scene->turntable(QStringLiteral("Blue"))));

    const QList<TestSyncService::Request> requests = service->requests();
    QCOMPARE(requests.size(), 1);
    const TestSyncService::Request& request = requests.first();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.path, QStringLiteral("/api/sync/sync-zev"));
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
        QCOMPARE(scene->window->versionNameEdit->text(), typed);
    }
    if (uncheckAfterTyping)
        SyncWindowScene::click(scene->window->newVersionBox);
    MessageBoxRecorder boxes;

    scene->upload();

    const QList<TestSyncService::Request> requests = service->requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().target, QStringLiteral("/api/sync/sync-zev?f=") + expectedQuery);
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
    QTest::addRow("a colorway but no output: nothing written, nothing sent")
        << true << false << QStringList({QStringLiteral("GetOpenFilePath()")}) << 0;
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
    QVERIFY(QDir().mkpath(QFileInfo(oldImage).absolutePath()));
    QFile image(oldImage);
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.close();
    QVERIFY(QFile::setPermissions(oldImage, QFileDevice::ReadOwner));
    QVERIFY(scene->show());
    if (checkColorway)
        SyncWindowScene::click(scene->window->colorwayBoxes[0]);
    if (exportGlb)
        SyncWindowScene::click(scene->window->exportGlbBox);
    SyncWindowScene::click(scene->window->newVersionBox);
    scene->host.log().clear();
    MessageBoxRecorder boxes;

    scene->upload();

    QCOMPARE(scene->host.log().calls(), hostCalls);
    QVERIFY(!QFileInfo::exists(scene->turntable(QStringLiteral("Old"))));
    // An upload that sends leaves an empty turntable folder; one that stops leaves none.
    QCOMPARE(QFileInfo::exists(scene->turntable()), requestsReceived > 0);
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

    QTest::addRow("no utility interface: nothing happens") << true << QStringList() << 0;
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
    QTest::addColumn<bool>("serviceRuns");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("certificate");
    QTest::addColumn<QByteArray>("transferTimeoutMs");
    QTest::addColumn<int>("requestsReceived");
    QTest::addColumn<QString>("text");

    using Mode = TestSyncService::Mode;
    using Certificate = TestSyncService::Certificate;
    struct Row
    {
        const char* name;
        bool serviceRuns;
        Mode mode;
        Certificate certificate;
        QByteArray transferTimeoutMs;
        int requestsReceived;
        QString text;
    };
    const QString transferring = QStringLiteral("Error transferring https://localhost:55862/api/sync/sync-zev?f=")
        + QDir::currentPath().replace(QLatin1Char('/'), QStringLiteral("%2F"))
        + QStringLiteral("%2Fgarments%2Fcoat.zprj - server replied: Internal Server Error");
    const Row rows[] = {
        {"connection refused", false, Mode::Normal, Certificate::TrustedLocalhost, QByteArray(), 0,
         QStringLiteral("Connection refused")},
        {"untrusted certificate", true, Mode::Normal, Certificate::UntrustedAuthority, QByteArray(), 0,
         QStringLiteral("SSL handshake failed")},
        {"certificate for another host name", true, Mode::Normal, Certificate::WrongHostName, QByteArray(), 0,
         QStringLiteral("SSL handshake failed")},
        {"HTTP 500", true, Mode::Status, Certificate::TrustedLocalhost, QByteArray(), 1, transferring},
        {"service never answers", true, Mode::Stall, Certificate::TrustedLocalhost, QByteArray("300"), 1,
         QStringLiteral("The sync service did not answer in time.")},
    };
    for (const Row& row : rows)
        QTest::addRow("%s", row.name) << row.serviceRuns << int(row.mode) << int(row.certificate)
                                      << row.transferTimeoutMs << row.requestsReceived << row.text;
}

void UploadRequestTest::failedExchangeShowsOneBox()
{
    QFETCH(bool, serviceRuns);
    QFETCH(int, mode);
    QFETCH(int, certificate);
    QFETCH(QByteArray, transferTimeoutMs);
    QFETCH(int, requestsReceived);
    QFETCH(QString, text);

    if (serviceRuns) {
        TestSyncService::Options options;
        options.mode = TestSyncService::Mode(mode);
        options.certificate = TestSyncService::Certificate(certificate);
        QVERIFY(startService(options));
    }
    if (!transferTimeoutMs.isEmpty())
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", transferTimeoutMs);
    QVERIFY(scene->show());
    scene->chooseRedAndGreenWithBothOutputs();
    MessageBoxRecorder boxes;

    scene->upload();

    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Connection error "));
    QCOMPARE(shown.first().text, text);
    QCOMPARE(shown.first().icon, QMessageBox::Information);
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!shown.first().hadParent);
    QCOMPARE(service->requests().size(), requestsReceived);

    for (const QString& written :
         {scene->host.openFilePath(), scene->turntable(QStringLiteral("Red/Red.glb")),
          scene->turntable(QStringLiteral("Red/Red.png")), scene->turntable(QStringLiteral("Green/Green.glb")),
          scene->turntable(QStringLiteral("Green/Green.png"))})
        QVERIFY2(QFileInfo(written).size() > 0, qPrintable(written));
    QVERIFY(scene->window->uploadButton->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

ZEV_TEST_MAIN(UploadRequestTest)
#include "tst_uploadrequest.moc"
