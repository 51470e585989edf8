// The sync window at a device pixel ratio of 2 (this program runs with QT_SCALE_FACTOR=2):
// the window images come from their "@2x" files where the storage folder has them and
// are drawn sharp over the same logical pixels; the layout stays in logical pixels.

#include "host/fakes/GarmentHost.h"
#include "sample/SampleConstants.h"
#include "sync/Qt3.h"
#include "tests/support/TestMain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>

using ZEVAPI::QtRender;

namespace {

// Plants image files in the storage folder, lets a QtRender load them, and checks first which file
// each image member came from and then where its pixels land. Files have to be written before the
// QtRender is constructed, because the members are read right after construction, without the
// window being shown. The windowImages table drives writing, checking and removal alike, so a new
// image needs one row there plus its entries in the expected lists. cleanup removes the files
// after each row, so no row sees the images of the one before.
const QRgb ROW_FILL = qRgb(34, 34, 36) & RGB_MASK;
const QRgb PLAIN = qRgb(200, 0, 0) & RGB_MASK;
const QRgb STRIPE_A = qRgb(0, 200, 0) & RGB_MASK;
const QRgb STRIPE_B = qRgb(0, 0, 200) & RGB_MASK;

enum class File { None, Plain, Striped, Unreadable, TooWide };

// A plain image is one colour; a striped one alternates its colours from pixel column to
// pixel column, which only a drawing at full resolution keeps apart.
void writeImage(const QString& name, File kind, const QSize& size)
{
    const QString path = SAMPLE_STORAGE_DIRECTORY + name;
    if (kind == File::None)
        return;
    if (kind == File::Unreadable) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("not a picture") > 0);
        return;
    }
    // One pixel wider than a window image may be, whatever its place.
    QImage image(kind == File::TooWide ? QSize(4097, size.height()) : size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled. The fill is also the whole content
    // of the plain and the too wide image.
    image.fill(QColor(PLAIN));
    if (kind == File::Striped) {
        // Only the striped kind gets here, so size is the image's real size. Even columns get
        // STRIPE_A and odd ones STRIPE_B.
        for (int x = 0; x < size.width(); ++x) {
            for (int y = 0; y < size.height(); ++y)
                image.setPixel(x, y, x % 2 ? STRIPE_B : STRIPE_A);
        }
    }
    QVERIFY(image.save(path, "PNG"));
}

// Sizes and positions are logical. The doubled file is written at twice logicalSize, and the
// member pointer lets one loop read each image out of a window.
struct WindowImage
{
    const char* plainName;
    const char* doubledName;
    QSize logicalSize;
    QPoint drawnAt;
    QImage QtRender::*member;
};

const WindowImage windowImages[] = {
    {"logo.png", "logo@2x.png", {24, 24}, {10, 3}, &QtRender::logoImage},
    {"m1.png", "m1@2x.png", {12, 12}, {190, 9}, &QtRender::minimizeImage},
    {"c1.png", "c1@2x.png", {12, 12}, {216, 9}, &QtRender::closeImage},
};

} // namespace

// Lets QtTest carry the enum through its data table, which stores values as QVariant.
Q_DECLARE_METATYPE(File)

class SyncWindowHiDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void imageFiles_data();
    void imageFiles();
    void doubledImagesAreDrawnSharpInTheirLogicalPlace();

private:
    ZEVHost::GarmentHost host;
};

void SyncWindowHiDpiTest::initTestCase()
{
    // Checked before anything is created, since the tests write and delete files in the storage
    // folder. A failure here makes QtTest skip the test functions.
    QVERIFY2(qEnvironmentVariableIsSet("ZEV_TEST_SANDBOX"), "run through tests/sandbox.sh");
    QVERIFY2(qFuzzyCompare(qApp->devicePixelRatio(), 2.0), "run with QT_SCALE_FACTOR=2");
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
}

