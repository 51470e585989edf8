/*
 * Starts the benchmark program a second time in a child whose environment points into a temporary
 * directory, while the parent waits, deletes that directory and hands on the child's result. The
 * marker variable tells the second run from the first. A small median helper serves the reported
 * figures.
 */
#include "bench/BenchMain.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char SANDBOX_VARIABLE[] = "ZEV_BENCH_SANDBOX";

} // namespace

int zevRunInSandbox(int, char** argv)
{
    // Processes started from inside inherit the marker, so they stay in the same sandbox instead
    // of nesting another.
    if (std::getenv(SANDBOX_VARIABLE))
        return -1;

    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp() replaces the X's in place, so pattern then holds the real path.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zev-bench.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("zev-bench: mkdtemp");
        return 1;
    }
    const std::filesystem::path sandbox(pattern);
    std::error_code ignored;
    for (const char* sub : {"home", "runtime", "work"})
        std::filesystem::create_directory(sandbox / sub, ignored);
    ::chmod((sandbox / "runtime").c_str(), 0700);

    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("zev-bench: fork");
        std::filesystem::remove_all(sandbox, ignored);
        return 1;
    }
    if (child == 0) {
        ::setenv(SANDBOX_VARIABLE, sandbox.c_str(), 1);
        ::setenv("HOME", (sandbox / "home").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (sandbox / "runtime").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (::chdir((sandbox / "work").c_str()) != 0)
            _exit(127);
        ::execv("/proc/self/exe", argv);
        std::perror("zev-bench: exec");
        // _exit() skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    std::filesystem::remove_all(sandbox, ignored);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Death by signal 9 gives 137.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // For 4, 1, 3, 2 middle is 2, giving (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
