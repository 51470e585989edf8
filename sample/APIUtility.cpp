// File, path and date utilities: opening and loading files, path parts, random and packed dates.

#include "sample/APIUtility.h"

#include <QDateTime>
#include <QFileInfo>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* FileOpen(const QString* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    return std::fopen(path->toLocal8Bit().constData(), mode);
}

// A path holding a NUL names no file: handed to the system it would be cut short and
// name another one.
static bool canNameAFile(const QString& path)
{
    return !path.isEmpty() && !path.contains(QChar(0));
}

FILE* OpenRegularFileForReading(const QString& path)
{
    if (!canNameAFile(path))
        return nullptr;
    // O_NONBLOCK keeps open() from waiting for a writer when a FIFO sits at the path;
    // fstat on the open descriptor then decides, so nothing can be swapped in between.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* stream = ::fdopen(fd, "r");
    if (!stream)
        ::close(fd);
    return stream;
}

unsigned char* FileLoadViaString(QString path, unsigned int& size)
{
    if (!canNameAFile(path))
        return nullptr;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return nullptr;
    FILE* stream = OpenRegularFileForReading(path);
    if (!stream)
        return nullptr;

    off_t length = -1;
    if (fseeko(stream, 0, SEEK_END) == 0)
        length = ftello(stream);
    if (length < 0 || static_cast<std::uintmax_t>(length) > UINT32_MAX || fseeko(stream, 0, SEEK_SET) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    const std::size_t byteCount = static_cast<std::size_t>(length);

    // One byte at least, so that an empty file still gives a buffer of its own.
    auto* buffer = static_cast<unsigned char*>(std::malloc(byteCount > 0 ? byteCount : 1));
    if (!buffer) {
        std::fputs("Memory error", stderr);
        std::fclose(stream);
        return nullptr;
    }
    const std::size_t readCount = byteCount > 0 ? std::fread(buffer, 1, byteCount, stream) : 0;
    // A file that shrank after its length was taken (or reports more than it holds, as
    // kernel files do) gives no buffer rather than one with bytes that were never read.
    const bool wholeLengthRead = readCount == byteCount && !std::ferror(stream);
    std::fclose(stream);
    if (!wholeLengthRead) {
        std::free(buffer);
        return nullptr;
    }
    size = static_cast<unsigned int>(byteCount);
    return buffer;
}

QString GetOnlyFileName(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString GetParentFolderPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString trimmed = path;
    if (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const int parentLength = trimmed.size() - GetOnlyFileName(trimmed).size() - 1;
    if (parentLength < 0)
        return trimmed;
    return trimmed.left(parentLength);
}

QString GetFileExtension(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString fileName = GetOnlyFileName(path);
    const int point = fileName.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return QString();
    return fileName.mid(point + 1);
}

bool dateTimeCompare(QString& lhs, QString& rhs)
{
    return QFileInfo(lhs).lastModified() < QFileInfo(rhs).lastModified();
}

static std::mt19937::result_type freshSeed()
{
    try {
        std::random_device device("/dev/urandom");
        return device();
    } catch (const std::exception&) {
        // No random source: the clock still gives every call its own seed.
        return static_cast<std::mt19937::result_type>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

QString GetRandomDateTimer()
{
    const std::time_t now = std::time(nullptr);
    std::tm* broken = std::localtime(&now);
    if (!broken)
        return QString();

    std::mt19937 engine(freshSeed());
    std::uniform_int_distribution<int> monthIndex(0, 11);
    std::uniform_int_distribution<int> hour(0, 23);
    std::uniform_int_distribution<int> minuteOrSecond(0, 59);
    broken->tm_mon = monthIndex(engine);
    broken->tm_hour = hour(engine);
    broken->tm_min = minuteOrSecond(engine);
    broken->tm_sec = minuteOrSecond(engine);

    char text[80];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d.%X", broken);
    return QString::fromLatin1(text, static_cast<int>(length));
}

bool packedDateTime(const QString& text, quint64& number)
{
    // Where the digits and the separators of a date-time stand.
    static constexpr char DATE_TIME_SHAPE[] = "0000-00-00.00:00:00";
    static constexpr int DATE_TIME_LENGTH = sizeof(DATE_TIME_SHAPE) - 1;
    if (text.size() != DATE_TIME_LENGTH)
        return false;
    const QChar* characters = text.constData();
    quint64 digits = 0;
    for (int i = 0; i < DATE_TIME_LENGTH; ++i) {
        const ushort c = characters[i].unicode();
        if (DATE_TIME_SHAPE[i] == '0') {
            if (c < '0' || c > '9')
                return false;
            digits = digits * 10 + (c - '0');
        } else if (c != ushort(DATE_TIME_SHAPE[i])) {
            return false;
        }
    }
    number = digits;
    return true;
}
