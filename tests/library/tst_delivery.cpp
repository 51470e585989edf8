// Thumbnails, previews and files of the tab's items as the host receives them: the
// host's own reads for its files, the library's reads for plain files, and the host
// calls each delivery makes.

#include "host/fakes/GarmentHost.h"
#include "plugin/LibraryWindowImplPlugin.h"
#include "sample/APIStorage.h"
#include "sample/SampleConstants.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TestItem.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>

#include <cstdlib>

#include <sys/stat.h>

using ZEVAPI::LibraryWindowImplPlugin;
using ZEVAPISample::APIStorage;

namespace {

// Writes small files into the storage folder, stores items that name them, and asks the plugin for
// their bytes through deliver(). Depending on the test, the checks cover whether bytes came, the
// bytes themselves, the reported size and the calls recorded in the host's log. QtTest runs init()
// before each test function and each data row, so the log compared at the end holds the calls of
// that one run. Where a refusal is tested, size starts at a nonzero value, because a refused
// delivery must leave it as it was.
enum class Delivery { Thumbnail, Preview, File };

// An item named after its file.
void store(const QString& id, const QString& filePath, const QString& thumbnailPath = QString(),
           const QString& previewPath = QString())
{
    // With thumbnail and preview left empty, picture deliveries fall back to the item's own file;
    // the tests that pass only an ID and a file rely on this.
    TestItem(id).name(filePath).file(filePath).thumbnail(thumbnailPath).preview(previewPath).store();
}

// Gives false when the file cannot be opened or takes fewer bytes than given. The file is closed
// on return, so a delivery that follows reads the complete content.
bool writeStored(const QString& name, const QByteArray& bytes)
{
    QFile file(SAMPLE_STORAGE_DIRECTORY + name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray samplePng()
{
    return ZEVHost::GarmentHost::pngOf(QColor(10, 120, 200), 16);
}

} // namespace

// Lets QtTest carry the enum in a data column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Delivery)

class DeliveryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void unknownIdGivesNothing();
    void failedEmbeddedReadIsFinal_data();
    void failedEmbeddedReadIsFinal();
    void embeddedPicturesComeFromTheHost_data();
    void embeddedPicturesComeFromTheHost();
    void previewReadAlwaysGetsZero_data();
    void previewReadAlwaysGetsZero();
    void plainImageFileIsReadWhole_data();
    void plainImageFileIsReadWhole();
    void otherFilesHaveNoPicture();
    void picturesOfWhatIsNoFileAreNotAskedFor_data();
    void picturesOfWhatIsNoFileAreNotAskedFor();
    void noUtilityInterfaceMeansNoPicture();
    void fileIsReadWithoutTheHost_data();
    void fileIsReadWithoutTheHost();

private:
    // Calls one delivery; the bytes are copied out and the buffer released with free().
    bool deliver(Delivery delivery, const std::string& id, unsigned int& size, QByteArray& bytes);

    LibraryWindowImplPlugin plugin;
    ZEVHost::GarmentHost host;
};

// A null buffer is the only sign of refusal: bytes then stays untouched and size keeps what the
// plugin left in it. An empty file is no refusal, since it gives a non-null buffer with size 0.
bool DeliveryTest::deliver(Delivery delivery, const std::string& id, unsigned int& size, QByteArray& bytes)
{
    unsigned char* buffer = nullptr;
    switch (delivery) {
    case Delivery::Thumbnail:
        buffer = plugin.GetPNGThumbnail(id, size);
        break;
    case Delivery::Preview:
        buffer = plugin.GetPreviewImage(id, size);
        break;
    case Delivery::File:
        buffer = plugin.GetFile(id, size);
        break;
    }
    if (!buffer)
        return false;
    // Taking the length from size keeps NUL bytes inside the content. This constructor makes a
    // deep copy, so the buffer may be released right after it, but not before.
    bytes = QByteArray(reinterpret_cast<const char*>(buffer), int(size));
    std::free(buffer);
    return true;
}

void DeliveryTest::initTestCase()
{
    // writeStored() creates files but no folders, so the storage folder has to exist before the
    // first test. mkpath() also succeeds when it is already there.
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
}

void DeliveryTest::init()
{
    APIStorage::getInstance()->clear();
    // Undoes the switch set by failedEmbeddedReadIsFinal(); without this the later tests of
    // embedded pictures would get refusals.
    host.setEmbeddedReadsFail(false);
    host.install();
    // Cleared last, so that nothing recorded during the set-up counts as a call of the test.
    host.log().clear();
}

void DeliveryTest::cleanupTestCase()
{
    APIStorage::getInstance()->clear();
    host.uninstall();
}

// One item is stored and its file exists, so a refusal comes from the ID that does not match and
// not from an empty storage.
void DeliveryTest::unknownIdGivesNothing()
{
    QVERIFY(writeStored(QStringLiteral("known.png"), samplePng()));
    store(QStringLiteral("KNOWN"), QStringLiteral("known.png"));
    for (Delivery delivery : {Delivery::Thumbnail, Delivery::Preview, Delivery::File}) {
        unsigned int size = 777;
        QByteArray bytes;
        QVERIFY(!deliver(delivery, "UNKNOWN", size, bytes));
        QCOMPARE(size, 777u);
    }
    // The log runs on through the loop, so one comparison covers all three deliveries: an unknown
    // ID is refused before the host is asked anything.
    QCOMPARE(host.log().calls(), QStringList());
}

void DeliveryTest::failedEmbeddedReadIsFinal_data()
{
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<QString>("readCall");
    // The %1 is filled with the stored file's full path in the test, where that path is known.
    QTest::newRow("thumbnail") << Delivery::Thumbnail << "ReadEmbeddedThumbnail(%1)";
    QTest::newRow("preview") << Delivery::Preview << "ReadEmbeddedPreview(%1, 0)";
}

void DeliveryTest::failedEmbeddedReadIsFinal()
{
    QFETCH(Delivery, delivery);
    QFETCH(QString, readCall);
    // The file exists and is readable, so a fallback to reading it would deliver bytes.
    QVERIFY(writeStored(QStringLiteral("damaged.zprj"), "not a picture"));
    store(QStringLiteral("DAMAGED"), QStringLiteral("damaged.zprj"));
    // The host still answers that the file has embedded pictures; only the read that follows
    // fails.
    host.setEmbeddedReadsFail(true);

    unsigned int size = 5;
    QByteArray bytes;
    QVERIFY(!deliver(delivery, "DAMAGED", size, bytes));
    QCOMPARE(size, 5u);
    const QString path = SAMPLE_STORAGE_DIRECTORY + QStringLiteral("damaged.zprj");
    // Exactly two calls: after the failed read there is neither a second attempt nor an
    // IsDirectImageFile question, which would be the way to reading the file as a plain image.
    QCOMPARE(host.log().calls(), (QStringList {"HasEmbeddedPictures(" + path + ")", readCall.arg(path)}));
}

void DeliveryTest::embeddedPicturesComeFromTheHost_data()
{
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("readCall");
    // Both rows use the same file and so the same colour; the side length, 64 or 256 pixels, is
    // what tells a thumbnail from a preview in the delivered bytes.
    QTest::newRow("thumbnail") << Delivery::Thumbnail << 64 << "ReadEmbeddedThumbnail(%1)";
    QTest::newRow("preview") << Delivery::Preview << 256 << "ReadEmbeddedPreview(%1, 0)";
}

void DeliveryTest::embeddedPicturesComeFromTheHost()
{
    QFETCH(Delivery, delivery);
    QFETCH(int, pixels);
    QFETCH(QString, readCall);
    // Thumbnail and preview name another host file than the item's own; paths reach
    // the host as UTF-8.
    const QString pictures = QStringLiteral("Ärmel_拉链.zfab");
    const QByteArray content = "fabric 42";
    QVERIFY(writeStored(pictures, content));
    // The item's own sleeve.zfab is not written here, so bytes can only match if the separate
    // pictures file was used.
    store(QStringLiteral("SLEEVE"), QStringLiteral("sleeve.zfab"), pictures, pictures);

    unsigned int size = 0;
    QByteArray bytes;
    // The item is stored as SLEEVE and asked for as sleeve: the lookup ignores the case of the ID.
    QVERIFY(deliver(delivery, "sleeve", size, bytes));
    const QByteArray expected
        = ZEVHost::GarmentHost::pngOf(ZEVHost::GarmentHost::colorOf(QString::fromLatin1(content.toHex())), pixels);
    QCOMPARE(bytes, expected);
    QCOMPARE(size, unsigned(expected.size()));
    const QString path = SAMPLE_STORAGE_DIRECTORY + pictures;
    QCOMPARE(host.log().calls(), (QStringList {"HasEmbeddedPictures(" + path + ")", readCall.arg(path)}));
}

void DeliveryTest::previewReadAlwaysGetsZero_data()
{
    QTest::addColumn<QString>("fileName");
    // One row for each of six host file kinds, named after its file, so a failure shows the
    // extension concerned.
    for (const char* name : {"fabric.zfab", "stitch.sst", "project.zprj", "avatar.avt", "garment.zpac", "ring.trm"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void DeliveryTest::previewReadAlwaysGetsZero()
{
    QFETCH(QString, fileName);
    QVERIFY(writeStored(fileName, "content"));
    store(QStringLiteral("ITEM"), fileName);
    unsigned int size = 0;
    QByteArray bytes;
    QVERIFY(deliver(Delivery::Preview, "ITEM", size, bytes));
    // Looks at the preview reads alone and leaves out the HasEmbeddedPictures question. The
    // one-entry list also shows that a delivery reads the preview once.
    QCOMPARE(host.log().callsNamed(QStringLiteral("ReadEmbeddedPreview")),
             QStringList {"ReadEmbeddedPreview(" + SAMPLE_STORAGE_DIRECTORY + fileName + ", 0)"});
}

void DeliveryTest::plainImageFileIsReadWhole_data()
{
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<QString>("thumbnailPath");
    QTest::addColumn<QString>("read");
    const auto row = [](const char* name, Delivery delivery, const QString& thumbnailPath, const QString& read) {
        QTest::addRow("%s", name) << delivery << thumbnailPath << read;
    };
    row("thumbnail", Delivery::Thumbnail, "Trim1_thumb.png", "Trim1_thumb.png");
    row("preview", Delivery::Preview, "Trim1_thumb.png", "Trim1_thumb.png");
    // Only the last part of a path counts: C:/assets/Trim1_thumb.png is looked for as
    // Trim1_thumb.png in the storage folder.
    row("thumbnail in a folder of its own", Delivery::Thumbnail, "C:/assets/Trim1_thumb.png", "Trim1_thumb.png");
    row("empty thumbnail path: the file stands in", Delivery::Thumbnail, "", "Trim1.jpg");
}

void DeliveryTest::plainImageFileIsReadWhole()
{
    QFETCH(Delivery, delivery);
    QFETCH(QString, thumbnailPath);
    QFETCH(QString, read);
    const QByteArray png = samplePng();
    // The length 12 is needed because the literal holds NUL bytes; it takes in the 11 written
    // characters and the closing NUL. With 300 zero bytes and 2 end bytes the file has 314 bytes.
    // There is no image data to decode between the markers, so only an unconverted read can match,
    // even for a thumbnail asked for as PNG.
    const QByteArray jpg = QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 12) + QByteArray(300, '\0') + "\xff\xd9";
    // Both files exist in each row, so choosing the wrong one shows up as different bytes.
    QVERIFY(writeStored(QStringLiteral("Trim1_thumb.png"), png));
    QVERIFY(writeStored(QStringLiteral("Trim1.jpg"), jpg));
    store(QStringLiteral("TRIM_1"), QStringLiteral("Trim1.jpg"), thumbnailPath, thumbnailPath);

    unsigned int size = 0;
    QByteArray bytes;
    QVERIFY(deliver(delivery, "TRIM_1", size, bytes));
    const QByteArray& expected = read.endsWith(QLatin1String(".png")) ? png : jpg;
    QCOMPARE(bytes, expected);
    QCOMPARE(size, unsigned(expected.size()));
    const QString path = SAMPLE_STORAGE_DIRECTORY + read;
    // The host is asked two questions but reads nothing: once it calls the file a direct image,
    // the library reads the bytes itself.
    QCOMPARE(host.log().calls(),
             (QStringList {"HasEmbeddedPictures(" + path + ")", "IsDirectImageFile(" + path + ")"}));
}

void DeliveryTest::otherFilesHaveNoPicture()
{
    QVERIFY(writeStored(QStringLiteral("notes.txt"), "text"));
    store(QStringLiteral("NOTES"), QStringLiteral("notes.txt"));
    for (Delivery delivery : {Delivery::Thumbnail, Delivery::Preview}) {
        unsigned int size = 9;
        QByteArray bytes;
        QVERIFY(!deliver(delivery, "NOTES", size, bytes));
        QCOMPARE(size, 9u);
    }
    const QString path = SAMPLE_STORAGE_DIRECTORY + QStringLiteral("notes.txt");
    const QStringList oneDelivery {"HasEmbeddedPictures(" + path + ")", "IsDirectImageFile(" + path + ")"};
    // The log is not cleared between the two deliveries, so the same pair of questions appears
    // twice, once for the thumbnail and once for the preview.
    QCOMPARE(host.log().calls(), oneDelivery + oneDelivery);
}

void DeliveryTest::picturesOfWhatIsNoFileAreNotAskedFor_data()
{
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<QString>("kind");
    // The host calls, "%1" standing for the path.
    QTest::addColumn<QStringList>("calls");

    const QList<QPair<Delivery, QString>> deliveries
        = {{Delivery::Thumbnail, "ReadEmbeddedThumbnail(%1)"}, {Delivery::Preview, "ReadEmbeddedPreview(%1, 0)"}};
    for (const auto& delivery : deliveries) {
        const char* name = delivery.first == Delivery::Thumbnail ? "thumbnail" : "preview";
        // These four exist at the path but are no regular files. Their empty call lists demand
        // that the refusal comes before even HasEmbeddedPictures is asked.
        for (const char* kind : {"FIFO", "socket", "folder", "link to a device"})
            QTest::addRow("%s of a %s", name, kind) << delivery.first << kind << QStringList();
        // A missing file is the host's to judge, as before.
        QTest::addRow("%s of a missing file", name)
            << delivery.first << "missing" << QStringList {"HasEmbeddedPictures(%1)", delivery.second};
    }
}

void DeliveryTest::picturesOfWhatIsNoFileAreNotAskedFor()
{
    QFETCH(Delivery, delivery);
    QFETCH(QString, kind);
    QFETCH(QStringList, calls);

    // A host file kind, so that the host would be asked to read the pictures embedded in it.
    const QString path = SAMPLE_STORAGE_DIRECTORY + QStringLiteral("odd.zfab");
    // A row that stops at a failed check skips the removal at its end. Whatever it left has to go
    // first, or mkfifo() and the others would find the path taken. The first call removes files,
    // links, FIFOs and sockets, the second a folder.
    QFile::remove(path);
    QDir(path).removeRecursively();
    // Declared outside the branches because the socket has to stay in place until the delivery is
    // over; the server's destructor would close it.
    QLocalServer server;
    // For "missing" no branch applies and the path stays absent after the removals above.
    if (kind == "FIFO") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "socket") {
        server.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(server.listen(path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "link to a device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    }
    store(QStringLiteral("ODD"), QStringLiteral("odd.zfab"));

    unsigned int size = 11;
    QByteArray bytes;
    {
        // The stand-in host blocks when it opens a FIFO for reading.
        HangGuard guard("a picture delivery", std::chrono::seconds(20));
        QVERIFY(!deliver(delivery, "ODD", size, bytes));
    }
    QCOMPARE(size, 11u);
    // Changes the row's fetched copy in place. An empty list stays empty, while
    // HasEmbeddedPictures(%1) receives the full path.
    for (QString& call : calls)
        call = call.arg(path);
    QCOMPARE(host.log().calls(), calls);
    server.close();
    QFile::remove(path);
    QDir(path).removeRecursively();
}

void DeliveryTest::noUtilityInterfaceMeansNoPicture()
{
    QVERIFY(writeStored(QStringLiteral("pic.png"), samplePng()));
    store(QStringLiteral("PIC"), QStringLiteral("pic.png"));
    // Has to come after init(), which installs the host. Pictures need this interface to ask about
    // the file; the file delivery below does without it.
    ZEVAPI::APICommand::getInstance()->SetUtilityAPI(nullptr);
    for (Delivery delivery : {Delivery::Thumbnail, Delivery::Preview}) {
        unsigned int size = 3;
        QByteArray bytes;
        QVERIFY(!deliver(delivery, "PIC", size, bytes));
        QCOMPARE(size, 3u);
    }
    unsigned int size = 3;
    QByteArray bytes;
    QVERIFY(deliver(Delivery::File, "PIC", size, bytes));
    QCOMPARE(bytes, samplePng());
    QCOMPARE(host.log().calls(), QStringList());
}

void DeliveryTest::fileIsReadWithoutTheHost_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QByteArray>("bytes");
    // The 12 bytes are given with their length because a NUL follows "ZEV"; without it the
    // expected content would end after three bytes.
    QTest::newRow("host file, read as it is") << QByteArray("HOST") << true << QByteArray("ZEV\0garment\n", 12);
    // All nine bytes of the ID reach the plugin, since a std::string keeps the NUL. The lookup
    // stops at it and finds HOST.
    QTest::newRow("ID read up to the first NUL")
        << QByteArray("HOST\0junk", 9) << true << QByteArray("ZEV\0garment\n", 12);
    QTest::newRow("empty file") << QByteArray("EMPTY") << true << QByteArray();
    QTest::newRow("missing file") << QByteArray("MISSING") << false << QByteArray();
    QTest::newRow("directory in its place") << QByteArray("DIRECTORY") << false << QByteArray();
    QTest::newRow("empty file path") << QByteArray("NO_PATH") << false << QByteArray();
}

void DeliveryTest::fileIsReadWithoutTheHost()
{
    QFETCH(QByteArray, id);
    QFETCH(bool, delivered);
    QFETCH(QByteArray, bytes);
    QVERIFY(writeStored(QStringLiteral("garment.zpac"), QByteArray("ZEV\0garment\n", 12)));
    QVERIFY(writeStored(QStringLiteral("empty.trm"), QByteArray()));
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY + QStringLiteral("folder.zfab")));
    // The stored path names a folder that plays no part: garment.zpac is read from the storage
    // folder.
    store(QStringLiteral("HOST"), QStringLiteral("C:/sample_assets/garment.zpac"));
    store(QStringLiteral("EMPTY"), QStringLiteral("empty.trm"));
    store(QStringLiteral("MISSING"), QStringLiteral("missing.zfab"));
    store(QStringLiteral("DIRECTORY"), QStringLiteral("folder.zfab"));
    store(QStringLiteral("NO_PATH"), QString());

    unsigned int size = 1234;
    QByteArray read;
    QCOMPARE(deliver(Delivery::File, id.toStdString(), size, read), delivered);
    if (delivered) {
        QCOMPARE(read, bytes);
        // For the empty file this shows size going from 1234 to 0, which sets a delivery of
        // nothing apart from a refusal.
        QCOMPARE(size, unsigned(bytes.size()));
    } else {
        QCOMPARE(size, 1234u);
    }
    QCOMPARE(host.log().calls(), QStringList());
}

ZEV_TEST_MAIN(DeliveryTest)
#include "tst_delivery.moc"
