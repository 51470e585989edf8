#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

// Runs the calling program again in a sandbox of its own and returns its exit status:
// a fresh HOME (the storage folder is computed from HOME when the library loads, so it
// must be set before the program starts), a private XDG_RUNTIME_DIR, a scratch working
// directory and the offscreen platform unless another one is set. The sandbox is removed
// afterwards. Inside the sandbox it returns -1 and the program goes on.
int zevRunInSandbox(int argc, char** argv);

// The median of the values (0 for none): the ratios of paired or rotated runs are
// reported as the median of the runs' own ratios.
double median(std::vector<double> values);

// main() of a benchmark program: the sandbox, Google Benchmark's flags, a QApplication.
#define ZEV_BENCHMARK_MAIN()                                                                                           \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        if (const int status = zevRunInSandbox(argc, argv); status >= 0)                                               \
            return status;                                                                                             \
        benchmark::Initialize(&argc, argv);                                                                            \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                                        \
            return 1;                                                                                                  \
        QApplication application(argc, argv);                                                                          \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
