// The file, path and date utilities: path splitting, whole-file reads, random date texts.

#include "sample/APIUtility.h"
#include "tests/support/TestMain.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

// Any value FileLoadViaString must leave alone when it returns null.
static constexpr unsigned int untouchedSize = 0xDEADBEEF;
// A sparse file this long has a length that does not fit 32 bits.
static constexpr qint64 hugeLength = (qint64(1) << 32) + 5;

// Each public utility is called on inputs built by the test itself, and the result is held against
// a value known beforehand. Slots ending in _data fill a table of rows, and Qt Test then runs the
// slot of the same name once for each row. The file tests share one contract: a successful load
// returns a buffer that the caller releases with std::free, while a refused load returns null and
// leaves the size argument as it was. Files are created under the current directory and stay there
// when a row ends, so the names used by different rows must not clash.
class APIUtilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pathFunctions_data();
    void pathFunctions();
    void fileLoadGivesNullForNothingToRead_data();
    void fileLoadGivesNullForNothingToRead();
    void fileLoadReadsWholeRegularFiles_data();
    void fileLoadReadsWholeRegularFiles();
    void fileLoadRejectsFilesWhoseLengthIsNotTheirContent_data();
    void fileLoadRejectsFilesWhoseLengthIsNotTheirContent();
    void dateTimeCompareOrdersByModificationTime();
    void randomDateTimeKeepsTodaysYearAndDay();

private:
    // Gives an absolute path in the current directory without creating anything. The directory
    // must start without these names, because mkdir and mkfifo fail on a name that already exists.
    QString scratch(const QString& name) const { return QDir::current().absoluteFilePath(name); }
};

// Qt Test runs this once before the other slots. The pattern in
// randomDateTimeKeepsTodaysYearAndDay accepts only a time such as 13:45:09, so another locale's
// form, for instance with AM or PM, would fail there.
void APIUtilityTest::initTestCase()
{
    // %X is the locale's time of day; the POSIX form is two-digit fields joined by ":".
    std::setlocale(LC_TIME, "C");
}

void APIUtilityTest::pathFunctions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("extension");

    struct Case
    {
        const char* row;
        QString path;
        QString fileName;
        QString parent;
        QString extension;
    };
    // The expected parents fit one rule: drop a single trailing slash, then cut at the last slash
    // left. So "a/b/c/" gives "a/b", and "a/b//" becomes "a/b/" and then also "a/b". A path with
    // no slash is its own parent, as "Trim1.obj" shows. The extension is what follows the last
    // point of the file name, so a point in a folder name does not count and ".profile" yields
    // "profile".
    const Case cases[] = {
        {"empty text", "", "", "", ""},
        {"name alone", "Trim1.obj", "Trim1.obj", "Trim1.obj", "obj"},
        {"nested path", "a/b/c", "c", "a/b", ""},
        {"trailing slash", "a/b/c/", "", "a/b", ""},
        {"one folder, trailing slash", "a/b/", "", "a", ""},
        {"two trailing slashes", "a/b//", "", "a/b", ""},
        {"slash alone", "/", "", "", ""},
        {"root child", "/a", "a", "", ""},
        {"one separator", "a/b", "b", "a", ""},
        {"drive letter", "C:/sample_assets/project/sample_zprj.zprj", "sample_zprj.zprj", "C:/sample_assets/project",
         "zprj"},
        {"backslashes are ordinary", "C:\\assets\\Trim1.obj", "C:\\assets\\Trim1.obj", "C:\\assets\\Trim1.obj", "obj"},
        {"last point only", "dir/archive.tar.gz", "archive.tar.gz", "dir", "gz"},
        {"point only in a folder", "folder.old/file", "file", "folder.old", ""},
        {"name ending in a point", "x/name.", "name.", "x", ""},
        {"hidden name", "x/.profile", ".profile", "x", "profile"},
        {"fabric file", "Cotton_Gabardine.zfab", "Cotton_Gabardine.zfab", "Cotton_Gabardine.zfab", "zfab"},
    };
    for (const Case& c : cases)
        QTest::addRow("%s", c.row) << c.path << c.fileName << c.parent << c.extension;
}

