// Whole-file reads: FileLoadViaString of a 64 MiB file against a plain read() into a
// malloc'd buffer. Both buffers are freed at once, so both pay for fresh pages.

#include "bench/BenchMain.h"

#include "sample/APIUtility.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 FILE_SIZE = qint64(64) << 20;

// The 64 MiB file in the sandbox's working directory, made once; empty on failure.
QString bigFile()
{
    static const QString path = [] {
        QString file = QDir::current().absoluteFilePath(QStringLiteral("big.bin"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        std::mt19937_64 engine(7);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 written = 0; written < FILE_SIZE; written += block.size()) {
            auto* words = reinterpret_cast<quint64*>(block.data());
            for (int i = 0; i < block.size() / 8; ++i)
                words[i] = engine();
            if (out.write(block) != block.size())
                return QString();
        }
        return file;
    }();
    return path;
}

// The baseline: open, size, malloc, read until done, close.
unsigned char* plainRead(const char* path, size_t& size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return nullptr;
    }
    const size_t length = size_t(status.st_size);
    auto* buffer = static_cast<unsigned char*>(std::malloc(length));
    size_t done = 0;
    while (buffer && done < length) {
        const ssize_t got = ::read(fd, buffer + done, length - done);
        if (got <= 0)
            break;
        done += size_t(got);
    }
    ::close(fd);
    if (done != length) {
        std::free(buffer);
        return nullptr;
    }
    size = length;
    return buffer;
}

bool loadWithFileLoadViaString(const QString& path)
{
    unsigned int size = 0;
    unsigned char* buffer = FileLoadViaString(path, size);
    benchmark::DoNotOptimize(buffer);
    const bool whole = buffer && size == FILE_SIZE;
    std::free(buffer);
    return whole;
}

bool loadWithRead(const QByteArray& path)
{
    size_t size = 0;
    unsigned char* buffer = plainRead(path.constData(), size);
    benchmark::DoNotOptimize(buffer);
    const bool whole = buffer && size == size_t(FILE_SIZE);
    std::free(buffer);
    return whole;
}

// Each iteration reads the file once each way, in alternating order, so that both reads
// of a pair see the same machine load and page cache; the ratio is the median of the
// pairs' ratios. The iteration time is the pair's.
void FileLoad_FileLoadViaStringVersusRead(benchmark::State& state)
{
    const QString path = bigFile();
    const QByteArray localPath = QFile::encodeName(path);
    if (path.isEmpty() || !loadWithRead(localPath)) {
        state.SkipWithError("cannot make the 64 MiB file");
        return;
    }
    std::vector<double> product, baseline, ratios;
    bool productFirst = true;
    for ([[maybe_unused]] auto _ : state) {
        double times[2] = {};
        for (int turn = 0; turn < 2; ++turn) {
            const bool runProduct = (turn == 0) == productFirst;
            const auto start = std::chrono::steady_clock::now();
            const bool whole = runProduct ? loadWithFileLoadViaString(path) : loadWithRead(localPath);
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            if (!whole) {
                state.SkipWithError(runProduct ? "FileLoadViaString did not read the whole file"
                                               : "read() did not read the whole file");
                return;
            }
            times[runProduct ? 0 : 1] = elapsed.count();
        }
        productFirst = !productFirst;
        product.push_back(times[0]);
        baseline.push_back(times[1]);
        ratios.push_back(times[0] / times[1]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FILE_SIZE * 2);
    state.counters["product_ms"] = median(product);
    state.counters["baseline_ms"] = median(baseline);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(FileLoad_FileLoadViaStringVersusRead)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

ZEV_BENCHMARK_MAIN();
