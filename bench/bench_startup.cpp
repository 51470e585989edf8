// Start-up: the whole `zevhost info` process (load the plug-in, create its object, ask
// the first enable query, which creates the sync window) against a program that only
// creates one main window. Wall time per run, and the peak resident memory of the child
// as wait4() reports it for that child alone.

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

void measureStartup(benchmark::State& state, const std::vector<std::string>& arguments)
{
    // One run first so that both programs start from a warm page cache.
    if (!runChild(arguments).ok) {
        state.SkipWithError(("cannot run " + arguments.front()).c_str());
        return;
    }
    long peak = 0;
    double rssSum = 0;
    for ([[maybe_unused]] auto _ : state) {
        const ChildRun run = runChild(arguments);
        if (!run.ok) {
            state.SkipWithError(("run failed: " + arguments.front()).c_str());
            break;
        }
        peak = std::max(peak, run.maxRssKiB);
        rssSum += double(run.maxRssKiB);
    }
    state.counters["max_rss_KiB"] = double(peak);
    state.counters["mean_rss_KiB"] = state.iterations() ? rssSum / double(state.iterations()) : 0.0;
}

void Startup_ZevhostInfo(benchmark::State& state)
{
    measureStartup(state, {ZEV_BENCH_ZEVHOST, "info"});
}

void Startup_MinimalWindow(benchmark::State& state)
{
    measureStartup(state, {ZEV_BENCH_MINIMAL_WINDOW});
}

BENCHMARK(Startup_ZevhostInfo)->Iterations(RUNS)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Startup_MinimalWindow)->Iterations(RUNS)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

ZEV_BENCHMARK_MAIN();
