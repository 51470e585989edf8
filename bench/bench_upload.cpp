// The upload: a click on UPLOAD of the sync window (one colorway, GLB only) until the
// reply has ended, against the fair baseline, a host doing the same itself from a click
// on its own button: the same host writes (old turntable folder removed, open file, GLB)
// and a QNetworkAccessManager POST of the same request with the same trust set (the
// system's CA certificates and the test CA); the same host keeping one network access
// manager for all its clicks; and the bare POST (the default configuration and the test
// CA, no writes). A 5 ms timer ticks throughout; the longest gap between two ticks shows
// how long the event loop went unserved while waiting.

#include "bench/BenchMain.h"

#include "core/BoundaryConstants.h"
#include "core/HttpsExchange.h"
#include "core/RuntimeSettings.h"
#include "host/ImportExportOption.h"
#include "host/driver/TestSyncService.h"
#include "host/fakes/GarmentHost.h"
#include "sync/Qt3.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSslCertificate>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using ZEVHost::TestSyncService;

namespace {

constexpr quint16 SYNC_PORT = ZEVAPI::SYNC_SERVICE_PORT;
constexpr int TICK_MS = 5;

TestSyncService* syncService = nullptr;
// The last request an upload sent, as the service recorded it; the bare POST must match it.
TestSyncService::Request uploadRequest;

bool sameRequest(const TestSyncService::Request& a, const TestSyncService::Request& b)
{
    return a.method == b.method && a.target == b.target && a.body == b.body
        && a.header("Content-Type") == b.header("Content-Type");
}

QString openFilePath()
{
    return QDir::current().absoluteFilePath(QStringLiteral("garments/coat.zprj"));
}

// The request UPLOAD sends for openFilePath() without a new version.
QUrl syncUrl()
{
    return QUrl(QStringLiteral("https://localhost:%1%2?f=").arg(SYNC_PORT).arg(QLatin1String(ZEVAPI::SYNC_SERVICE_PATH))
                    + QString::fromLatin1(QUrl::toPercentEncoding(openFilePath())),
                QUrl::TolerantMode);
}

const QByteArray SYNC_BODY = QByteArrayLiteral("{\"createNewVersion\":false,\"versionName\":\"\"}");

// Ticks every 5 ms and, while armed, keeps the longest gap between two ticks, the time
// from arming to the first tick (the work done before the event loop ran) and the
// number of ticks.
class Ticker
{
public:
    Ticker()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(TICK_MS);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!armed)
                return;
            const qint64 now = clock.nsecsElapsed();
            if (last < 0) {
                firstTickSum += now - armedAt;
                ++firstTicks;
            } else {
                longestGap = std::max(longestGap, now - last);
            }
            last = now;
            ++ticks;
        });
        clock.start();
        timer.start();
    }

    void arm()
    {
        armed = true;
        ++arms;
        armedAt = clock.nsecsElapsed();
        last = -1;
    }
    void disarm() { armed = false; }

    double longestGapMs() const { return double(longestGap) / 1e6; }
    // Mean over the armed periods that saw a tick.
    double firstTickMs() const { return firstTicks ? double(firstTickSum) / 1e6 / double(firstTicks) : 0.0; }
    double ticksPerArm() const { return arms ? double(ticks) / double(arms) : 0.0; }

private:
    QTimer timer;
    QElapsedTimer clock;
    bool armed = false;
    qint64 armedAt = 0;
    qint64 last = -1;
    qint64 longestGap = 0;
    qint64 firstTickSum = 0;
    qint64 firstTicks = 0;
    qint64 ticks = 0;
    qint64 arms = 0;
};

// Closes any message box that comes up (a failed exchange) and counts it, so that a
// broken service ends the benchmark with an error instead of a box nobody answers.
class BoxCloser
{
public:
    BoxCloser()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                std::fprintf(stderr, "message box: %s\n", qPrintable(box->text()));
                box->done(QMessageBox::Ok);
            }
        });
        timer.start();
    }
    int count() const { return boxes; }

private:
    QTimer timer;
    int boxes = 0;
};

void reportTicks(benchmark::State& state, const Ticker& ticker)
{
    state.counters["max_tick_gap_ms"] = ticker.longestGapMs();
    state.counters["first_tick_ms"] = ticker.firstTickMs();
    state.counters["ticks"] = ticker.ticksPerArm();
}

