// Memory of the first start with a window image whose file is small but whose header
// claims 20,000 x 20,000 pixels (1.5 GiB decoded): the process's peak resident size
// across the first enable query, against the same query without the image.

#include "plugin/LibraryWindowImplPlugin.h"
#include "sample/SampleConstants.h"
#include "tests/support/PluginState.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr quint32 BOMB_SIDE = 20000;
// What the first start may cost beyond the one without the image.
constexpr qint64 ALLOWED_GROWTH_KIB = 4 * 1024;

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    const quint32 bigEndian = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char*>(&bigEndian), 4);
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    appendBigEndian(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

// The zlib stream of length zero bytes, made as blockCount times the compression of one
// block of blockBytes zeros: each block is flushed in full, which resets the compressor, so
// every block after the first compresses to the same bytes. Empty when zlib fails.
QByteArray zlibOfZeros(qint64 blockBytes, int blockCount)
{
    z_stream stream = {};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return QByteArray();
    const QByteArray zeros(int(blockBytes), '\0');
    QByteArray blocks[2];
    for (QByteArray& block : blocks) {
        block.resize(int(deflateBound(&stream, uLong(blockBytes))) + 64);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(zeros.size());
        stream.next_out = reinterpret_cast<Bytef*>(block.data());
        stream.avail_out = uInt(block.size());
        if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_in != 0) {
            deflateEnd(&stream);
            return QByteArray();
        }
        block.resize(block.size() - int(stream.avail_out));
    }
    deflateEnd(&stream);
    QByteArray compressed = blocks[0];
    for (int i = 1; i < blockCount; ++i)
        compressed.append(blocks[1]);
    // A final empty block with fixed codes, then the Adler-32 of the zeros: its sum of
    // bytes stays 1, its sum of sums is the length.
    compressed.append("\x03\x00", 2);
    appendBigEndian(compressed, quint32(((blockBytes * blockCount) % 65521) << 16 | 1));
    return compressed;
}

// A PNG of BOMB_SIDE x BOMB_SIDE transparent RGBA pixels, written without holding them.
bool writeImageBomb(const QString& path)
{
    const qint64 rowBytes = 1 + 4 * qint64(BOMB_SIDE);
    const int rowsPerBlock = 100;
    const QByteArray pixels = zlibOfZeros(rowBytes * rowsPerBlock, int(BOMB_SIDE) / rowsPerBlock);
    if (pixels.isEmpty())
        return false;
    QByteArray header;
    appendBigEndian(header, BOMB_SIDE);
    appendBigEndian(header, BOMB_SIDE);
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", pixels);
    appendChunk(png, "IEND", QByteArray());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

// A field of /proc/self/status in KiB, or -1.
qint64 statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sets the peak resident size to the present one.
bool resetPeakResidentSize()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// How far the peak resident size rose above the present one during the first start.
qint64 firstStartPeakGrowthKiB()
{
    resetPluginState();
    qint64 growth = -1;
    {
        ZEVAPI::LibraryWindowImplPlugin plugin;
        if (resetPeakResidentSize()) {
            const qint64 before = statusKiB("VmHWM");
            plugin.IsPluginEnabled();
            growth = statusKiB("VmHWM") - before;
        }
    }
    resetPluginState();
    return growth;
}

} // namespace

class WindowImageMemoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void hugeImageCostsNoMemory_data();
    void hugeImageCostsNoMemory();
};

void WindowImageMemoryTest::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZEV_TEST_SANDBOX"), "run through tests/sandbox.sh");
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
    if (!resetPeakResidentSize() || statusKiB("VmHWM") < 0)
        QSKIP("this system cannot reset a process's peak resident size");
    // The first start of the process pays for fonts, style and image plug-ins once.
    QVERIFY(firstStartPeakGrowthKiB() >= 0);
}

void WindowImageMemoryTest::cleanup()
{
    QVERIFY(QDir(SAMPLE_STORAGE_DIRECTORY).removeRecursively());
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void WindowImageMemoryTest::hugeImageCostsNoMemory_data()
{
    QTest::addColumn<QString>("fileName");
    for (const char* name : {"logo.png", "m1.png", "c1.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void WindowImageMemoryTest::hugeImageCostsNoMemory()
{
    QFETCH(QString, fileName);
    const qint64 withoutImage = firstStartPeakGrowthKiB();
    QVERIFY(withoutImage >= 0);
    const QString path = SAMPLE_STORAGE_DIRECTORY + fileName;
    QVERIFY(writeImageBomb(path));
    QVERIFY(QFile(path).size() < 2 * 1024 * 1024);

    const qint64 withImage = firstStartPeakGrowthKiB();

    QVERIFY2(withImage <= withoutImage + ALLOWED_GROWTH_KIB,
             qPrintable(QStringLiteral("the first start's peak rose by %1 KiB with the image, by %2 KiB without")
                            .arg(withImage)
                            .arg(withoutImage)));
}

ZEV_TEST_MAIN(WindowImageMemoryTest)
#include "tst_windowimagememory.moc"
