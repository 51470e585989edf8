// Memory for an answer nobody reads: the peak resident size of a process that clicks
// UPLOAD once (one colorway, GLB only) while the sync service answers with a 100 MiB
// body, or with an answer head that never ends (header lines, one header line, the status
// line), against the same process when the answer's body is empty. Each click runs in a
// child process of its own, and its peak is what wait4() reports for that child; the
// service runs in this process's own child, so it is not counted.

#include "bench/BenchMain.h"

#include "core/BoundaryConstants.h"
#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/TestSyncService.h"
#include "tests/upload/SyncWindowScene.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using ZEVHost::MessageBoxRecorder;
using ZEVHost::TestSyncService;

namespace {

constexpr quint16 SYNC_PORT = ZEVAPI::SYNC_SERVICE_PORT;
constexpr int RUNS = 3;
const char UPLOAD_ONCE[] = "--upload-once";
// The child's second argument when the answer cannot be read: it expects that box alone.
const char EXPECT_UNREADABLE[] = "--expect-unreadable";
const char UNREADABLE_TEXT[] = "The sync service's answer could not be read; the file may not have been synced.";

// The child's whole job: one click on UPLOAD; exit status 0 when the exchange ended as
// expected: succeeded, or with expectUnreadable one box saying the answer could not be read.
int uploadOnce(int argc, char** argv, bool expectUnreadable)
{
    QApplication application(argc, argv);
    SyncWindowScene scene;
    if (!scene.show())
        return 2;
    SyncWindowScene::click(scene.window->colorwayBoxes[0]);
    SyncWindowScene::click(scene.window->exportGlbBox);
    MessageBoxRecorder boxes;
    scene.upload();
    const QVector<MessageBoxRecorder::Box> shown = boxes.boxes();
    if (expectUnreadable)
        return shown.size() == 1 && shown.first().text == QLatin1String(UNREADABLE_TEXT) ? 0 : 1;
    for (const MessageBoxRecorder::Box& box : shown)
        std::fprintf(stderr, "message box: %s\n", qPrintable(box.text));
    return shown.isEmpty() ? 0 : 1;
}

// Runs this program as an upload child and returns its peak resident size in KiB, or -1.
long uploadChildPeakKiB(bool expectUnreadable)
{
    std::vector<char*> argv {const_cast<char*>("/proc/self/exe"), const_cast<char*>(UPLOAD_ONCE)};
    if (expectUnreadable)
        argv.push_back(const_cast<char*>(EXPECT_UNREADABLE));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    struct rusage usage = {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void AnswerMemory_UploadPeakRss(benchmark::State& state, TestSyncService::Mode mode, qint64 answerBytes)
{
    TestSyncService service;
    TestSyncService::Options options;
    options.port = SYNC_PORT;
    options.mode = mode;
    options.bodyBytes = answerBytes;
    const bool expectUnreadable = mode != TestSyncService::Mode::Normal;
    // The port may be held for a while by a test that uses it too.
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        started = service.start(options);
        if (!started)
            QThread::sleep(2);
    }
    if (!started) {
        state.SkipWithError(qPrintable(QStringLiteral("the sync service did not start: ") + service.errorString()));
        return;
    }
    qputenv("ZEV_CA_FILE", QFile::encodeName(TestSyncService::caFile()));

    long peak = 0;
    for ([[maybe_unused]] auto _ : state) {
        const long run = uploadChildPeakKiB(expectUnreadable);
        if (run < 0) {
            state.SkipWithError("the upload failed");
            return;
        }
        peak = std::max(peak, run);
    }
    if (service.requests().size() != int(state.iterations()))
        state.SkipWithError("the service did not receive one request per upload");
    state.counters["max_rss_KiB"] = double(peak);
}

using Mode = TestSyncService::Mode;
BENCHMARK_CAPTURE(AnswerMemory_UploadPeakRss, empty_answer, Mode::Normal, 0)
    ->Iterations(RUNS)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnswerMemory_UploadPeakRss, answer_100MiB, Mode::Normal, qint64(100) * 1024 * 1024)
    ->Iterations(RUNS)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnswerMemory_UploadPeakRss, endless_headers, Mode::EndlessHeaders, -1)
    ->Iterations(RUNS)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnswerMemory_UploadPeakRss, endless_header_line, Mode::EndlessHeaderLine, -1)
    ->Iterations(RUNS)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnswerMemory_UploadPeakRss, endless_status_line, Mode::EndlessStatusLine, -1)
    ->Iterations(RUNS)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (const int status = zevRunInSandbox(argc, argv); status >= 0)
        return status;
    if (!qEnvironmentVariableIsSet("ZEV_SYNC_SERVICE"))
        qputenv("ZEV_SYNC_SERVICE", ZEV_SOURCE_DIR "/tools/sync_service/sync_service.py");
    qunsetenv("ZEV_SYNC_HOST");
    qunsetenv("ZEV_TRANSFER_TIMEOUT_MS");
    qunsetenv("ZEV_TRANSFER_DEADLINE_MS");
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], UPLOAD_ONCE) == 0)
        return uploadOnce(argc, argv, argc == 3 && std::strcmp(argv[2], EXPECT_UNREADABLE) == 0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The service's certificates are made here, once, and shared with the children.
    QCoreApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