// What every upload benchmark has: the garment open in the stand-in host (three
// colorways, its folder made) and the sync window shown with colorway 0 and the GLB
// option checked with the mouse. The window goes before the host's services.
struct ShownSyncWindow
{
    ShownSyncWindow()
    {
        QDir().mkpath(QFileInfo(openFilePath()).absolutePath());
        host.setColorways({QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")});
        host.setOpenFilePath(openFilePath());
        host.install();
        window = std::make_unique<ZEVAPI::QtRender>();
    }

    ~ShownSyncWindow()
    {
        window.reset();
        host.uninstall();
    }

    ShownSyncWindow(const ShownSyncWindow&) = delete;
    ShownSyncWindow& operator=(const ShownSyncWindow&) = delete;

    // False, with the benchmark skipped, when the window did not show or the boxes did
    // not check.
    bool ready(benchmark::State& state)
    {
        window->viewWindow();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            state.SkipWithError("the sync window was not shown");
            return false;
        }
        // A click on the indicator: the centre of a wide box may miss its label.
        QTest::mouseClick(window->colorwayBoxes[0], Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        QTest::mouseClick(window->exportGlbBox, Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        if (!window->colorwayBoxes[0]->isChecked() || !window->exportGlbBox->isChecked()) {
            state.SkipWithError("the colorway and GLB boxes did not check");
            return false;
        }
        return true;
    }

    ZEVHost::GarmentHost host;
    std::unique_ptr<ZEVAPI::QtRender> window;
};

void Upload_SyncWindow(benchmark::State& state)
{
    if (!syncService) {
        state.SkipWithError("the sync service is not running");
        return;
    }
    ShownSyncWindow scene;
    if (!scene.ready(state))
        return;

    const int requestsBefore = syncService->requests().size();
    BoxCloser boxes;
    Ticker ticker;
    for ([[maybe_unused]] auto _ : state) {
        ticker.arm();
        QTest::mouseClick(scene.window->uploadButton, Qt::LeftButton);
        ticker.disarm();
        scene.host.log().clear();
    }
    const QList<TestSyncService::Request> requests = syncService->requests();
    const int sent = requests.size() - requestsBefore;
    if (boxes.count() > 0 || sent != int(state.iterations()))
        state.SkipWithError("an upload failed or sent no request");
    else if (sent > 0)
        uploadRequest = requests.last();
    reportTicks(state, ticker);
}

// The request the upload sends, posted with a fresh manager (as the upload makes one), or
// with the one a host keeps when kept is given, and waited for in a local event loop.
// False when the exchange failed.
bool postAndWait(const QNetworkRequest& request, QNetworkAccessManager* kept = nullptr)
{
    QNetworkAccessManager fresh;
    QNetworkAccessManager& manager = kept ? *kept : fresh;
    QNetworkReply* reply = manager.post(request, SYNC_BODY);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const bool ok = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok;
}

QNetworkRequest syncRequest(const QSslConfiguration& tls)
{
    QNetworkRequest request(syncUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setSslConfiguration(tls);
    return request;
}

// Fails the benchmark unless the service got one request per iteration, each the one the
// upload sends.
void checkPosts(benchmark::State& state, int requestsBefore, bool failed)
{
    const QList<TestSyncService::Request> requests = syncService->requests();
    const int sent = requests.size() - requestsBefore;
    if (failed || sent != int(state.iterations()))
        state.SkipWithError("a POST failed");
    else if (sent > 0 && !uploadRequest.method.isEmpty() && !sameRequest(requests.last(), uploadRequest))
        state.SkipWithError("the POST is not the request the upload sends");
}

// The trust set the upload uses with ZEV_CA_FILE set: the system's CA certificates and
// the test CA, with full peer verification.
QSslConfiguration uploadTrustSet()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates()
                          + QSslCertificate::fromPath(TestSyncService::caFile()));
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return tls;
}

// The bare POST's trust set: the default configuration with the test CA added.
QSslConfiguration bareTrustSet()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(TestSyncService::caFile()));
    return tls;
}

// What a host does for the same click by itself: the previous output removed, the open
// file and the first colorway's GLB written through its own services, then the POST
// (through kept, the host's own manager, when given). False when the exchange failed.
bool hostDoesItItself(ZEVHost::GarmentHost& host, const QNetworkRequest& request, QNetworkAccessManager* kept = nullptr)
{
    const QString turntable = QFileInfo(openFilePath()).absolutePath() + QStringLiteral("/Turntable/");
    QDir(turntable).removeRecursively();
    host.WriteOpenFile(host.GetOpenFilePathW(), 0);
    QDir().mkpath(turntable + QStringLiteral("Red"));
    const int active = host.GetActiveColorwayIndex();
    host.SetActiveColorwayIndex(0);
    host.WriteGLB((turntable + QStringLiteral("Red/Red.glb")).toStdWString(), Tobrin::ImportExportOption());
    host.SetActiveColorwayIndex(active);
    return postAndWait(request, kept) && QFileInfo(turntable + QStringLiteral("Red/Red.glb")).isFile();
}