void APIUtilityTest::pathFunctions()
{
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    QFETCH(QString, parent);
    QFETCH(QString, extension);
    // The three results are checked on the same path, but a failing QCOMPARE leaves the slot, so
    // the later ones go unchecked for that row.
    QCOMPARE(GetOnlyFileName(path), fileName);
    QCOMPARE(GetParentFolderPath(path), parent);
    QCOMPARE(GetFileExtension(path), extension);
}

// The rows carry just a word for the kind of path. The object itself is made in the test slot,
// where it lives as long as the call that needs it.
void APIUtilityTest::fileLoadGivesNullForNothingToRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty path") << "empty";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("directory") << "directory";
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("local socket") << "socket";
    QTest::newRow("character device") << "device";
    QTest::newRow("file without read permission") << "unreadable";
    QTest::newRow("length beyond 32 bits") << "huge";
    QTest::newRow("NUL after the name of an existing file") << "nul";
}

void APIUtilityTest::fileLoadGivesNullForNothingToRead()
{
    QFETCH(QString, kind);
    QString path;
    // Declared outside the branches so that it is still listening when the file is loaded; a
    // server local to its branch would be closed before then.
    QLocalServer server;
    // The kind "empty" matches no branch, which leaves path as the empty string it was built as.
    if (kind == "missing") {
        path = scratch("missing.bin");
    } else if (kind == "directory") {
        path = scratch("folder");
        QVERIFY(QDir::current().mkdir("folder"));
    } else if (kind == "fifo") {
        // Opening a FIFO for reading blocks until a writer comes; none ever does here.
        path = scratch("pipe");
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "socket") {
        // The access option takes effect only when set before listen. An absolute path is used as
        // the socket's own name, and it has to fit the short limit the system puts on socket
        // addresses.
        server.setSocketOptions(QLocalServer::UserAccessOption);
        path = scratch("socket");
        QVERIFY(server.listen(path));
    } else if (kind == "device") {
        path = "/dev/null";
    } else if (kind == "unreadable") {
        // The superuser can open the file whatever its mode, so the load would succeed and the row
        // would prove nothing.
        if (geteuid() == 0)
            QSKIP("root reads files regardless of permissions");
        path = scratch("locked.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("secret");
        file.close();
        // With the owner's write bit alone left, opening the file for reading is refused although
        // it exists and has content.
        QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    } else if (kind == "nul") {
        // Cut at the NUL, the path would name this file.
        QFile file(scratch("real.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("content");
        file.close();
        path = scratch("real.bin") + QChar(0) + QStringLiteral("tail");
    } else if (kind == "huge") {
        path = scratch("huge.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length becomes 4294967301 bytes, whose low 32 bits are 5. A loader that narrowed the
        // length before checking it would return a five-byte buffer here instead of null.
        // Extending the file writes no data, so little disk space is needed where sparse files are
        // supported.
        if (!file.resize(hugeLength))
            QSKIP("this file system cannot hold a sparse file of more than 4 GiB");
    }

    // Starting from a conspicuous value shows whether a refused load wrote to size; starting from
    // 0 would hide a stray reset to zero.
    unsigned int size = untouchedSize;
    unsigned char* buffer = FileLoadViaString(path, size);
    QVERIFY(!buffer);
    QCOMPARE(size, untouchedSize);
    std::free(buffer);
}

void APIUtilityTest::fileLoadReadsWholeRegularFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    // An empty regular file is a success: the buffer must be non-null with size 0, which sets it
    // apart from the null of a refused load.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text") << QByteArray("plain text\n");
    QByteArray binary;
    // As 7 is odd, each run of 256 bytes holds all byte values once, with a NUL at 0, 256, 512 and
    // so on; i = 37 gives 259 % 256 = 3. The total of 70000 also exceeds what 16 bits can count.
    for (int i = 0; i < 70000; ++i)
        binary.append(static_cast<char>(i * 7 % 256));
    QTest::newRow("binary with NULs, larger than a stream buffer") << binary;
}

void APIUtilityTest::fileLoadReadsWholeRegularFiles()
{
    QFETCH(QByteArray, content);
    // The row's tag becomes the file name, for example "empty_file", so each row writes a file of
    // its own.
    const QString path = scratch(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
    // Closing flushes what QFile still buffers; without it the loader could see a shorter file.
    file.close();

    unsigned int size = untouchedSize;
    unsigned char* buffer = FileLoadViaString(path, size);
    QVERIFY(buffer);
    QCOMPARE(size, static_cast<unsigned int>(content.size()));
    // The length is passed explicitly because the content may hold NULs, at which a plain C string
    // would end.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer), static_cast<int>(size)), content);
    std::free(buffer);
}

void APIUtilityTest::fileLoadRejectsFilesWhoseLengthIsNotTheirContent_data()
{
    QTest::addColumn<QString>("path");
    // Reports a page but reads back far fewer bytes.
    QTest::newRow("content shorter than the length") << "/sys/kernel/mm/transparent_hugepage/enabled";
}

void APIUtilityTest::fileLoadRejectsFilesWhoseLengthIsNotTheirContent()
{
    QFETCH(QString, path);
    // Kernels and containers without this entry skip the row, since a missing file would give null
    // for a different reason.
    if (!QFileInfo(path).isFile())
        QSKIP("this kernel file is not available here");
    unsigned int size = untouchedSize;
    unsigned char* buffer = FileLoadViaString(path, size);
    QVERIFY(!buffer);
    QCOMPARE(size, untouchedSize);
    std::free(buffer);
}

void APIUtilityTest::dateTimeCompareOrdersByModificationTime()
{
    QString older = scratch("older.txt");
    QString newer = scratch("newer.txt");
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    // Times are set explicitly, one minute apart, so the order does not depend on how fast the
    // files are made or how finely the file system keeps time.
    for (const auto& [path, time] : {std::pair(older, base), std::pair(newer, base.addSecs(60))}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // setFileTime needs an open file. Nothing is written afterwards, so closing does not move
        // the time again.
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    QVERIFY(dateTimeCompare(older, newer));
    QVERIFY(!dateTimeCompare(newer, older));
    // A file is not earlier than itself: the comparison is strict, as a sorting predicate has to
    // be.
    QVERIFY(!dateTimeCompare(older, older));
}

void APIUtilityTest::randomDateTimeKeepsTodaysYearAndDay()
{
    const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})\\.(\\d{2}):(\\d{2}):(\\d{2})$"));
    // The month and time vary from call to call, so many calls are made to give an out-of-range
    // field a chance to show.
    for (int call = 0; call < 200; ++call) {
        // The date is read on both sides of the call because midnight may pass in between; the
        // text may then carry either day.
        const QDate before = QDate::currentDate();
        const QString text = GetRandomDateTimer();
        const QDate after = QDate::currentDate();
        const QRegularExpressionMatch match = shape.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const int year = match.captured(1).toInt();
        const int day = match.captured(3).toInt();
        // Year and day must come from the same reading. Around New Year, the old year with day 01
        // matches neither date and fails.
        QVERIFY2((year == before.year() && day == before.day()) || (year == after.year() && day == after.day()),
                 qPrintable(text));
        const int month = match.captured(2).toInt();
        // The month is checked for range alone and is not tied to today, so on a 31st a text with
        // month 02 passes.
        QVERIFY2(month >= 1 && month <= 12, qPrintable(text));
        // No lower bound is needed, as the pattern admits two digits and no sign.
        QVERIFY2(match.captured(4).toInt() <= 23, qPrintable(text));
        QVERIFY2(match.captured(5).toInt() <= 59, qPrintable(text));
        QVERIFY2(match.captured(6).toInt() <= 59, qPrintable(text));
    }
}

ZEV_TEST_MAIN(APIUtilityTest)
#include "tst_apiutility.moc"
