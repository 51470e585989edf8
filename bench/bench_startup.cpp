// Start-up: the whole `zevhost info` process (load the plug-in, create its object, ask
// the first enable query, which creates the sync window) against zevhost's own host work
// without the plug-in (host_baseline.cpp), and against that with QtNetwork loaded too, the
// floor. Wall time per run, and the peak resident memory of each child as wait4() reports
// it for that child alone.

#include "bench/BenchMain.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int RUNS = 30;

struct ChildRun
{
    bool ok = false;
    long maxRssKiB = 0;
};

// Runs the program with its output discarded and waits for it.
ChildRun runChild(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ChildRun run;
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage = {};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.maxRssKiB = usage.ru_maxrss;
    return run;
}

// One program of the comparison, with what its runs measured.
struct Contender
{
    const char* name;
    std::vector<std::string> arguments;
    std::vector<double> wallMs;
    long peakRssKiB = 0;
};

// Each iteration runs the three programs once each, the order rotating from one
// iteration to the next, so that all three see the same machine load; the wall-time
// ratios are the medians of the iterations' own ratios, the memory ratios those of the
// largest peaks.
void Startup_ZevhostInfoVersusHostBaselines(benchmark::State& state)
{
    Contender contenders[] = {
        {"zevhost info", {ZEV_BENCH_ZEVHOST, "info"}, {}, 0},
        {"host baseline", {ZEV_BENCH_HOST_BASELINE}, {}, 0},
        {"host baseline with QtNetwork", {ZEV_BENCH_HOST_BASELINE, "--network"}, {}, 0},
    };
    constexpr size_t COUNT = sizeof(contenders) / sizeof(contenders[0]);
    // One run each first, so that all start from a warm page cache.
    for (const Contender& contender : contenders) {
        if (!runChild(contender.arguments).ok) {
            state.SkipWithError((std::string("cannot run the ") + contender.name).c_str());
            return;
        }
    }
    std::vector<double> versusBaseline, versusFloor;
    size_t first = 0;
    for ([[maybe_unused]] auto _ : state) {
        double wallMs[COUNT] = {};
        for (size_t turn = 0; turn < COUNT; ++turn) {
            Contender& contender = contenders[(first + turn) % COUNT];
            const auto start = std::chrono::steady_clock::now();
            const ChildRun run = runChild(contender.arguments);
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            if (!run.ok) {
                state.SkipWithError((std::string("a run failed: ") + contender.name).c_str());
                return;
            }
            wallMs[(first + turn) % COUNT] = elapsed.count();
            contender.wallMs.push_back(elapsed.count());
            contender.peakRssKiB = std::max(contender.peakRssKiB, run.maxRssKiB);
        }
        first = (first + 1) % COUNT;
        versusBaseline.push_back(wallMs[0] / wallMs[1]);
        versusFloor.push_back(wallMs[0] / wallMs[2]);
    }
    state.counters["zevhost_ms"] = median(contenders[0].wallMs);
    state.counters["baseline_ms"] = median(contenders[1].wallMs);
    state.counters["floor_ms"] = median(contenders[2].wallMs);
    state.counters["wall_vs_baseline"] = median(versusBaseline);
    state.counters["wall_vs_floor"] = median(versusFloor);
    state.counters["zevhost_rss_KiB"] = double(contenders[0].peakRssKiB);
    state.counters["baseline_rss_KiB"] = double(contenders[1].peakRssKiB);
    state.counters["floor_rss_KiB"] = double(contenders[2].peakRssKiB);
}

BENCHMARK(Startup_ZevhostInfoVersusHostBaselines)->Iterations(RUNS)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

ZEV_BENCHMARK_MAIN();