// The ratios in one run: each iteration does the UPLOAD click, the fair baseline (a click
// on the host's own button that does the same host writes and a POST with the same trust
// set, the configuration built once as a host would), the same host click posting through
// one network access manager that the host keeps for all its clicks (as Qt advises; the
// service still closes the connection after each answer, so each click connects anew),
// and the bare POST, the order rotating from one iteration to the next, so that all four
// see the same machine load. The ratios are the medians of the iterations' own ratios.
void Upload_ClickVersusBaselines(benchmark::State& state)
{
    if (!syncService) {
        state.SkipWithError("the sync service is not running");
        return;
    }
    ShownSyncWindow scene;
    if (!scene.ready(state))
        return;
    ZEVHost::GarmentHost& host = scene.host;
    {
        const QNetworkRequest fairRequest = syncRequest(uploadTrustSet());
        // The host's own button, clicked as UPLOAD is, in a plain window of the host.
        QWidget hostWindow;
        QPushButton hostButton(QStringLiteral("Upload"), &hostWindow);
        QPushButton keptButton(QStringLiteral("Upload again"), &hostWindow);
        hostButton.setGeometry(45, 10, 150, 25);
        keptButton.setGeometry(45, 45, 150, 25);
        hostWindow.resize(240, 80);
        hostWindow.move(500, 200);
        hostWindow.show();
        bool fairFailed = false;
        QObject::connect(&hostButton, &QPushButton::clicked,
                         [&] { fairFailed = !hostDoesItItself(host, fairRequest) || fairFailed; });
        QNetworkAccessManager keptManager;
        QObject::connect(&keptButton, &QPushButton::clicked,
                         [&] { fairFailed = !hostDoesItItself(host, fairRequest, &keptManager) || fairFailed; });
        if (!QTest::qWaitForWindowExposed(&hostWindow)) {
            state.SkipWithError("the host's window was not shown");
            return;
        }
        const QNetworkRequest bareRequest = syncRequest(bareTrustSet());

        const int requestsBefore = syncService->requests().size();
        BoxCloser boxes;
        constexpr int CONTENDERS = 4;
        std::vector<double> click, fair, kept, bare, versusFair, versusKept, versusBare;
        bool failed = false;
        int first = 0;
        for ([[maybe_unused]] auto _ : state) {
            double ms[CONTENDERS] = {};
            for (int turn = 0; turn < CONTENDERS; ++turn) {
                const int contender = (first + turn) % CONTENDERS;
                QElapsedTimer clock;
                clock.start();
                if (contender == 0)
                    QTest::mouseClick(scene.window->uploadButton, Qt::LeftButton);
                else if (contender == 1)
                    QTest::mouseClick(&hostButton, Qt::LeftButton);
                else if (contender == 2)
                    QTest::mouseClick(&keptButton, Qt::LeftButton);
                else
                    failed = !postAndWait(bareRequest) || failed;
                ms[contender] = double(clock.nsecsElapsed()) / 1e6;
            }
            first = (first + 1) % CONTENDERS;
            host.log().clear();
            click.push_back(ms[0]);
            fair.push_back(ms[1]);
            kept.push_back(ms[2]);
            bare.push_back(ms[3]);
            versusFair.push_back(ms[0] / ms[1]);
            versusKept.push_back(ms[0] / ms[2]);
            versusBare.push_back(ms[0] / ms[3]);
        }
        const int sent = syncService->requests().size() - requestsBefore;
        if (failed || fairFailed || boxes.count() > 0 || sent != CONTENDERS * int(state.iterations()))
            state.SkipWithError("an exchange failed or a request went missing");
        state.counters["click_ms"] = median(click);
        state.counters["fair_ms"] = median(fair);
        state.counters["kept_manager_ms"] = median(kept);
        state.counters["bare_ms"] = median(bare);
        state.counters["click_vs_fair"] = median(versusFair);
        state.counters["click_vs_kept_manager"] = median(versusKept);
        state.counters["click_vs_bare"] = median(versusBare);
    }
}

// The bare POST: the default configuration with the test CA added, no host writes.
void Upload_BarePostBaseline(benchmark::State& state)
{
    if (!syncService) {
        state.SkipWithError("the sync service is not running");
        return;
    }
    const QNetworkRequest request = syncRequest(bareTrustSet());

    const int requestsBefore = syncService->requests().size();
    Ticker ticker;
    bool failed = false;
    for ([[maybe_unused]] auto _ : state) {
        ticker.arm();
        failed = !postAndWait(request) || failed;
        ticker.disarm();
    }
    checkPosts(state, requestsBefore, failed);
    reportTicks(state, ticker);
}

// The host's share of a click, without the request: the old turntable folder removed,
// the open file written, the checked colorway's GLB written.
void Upload_HostSteps(benchmark::State& state)
{
    ShownSyncWindow scene;
    if (!scene.ready(state))
        return;
    for ([[maybe_unused]] auto _ : state) {
        scene.window->deleteTurntable();
        scene.host.WriteOpenFile(scene.host.GetOpenFilePathW(), 0);
        scene.window->ButtonRenderSlot();
        scene.host.log().clear();
    }
    if (!QFileInfo(QFileInfo(openFilePath()).absolutePath() + QStringLiteral("/Turntable/Red/Red.glb")).isFile())
        state.SkipWithError("no GLB was written");
}