void SyncWindowHiDpiTest::cleanup()
{
    host.uninstall();
    for (const WindowImage& image : windowImages) {
        // remove just returns false for a file that the row never wrote, so the result is not
        // checked.
        QFile::remove(SAMPLE_STORAGE_DIRECTORY + QLatin1String(image.plainName));
        QFile::remove(SAMPLE_STORAGE_DIRECTORY + QLatin1String(image.doubledName));
    }
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void SyncWindowHiDpiTest::imageFiles_data()
{
    QTest::addColumn<File>("plain");
    QTest::addColumn<File>("doubled");
    // Pixel size / device pixel ratio of each loaded image, "null" for none.
    QTest::addColumn<QStringList>("loaded");

    // The logo is 24x24 logical, so its doubled file has 48x48 pixels at ratio 2. The other two go
    // from 12x12 to 24x24.
    const QStringList fromDoubled = {"48x48/2", "24x24/2", "24x24/2"};
    const QStringList fromPlain = {"24x24/1", "12x12/1", "12x12/1"};
    QTest::newRow("both files: the @2x one") << File::Plain << File::Striped << fromDoubled;
    QTest::newRow("only the @2x file") << File::None << File::Striped << fromDoubled;
    QTest::newRow("no @2x file: the plain one") << File::Plain << File::None << fromPlain;
    QTest::newRow("unreadable @2x file: the plain one") << File::Plain << File::Unreadable << fromPlain;
    QTest::newRow("@2x file over the size limit: the plain one") << File::Plain << File::TooWide << fromPlain;
    QTest::newRow("neither file") << File::None << File::None << QStringList {"null", "null", "null"};
}

void SyncWindowHiDpiTest::imageFiles()
{
    QFETCH(File, plain);
    QFETCH(File, doubled);
    QFETCH(QStringList, loaded);

    for (const WindowImage& image : windowImages) {
        writeImage(QLatin1String(image.plainName), plain, image.logicalSize);
        writeImage(QLatin1String(image.doubledName), doubled, image.logicalSize * 2);
    }
    QtRender window;
    QStringList actual;
    for (const WindowImage& image : windowImages) {
        const QImage& loadedImage = window.*image.member;
        // A ratio of 2.0 is formatted as "2", which gives strings such as "48x48/2".
        actual.append(loadedImage.isNull() ? QStringLiteral("null")
                                           : QStringLiteral("%1x%2/%3")
                                                 .arg(loadedImage.width())
                                                 .arg(loadedImage.height())
                                                 .arg(loadedImage.devicePixelRatio()));
    }
    QCOMPARE(actual, loaded);
}

void SyncWindowHiDpiTest::doubledImagesAreDrawnSharpInTheirLogicalPlace()
{
    // Both files exist, with the plain one in solid PLAIN, so drawing the wrong file fails at the
    // first pixel compared.
    for (const WindowImage& image : windowImages) {
        writeImage(QLatin1String(image.plainName), File::Plain, image.logicalSize);
        writeImage(QLatin1String(image.doubledName), File::Striped, image.logicalSize * 2);
    }
    host.setColorways({QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")});
    host.install();
    QtRender window;
    window.viewWindow();
    QCOMPARE(window.geometry(), QRect(200, 200, 240, 350));
    QCOMPARE(window.colorwayBoxes[2]->geometry(), QRect(20, 135, 200, 20));
    QCOMPARE(window.uploadButton->geometry(), QRect(45, 310, 150, 25));

    const QPixmap grabbed = window.grab();
    QCOMPARE(grabbed.devicePixelRatio(), 2.0);
    const QImage pixels = grabbed.toImage();
    QCOMPARE(pixels.size(), QSize(480, 700));
    for (const WindowImage& image : windowImages) {
        // Device pixels: the image covers 2 x its logical rectangle, one image pixel each.
        const QRect covered(image.drawnAt * 2, image.logicalSize * 2);
        // One row through the middle is enough, as the stripes are vertical. For the logo, covered
        // runs from x 20 to 67 and from y 6 to 53, so y is 29.
        const int y = covered.center().y();
        for (int x = covered.left(); x <= covered.right(); ++x) {
            // Counted from the image's left edge, so a shift by one device pixel swaps the colours
            // and fails, as does any scaling that blends or doubles columns.
            const QRgb expected = (x - covered.left()) % 2 ? STRIPE_B : STRIPE_A;
            QVERIFY2((pixels.pixel(x, y) & RGB_MASK) == expected,
                     qPrintable(QStringLiteral("%1 at device pixel %2,%3").arg(image.doubledName).arg(x).arg(y)));
        }
        // QRect::right() is the last column inside, so the next one, 68 for the logo, must already
        // show the row's fill. With the check below the image this catches one drawn too large.
        QCOMPARE(pixels.pixel(covered.right() + 1, y) & RGB_MASK, ROW_FILL);
        QCOMPARE(pixels.pixel(covered.center().x(), covered.bottom() + 1) & RGB_MASK, ROW_FILL);
    }
}

ZEV_TEST_MAIN(SyncWindowHiDpiTest)

#include "tst_syncwindowhidpi.moc"