// What the upload builds on every click before it posts: the system's CA certificates
// plus the configured one.
void Upload_TlsConfiguration(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        std::optional<QSslConfiguration> configuration = ZEVAPI::RuntimeSettings::tlsConfiguration();
        benchmark::DoNotOptimize(configuration);
    }
}

// The exchange alone, the session resumed, with the settings' trust set (the system's roots
// and the test CA) against the test CA alone, alternating: what building a TLS context with
// the whole trust set costs each new connection.
void Upload_ExchangeTrustSets(benchmark::State& state)
{
    const std::optional<QSslConfiguration> full = ZEVAPI::RuntimeSettings::tlsConfiguration();
    if (!syncService || !full) {
        state.SkipWithError("the sync service is not running");
        return;
    }
    QSslConfiguration alone = QSslConfiguration::defaultConfiguration();
    alone.setCaCertificates(QSslCertificate::fromPath(TestSyncService::caFile()));
    alone.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const int requestsBefore = syncService->requests().size();
    const ZEVAPI::HttpsExchangeTimeouts timeouts {ZEVAPI::RuntimeSettings::transferTimeoutMs(),
                                                  ZEVAPI::RuntimeSettings::transferDeadlineMs()};
    const ZEVAPI::HttpsRequest request {
        syncUrl(), QByteArrayLiteral("POST"), {{"Content-Type", "application/json"}}, SYNC_BODY};
    std::vector<double> fullMs, aloneMs, ratio;
    bool failed = false;
    int turn = 0;
    for ([[maybe_unused]] auto _ : state) {
        double ms[2] = {};
        for (int i = 0; i < 2; ++i) {
            const int which = (turn + i) % 2;
            const QSslConfiguration& tls = which == 0 ? *full : alone;
            // Once untimed, so that the timed exchange resumes a session made with tls.
            failed = !ZEVAPI::exchangeOverHttps(request, tls, timeouts, QEventLoop::AllEvents).succeeded() || failed;
            QElapsedTimer clock;
            clock.start();
            failed = !ZEVAPI::exchangeOverHttps(request, tls, timeouts, QEventLoop::AllEvents).succeeded() || failed;
            ms[which] = double(clock.nsecsElapsed()) / 1e6;
        }
        turn ^= 1;
        fullMs.push_back(ms[0]);
        aloneMs.push_back(ms[1]);
        ratio.push_back(ms[0] / ms[1]);
    }
    // Every timed exchange, the second of each pair, must have resumed.
    const QList<TestSyncService::Request> requests = syncService->requests().mid(requestsBefore);
    bool resumed = requests.size() == 4 * int(state.iterations());
    for (int i = 1; resumed && i < requests.size(); i += 2)
        resumed = requests.at(i).sessionReused;
    if (failed || !resumed)
        state.SkipWithError("an exchange failed or did not resume its session");
    state.counters["full_ms"] = median(fullMs);
    state.counters["alone_ms"] = median(aloneMs);
    state.counters["full_vs_alone"] = median(ratio);
}

BENCHMARK(Upload_ExchangeTrustSets)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(Upload_SyncWindow)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Upload_ClickVersusBaselines)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(150);
BENCHMARK(Upload_BarePostBaseline)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Upload_HostSteps)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(Upload_TlsConfiguration)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    if (const int status = zevRunInSandbox(argc, argv); status >= 0)
        return status;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!qEnvironmentVariableIsSet("ZEV_SYNC_SERVICE"))
        qputenv("ZEV_SYNC_SERVICE", ZEV_SOURCE_DIR "/tools/sync_service/sync_service.py");
    qunsetenv("ZEV_SYNC_HOST");
    qunsetenv("ZEV_TRANSFER_TIMEOUT_MS");

    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);

    auto service = std::make_unique<TestSyncService>();
    const QString ca = TestSyncService::caFile();
    TestSyncService::Options options;
    options.port = SYNC_PORT;
    // The port may be held for a while by a test that uses it too.
    bool started = false;
    for (int attempt = 0; attempt < 10 && !ca.isEmpty() && !started; ++attempt) {
        started = service->start(options);
        if (!started)
            QThread::sleep(2);
    }
    if (started) {
        qputenv("ZEV_CA_FILE", QFile::encodeName(ca));
        syncService = service.get();
    } else {
        std::fprintf(stderr, "cannot start the sync service on port %u: %s\n", unsigned(SYNC_PORT),
                     qPrintable(service->errorString()));
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    syncService = nullptr;
    service.reset();
    return 0;
}
