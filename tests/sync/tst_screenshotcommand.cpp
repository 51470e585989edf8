// zevhost screenshot against the built plug-in: the sync window shown by the menu action,
// with the asked-for choices made, saved as a PNG file; UPLOAD's progress window and
// error box, and the box after a cancelled wait; the line edits' frames. UPLOAD runs where
// nothing listens on the sync port (the test holds it).

#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QPainter>
#include <QTcpServer>

#include <cmath>

// Each test runs zevhost as a child process and then judges its exit code, its output and the PNG
// file it left in the test's current directory. Several tests reuse the name window.png, so the
// exit code has to be checked before a picture is read, or a picture of an earlier run could be
// judged instead.
class ScreenshotCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void savesThePictureOfTheSyncWindow();
    void windowImagesArePutIntoTheStorageFolderWhenMissing_data();
    void windowImagesArePutIntoTheStorageFolderWhenMissing();
    void labelTextTakesTheHostsPalette_data();
    void labelTextTakesTheHostsPalette();
    void controlsStandOutInTheHostsPalette_data();
    void controlsStandOutInTheHostsPalette();
    void lineEditFramesStandOutInTheHostsPalette_data();
    void lineEditFramesStandOutInTheHostsPalette();
    void uploadPicturesTakeTheHostsPalette_data();
    void uploadPicturesTakeTheHostsPalette();
    void refusesABoxTheWindowDoesNotHave();
    void refusesAnUploadPictureItCannotTake_data();
    void refusesAnUploadPictureItCannotTake();

private:
    static ZevhostRun zevhost(const QStringList& arguments);
};

// Puts the screenshot command in front of the arguments. Tests of other commands (sync, signin,
// settings) call runZevhost() themselves.
ZevhostRun ScreenshotCommandTest::zevhost(const QStringList& arguments)
{
    return runZevhost(QStringList {QStringLiteral("screenshot")} + arguments);
}

void ScreenshotCommandTest::savesThePictureOfTheSyncWindow()
{
    // Rows 0 and 2 and the GLB output are checked; row 1 and the turntable stay unchecked, which
    // gives the comparisons below both states in both groups.
    const ZevhostRun run = zevhost({QStringLiteral("--output"), QStringLiteral("window.png"), QStringLiteral("--check"),
                                    QStringLiteral("0,2"), QStringLiteral("--glb")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("window.png"));
    QCOMPARE(run.outText(), path + QLatin1Char('\n'));

    const QImage image(path, "PNG");
    // The height depends on the colorway rows, at 25 pixels each: 350 with the three rows here,
    // 325 in the tests that name two.
    QCOMPARE(image.size(), QSize(240, 350));
    // A point on the title bar's fill. The mask drops the alpha byte, so the colours alone are
    // compared.
    QCOMPARE(image.pixel(170, 20) & RGB_MASK, qRgb(34, 34, 36) & RGB_MASK);

    // The check marks of the three colorway rows and the two output rows: checked rows
    // look alike and differ from unchecked ones.
    auto indicator = [&image](int top) { return image.copy(QRect(20, top, 18, 20)); };
    // The tops 85, 110 and 135 are colorway rows 0, 1 and 2; 175 is GLB and 200 is RENDER
    // TURNTABLE.
    QCOMPARE(indicator(85), indicator(135));
    // Without this difference the equalities would also hold for a window that draws no check
    // marks at all.
    QVERIFY(indicator(85) != indicator(110));
    QCOMPARE(indicator(175), indicator(85));
    QCOMPARE(indicator(200), indicator(110));
}

namespace {

// The order matters: the test collects the copied names in this order and compares the list with a
// row's own, so the lists in the data rows have to follow it.
const QStringList WINDOW_IMAGES {"logo.png", "logo@2x.png", "m1.png",
                                 "m1@2x.png", "c1.png",      "c1@2x.png", "tandro-sync-black.svg"};

// The test below deletes this folder with all it holds before each row, so it has to run with a
// home directory whose contents may be lost.
QString storageFolder()
{
    return QDir::homePath() + QStringLiteral("/Documents/zev/Assets/Tandro/");
}

// A file that cannot be read gives a marker text instead of an empty array, so it is not mistaken
// for an empty file.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The title bar as the window paints it with the given images, each over the bar's fill,
// inside the window's border.
QImage titleBarWith(const QImage& logo, const QImage& minimise, const QImage& close)
{
    QImage bar(240, 34, QImage::Format_RGB32);
    bar.fill(QColor(34, 34, 36));
    QPainter painter(&bar);
    painter.setPen(QColor(63, 63, 63));
    // The rectangle is taller than the 34 rows of this image, so its top and sides are drawn and
    // its bottom edge, at row 40, is cut off. With a pen one pixel wide, the width of 239 puts the
    // right side in the last column, 239.
    painter.drawRect(QRect(0, 0, 239, 40));
    // Drawing a null image does nothing, so an image that the window lacks is passed as a null one
    // and leaves the bare fill.
    painter.drawImage(QPoint(10, 3), logo);
    painter.drawImage(QPoint(190, 9), minimise);
    painter.drawImage(QPoint(216, 9), close);
    return bar;
}

// The picture's title bar without the heading's text between the logo and the icons.
QImage titleBarImagesOf(QImage picture)
{
    // The picture is a copy of the caller's, so painting over it changes nothing there. The fill
    // covers columns 40 to 184 and starts at row 1, which keeps the border's top line and the
    // icons from column 190 on.
    QPainter painter(&picture);
    painter.fillRect(QRect(40, 1, 145, 33), QColor(34, 34, 36));
    // Images of different formats do not compare equal even when their pixels match, so the format
    // is made that of titleBarWith().
    return picture.copy(0, 0, 240, 34).convertToFormat(QImage::Format_RGB32);
}

} // namespace

void ScreenshotCommandTest::windowImagesArePutIntoTheStorageFolderWhenMissing_data()
{
    QTest::addColumn<QStringList>("arguments");
    // What the storage folder holds before: "logo.png" a picture of the user's own,
    // "m1.png" a broken link.
    QTest::addColumn<QStringList>("before");
    // The images copied from the installed set.
    QTest::addColumn<QStringList>("copied");

    const QStringList screenshot {"screenshot", "--output", "window.png"};
    QTest::addRow("screenshot, fresh storage folder") << screenshot << QStringList() << WINDOW_IMAGES;
    QTest::addRow("sync, fresh storage folder") << QStringList {"sync"} << QStringList() << WINDOW_IMAGES;
    // The two names already present are left out of the expected copies: a link counts as present
    // although its target does not exist.
    QTest::addRow("a logo of the user's own and a link stay")
        << screenshot << QStringList {"logo.png", "m1.png"}
        << QStringList {"logo@2x.png", "m1@2x.png", "c1.png", "c1@2x.png", "tandro-sync-black.svg"};
    // With this option nothing is copied, and the title bar is then expected to show no images.
    QTest::addRow("--no-window-images") << screenshot + QStringList {"--no-window-images"} << QStringList()
                                        << QStringList();
    QTest::addRow("sync --no-window-images")
        << QStringList {"sync", "--no-window-images"} << QStringList() << QStringList();
}

void ScreenshotCommandTest::windowImagesArePutIntoTheStorageFolderWhenMissing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, before);
    QFETCH(QStringList, copied);

    // Each row starts without the folder, so nothing copied in an earlier row can pass for a copy
    // made in this one. Removing a folder that does not exist succeeds too.
    QVERIFY(QDir(storageFolder()).removeRecursively());
    QImage ownLogo(20, 20, QImage::Format_RGB32);
    ownLogo.fill(QColor(200, 0, 0));
    if (!before.isEmpty()) {
        QVERIFY(QDir().mkpath(storageFolder()));
        QVERIFY(ownLogo.save(storageFolder() + QStringLiteral("logo.png")));
        // The relative target names no file, so the link is broken from the start.
        QVERIFY(QFile::link(QStringLiteral("nowhere.png"), storageFolder() + QStringLiteral("m1.png")));
    }
    // Read before zevhost runs, to show afterwards that the user's file was left as it was. In
    // rows without such a file this is the marker text, so a logo that turned up without being
    // expected would fail against it.
    const QByteArray ownLogoFile = contentsOf(storageFolder() + QStringLiteral("logo.png"));

    const ZevhostRun run = runZevhost(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    // A run that succeeds must not warn either, whether it copied the images, kept existing ones
    // or was told to leave them out.
    QCOMPARE(run.errText(), QString());

    const QString installed = qEnvironmentVariable("ZEV_TEST_SOURCE_DIR") + QStringLiteral("/resources/window-images/");
    QStringList found;
    for (const QString& name : WINDOW_IMAGES) {
        const QString path = storageFolder() + name;
        // A name is expected to be a copy, a link left in place, the user's own logo or absent.
        // The link has to be asked about before exists(), which follows links and would report the
        // broken one as absent.
        if (copied.contains(name)) {
            QCOMPARE(contentsOf(path), contentsOf(installed + name));
            found.append(name);
        } else if (QFileInfo(path).isSymLink()) {
            QCOMPARE(QFileInfo(path).symLinkTarget(), QDir(storageFolder()).absoluteFilePath("nowhere.png"));
            // A copy written through the link would have created its target, so the missing target
            // shows that nothing was written there.
            QVERIFY(!QFileInfo::exists(storageFolder() + QStringLiteral("nowhere.png")));
        } else if (QFileInfo::exists(path)) {
            // The logo is the one regular file that may be there without having been copied.
            QCOMPARE(name, QStringLiteral("logo.png"));
            QCOMPARE(contentsOf(path), ownLogoFile);
        }
    }
    // Only names from copied get into found, so this fails when a row expects a name that
    // WINDOW_IMAGES lacks, which the loop would never have looked at.
    QCOMPARE(found, copied);
    // The sync rows save no picture, so they end with the check of the folder.
    if (!arguments.contains(QStringLiteral("--output")))
        return;

    // The window shows what the storage folder held when the plug-in started.
    const QImage picture(QStringLiteral("window.png"), "PNG");
    // An image that was not copied becomes a null one, which leaves a gap in the expected bar.
    // That is the case for m1.png behind the broken link.
    const auto image = [&](const char* name) {
        return copied.contains(QLatin1String(name)) ? QImage(installed + QLatin1String(name)) : QImage();
    };
    // The user's logo of 20 by 20 pixels, drawn at column 10, ends before column 40, where the
    // heading's text is painted over.
    const QImage logo = before.contains(QStringLiteral("logo.png")) ? ownLogo : image("logo.png");
    QCOMPARE(titleBarImagesOf(picture), titleBarWith(logo, image("m1.png"), image("c1.png")));
}

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb pixel)
{
    // Turns a channel from 0 to 255 into linear light from 0 to 1. Dark values take the straight
    // part of the curve: 10 / 255 is about 0.0392 and is divided by 12.92, while 11 / 255 is about
    // 0.0431 and takes the power.
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b)
{
    // Sorting the two luminances makes the order of the arguments irrelevant. The result runs from
    // 1 for equal colours to 21 for black and white, 1.05 / 0.05.
    const double lighter = qMax(luminance(a), luminance(b));
    const double darker = qMin(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The text drawn in an area of a picture: the pixel that stands out most from the
// background there.
QRgb textIn(const QImage& image, const QRect& area, QRgb background)
{
    // Starts from the background itself, at contrast 1. An area where nothing is drawn therefore
    // returns the background, and the callers' checks fail on it. The blended pixels at the edges
    // of letters lie closer to the background, so the full text colour wins.
    QRgb text = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (contrast(image.pixel(x, y), background) > contrast(text, background))
                text = image.pixel(x, y);
        }
    }
    return text;
}

// Passes when the text is light on its dark background, at a contrast of at least 7:1, or,
// for Qt's default palette, darker than its background.
void verifyTextColour(QRgb text, QRgb background, bool lightText)
{
    // A failed QVERIFY2 returns from this helper alone and not from the test that called it, so
    // the calls stand last in their tests. On the row fill 34, 34, 36, with a luminance of about
    // 0.016, a contrast of 7 needs text of a luminance of about 0.41.
    const QByteArray found = QByteArray::number(qRed(text)) + ',' + QByteArray::number(qGreen(text)) + ','
        + QByteArray::number(qBlue(text)) + " at contrast " + QByteArray::number(contrast(text, background));
    if (lightText)
        QVERIFY2(luminance(text) > luminance(background) && contrast(text, background) >= 7, found.constData());
    else
        QVERIFY2(luminance(text) < luminance(background), found.constData());
}

} // namespace

void ScreenshotCommandTest::labelTextTakesTheHostsPalette_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("lightText");

    QTest::addRow("the host's dark palette") << QStringList() << true;
    QTest::addRow("Qt's default palette") << QStringList {"--qt-palette"} << false;
}

void ScreenshotCommandTest::labelTextTakesTheHostsPalette()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, lightText);
    // One named colorway leaves a single row, whose label is measured below.
    const ZevhostRun run = zevhost(QStringList {"--output", "window.png", "--colorways", "Navy Blazer"} + arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    const QImage image(QStringLiteral("window.png"), "PNG");

    // The colorway row's label, right of its check mark, on the row's own background; its
    // text is the pixel that stands out most from that background.
    const QRect label(40, 86, 150, 18);
    const QRgb background = qRgb(34, 34, 36);
    // Makes sure that the area lies on the expected fill; otherwise the contrast would be measured
    // against a colour that is not behind the text.
    QCOMPARE(image.pixel(label.topRight()) & RGB_MASK, background & RGB_MASK);
    verifyTextColour(textIn(image, label, background), background, lightText);
}

void ScreenshotCommandTest::controlsStandOutInTheHostsPalette_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRgb>("background");
    // An indicator's frame must be whole: every pixel along the sides of what stands out.
    QTest::addColumn<bool>("closedFrame");

    const QRgb row = qRgb(34, 34, 36);
    // Two colorways with the first checked and GLB on leave the second row, RENDER TURNTABLE and
    // NEW VERSION unchecked, which are the boxes the rows below look at.
    const QStringList colorways {"--colorways", "Navy Blazer,Sand Melange", "--check", "0", "--glb"};
    // The check marks' places, as the test of the picture above finds them.
    QTest::addRow("unchecked colorway box") << colorways << QRect(20, 110, 18, 20) << row << true;
    // The output rows sit 25 pixels higher than in the window with three colorways, so RENDER
    // TURNTABLE is at 175 here, where GLB was there.
    QTest::addRow("unchecked RENDER TURNTABLE") << colorways << QRect(20, 175, 18, 20) << row << true;
    QTest::addRow("unchecked NEW VERSION") << colorways << QRect(20, 215, 18, 20) << row << true;
    // The empty NEW VERSION name field, below the NEW VERSION row, on the window's own fill.
    QTest::addRow("empty NEW VERSION name field")
        << colorways + QStringList {"--new-version", ""} << QRect(12, 242, 216, 26) << qRgb(45, 45, 46) << true;
    // UPLOAD of a window with two rows, inside its black border, while it runs.
    QTest::addRow("disabled UPLOAD's text")
        << colorways + QStringList {"--upload-running"} << QRect(47, 287, 146, 21) << qRgb(0, 112, 192) << false;
}

void ScreenshotCommandTest::controlsStandOutInTheHostsPalette()
{
    QFETCH(QStringList, arguments);
    QFETCH(QRect, area);
    QFETCH(QRgb, background);
    QFETCH(bool, closedFrame);
    const ZevhostRun run = zevhost(QStringList {"--output", "window.png"} + arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    const QImage image(QStringLiteral("window.png"), "PNG");
    QCOMPARE(image.size(), QSize(240, 325));
    // The area's top right corner has to be bare background, or the rows' coordinates no longer
    // fit the window.
    QCOMPARE(image.pixel(area.topRight()) & RGB_MASK, background & RGB_MASK);

    // What stands out: the pixels at 3:1 or more against the background.
    const QRgb strongest = textIn(image, area, background);
    const QByteArray found = QByteArray::number(qRed(strongest)) + ',' + QByteArray::number(qGreen(strongest)) + ','
        + QByteArray::number(qBlue(strongest)) + " at contrast " + QByteArray::number(contrast(strongest, background));
    // Controls need 3:1 here, less than the 7:1 asked of label text on the dark palette. The
    // message gives the colour found and its contrast.
    QVERIFY2(contrast(strongest, background) >= 3, found.constData());
    if (!closedFrame)
        return;
    auto standsOut = [&](int x, int y) { return contrast(image.pixel(x, y), background) >= 3; };
    // Grows from an empty rectangle to the bounds of the pixels that stand out. Its sides are then
    // the lines on which a frame has to be drawn.
    QRect frame;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (standsOut(x, y))
                frame |= QRect(x, y, 1, 1);
        }
    }
    // A speck or a short line has small bounds, and the loops below would find few or no points to
    // test in it, so it is refused first.
    QVERIFY2(frame.width() >= 10 && frame.height() >= 10,
             qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    // Its sides, whole; the corners may be rounded (a line edit's by two pixels).
    QStringList gaps;
    // right() is the last column inside the rectangle, so two columns are skipped at each end: a
    // frame from column 20 to 37 is tested from 22 to 35.
    for (int x = frame.left() + 2; x < frame.right() - 1; ++x) {
        for (int y : {frame.top(), frame.bottom()}) {
            if (!standsOut(x, y))
                gaps.append(QStringLiteral("%1,%2").arg(x).arg(y));
        }
    }
    for (int y = frame.top() + 2; y < frame.bottom() - 1; ++y) {
        for (int x : {frame.left(), frame.right()}) {
            if (!standsOut(x, y))
                gaps.append(QStringLiteral("%1,%2").arg(x).arg(y));
        }
    }
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join(QLatin1Char(' '))));
}

namespace {

// The places of a picture's empty line edits: the rectangles their fill of the given colour
// covers, at least 40 by 8 pixels.
QVector<QRect> fieldsFilledWith(const QImage& image, QRgb fill)
{
    // A flood fill from each matching pixel not yet seen. Pixels joined by a side form one patch,
    // of which the bounding rectangle is kept; seen is indexed row by row, as y * width + x.
    QVector<QRect> fields;
    QVector<bool> seen(image.width() * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (seen[y * image.width() + x] || (image.pixel(x, y) & RGB_MASK) != (fill & RGB_MASK))
                continue;
            QRect field;
            QVector<QPoint> pending {QPoint(x, y)};
            seen[y * image.width() + x] = true;
            while (!pending.isEmpty()) {
                // Taking the last point makes this a stack. The order in which a patch is walked
                // does not matter, as its bounds come out the same.
                const QPoint point = pending.takeLast();
                field |= QRect(point, QSize(1, 1));
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint next = point + step;
                    // The bounds have to be tested first: a column of -1 would otherwise index the
                    // previous row's last entry in seen.
                    if (!image.rect().contains(next) || seen[next.y() * image.width() + next.x()]
                        || (image.pixel(next) & RGB_MASK) != (fill & RGB_MASK))
                        continue;
                    // Marked when queued and not when taken, so a point with several neighbours in
                    // the patch is queued once.
                    seen[next.y() * image.width() + next.x()] = true;
                    pending.append(next);
                }
            }
            // Leaves out small patches that happen to have the fill's colour, so that they are not
            // tested for a frame.
            if (field.width() >= 40 && field.height() >= 8)
                fields.append(field);
        }
    }
    return fields;
}

} // namespace

void ScreenshotCommandTest::lineEditFramesStandOutInTheHostsPalette_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("fields");

    // The dialogs' fields are filled with the palette's base colour, on the window colour.
    QTest::addRow("sign-in dialog") << QStringList {"signin", "--cancel", "--screenshot", "dialog.png"} << 2;
    QTest::addRow("PLM settings page") << QStringList {"settings", "--screenshot", "dialog.png"} << 3;
}

void ScreenshotCommandTest::lineEditFramesStandOutInTheHostsPalette()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, fields);
    const ZevhostRun run = runZevhost(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    const QImage image(QStringLiteral("dialog.png"), "PNG");
    const QRgb window = qRgb(53, 53, 53);
    // The window colour is the one the frames are measured against, so the picture must really
    // show it.
    QCOMPARE(image.pixel(1, 1) & RGB_MASK, window & RGB_MASK);

    const QVector<QRect> found = fieldsFilledWith(image, qRgb(35, 35, 35));
    // Without this, a picture in which no field was found would pass, as the loop below would have
    // nothing to do.
    QVERIFY2(found.size() >= fields, qPrintable(QString::number(found.size())));
    // Every point along each side, away from the rounded corners, has a frame pixel of 3:1
    // or more against the window within three pixels outside the fill.
    for (const QRect& field : found) {
        QStringList faint;
        // Looks from a point on the fill's edge one, two and three pixels outwards and keeps the
        // best contrast. For a left edge at column 20 these are columns 19, 18 and 17. Points
        // outside the picture are skipped, so an edge with nothing beyond it counts as faint, at
        // 0.00.
        auto framed = [&](QPoint from, QPoint outward) {
            double strongest = 0;
            for (int distance = 1; distance <= 3; ++distance) {
                const QPoint at = from + outward * distance;
                if (image.rect().contains(at))
                    strongest = qMax(strongest, contrast(image.pixel(at), window));
            }
            if (strongest < 3)
                faint.append(QStringLiteral("%1,%2 (%3)").arg(from.x()).arg(from.y()).arg(strongest, 0, 'f', 2));
        };
        for (int x = field.left() + 3; x <= field.right() - 3; ++x) {
            framed(QPoint(x, field.top()), QPoint(0, -1));
            framed(QPoint(x, field.bottom()), QPoint(0, 1));
        }
        for (int y = field.top() + 3; y <= field.bottom() - 3; ++y) {
            framed(QPoint(field.left(), y), QPoint(-1, 0));
            framed(QPoint(field.right(), y), QPoint(1, 0));
        }
        // Five points are enough to show where a frame is faint, and the message stays readable.
        QCOMPARE(faint.mid(0, 5), QStringList());
    }
}

void ScreenshotCommandTest::uploadPicturesTakeTheHostsPalette_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Where the picture's text lies, as parts of its width and height: the progress
    // window's label; the error box's texts, right of its icon and above its button.
    QTest::addColumn<QRectF>("textArea");
    QTest::addColumn<QSize>("minimumSize");
    QTest::addColumn<bool>("lightText");

    // Each list chooses an output, because without --glb or --turntable UPLOAD sends nothing and
    // has no window or box to show; the refusals tested further down cover that case.
    const QStringList progress {"--progress", "--check", "0,1", "--glb", "--turntable"};
    const QStringList errorBox {"--error-box", "--check", "0", "--glb"};
    const QStringList waiting {"--waiting", "--check", "0", "--glb"};
    const QStringList cancelAfterSend {"--cancel-after-send", "--check", "0", "--glb"};
    // The areas are fractions because a dialog's size follows its texts and font and is not fixed
    // as the sync window's is.
    const QRectF label(0, 0, 1, 0.28);
    const QRectF boxTexts(0.2, 0, 0.8, 0.75);
    QTest::addRow("progress window, the host's dark palette") << progress << label << QSize(150, 60) << true;
    QTest::addRow("progress window, Qt's default palette")
        << progress + QStringList {"--qt-palette"} << label << QSize(150, 60) << false;
    QTest::addRow("wait window, the host's dark palette") << waiting << label << QSize(150, 60) << true;
    QTest::addRow("wait window, Qt's default palette")
        << waiting + QStringList {"--qt-palette"} << label << QSize(150, 60) << false;
    QTest::addRow("error box, the host's dark palette") << errorBox << boxTexts << QSize(250, 150) << true;
    QTest::addRow("error box, Qt's default palette")
        << errorBox + QStringList {"--qt-palette"} << boxTexts << QSize(250, 150) << false;
    QTest::addRow("box after a cancel once sent, the host's dark palette")
        << cancelAfterSend << boxTexts << QSize(250, 150) << true;
}

void ScreenshotCommandTest::uploadPicturesTakeTheHostsPalette()
{
    QFETCH(QStringList, arguments);
    QFETCH(QRectF, textArea);
    QFETCH(QSize, minimumSize);
    QFETCH(bool, lightText);
    const ZevhostRun run = zevhost(QStringList {"--output", "upload.png"} + arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    QCOMPARE(run.errText(), QString());
    QCOMPARE(run.outText(), QDir::current().absoluteFilePath(QStringLiteral("upload.png")) + QLatin1Char('\n'));

    // A dialog's size: room for its texts and its button, less than a screen.
    const QImage image(QStringLiteral("upload.png"), "PNG");
    QVERIFY2(image.width() >= minimumSize.width() && image.height() >= minimumSize.height() && image.width() <= 800
                 && image.height() <= 600,
             qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));

    // The dialog's own background shows at its corner.
    const QRgb background = image.pixel(1, 1);
    // For a box of 250 by 150 pixels, the error box's fractions give an area from column 50, 200
    // wide and 113 high.
    const QRect area(qRound(textArea.x() * image.width()), qRound(textArea.y() * image.height()),
                     qRound(textArea.width() * image.width()), qRound(textArea.height() * image.height()));
    verifyTextColour(textIn(image, area & image.rect(), background), background, lightText);
}

void ScreenshotCommandTest::refusesABoxTheWindowDoesNotHave()
{
    // The window has three colorway rows when none are named, numbered from 0, so 3 is the first
    // number past the end.
    const ZevhostRun run = zevhost(
        {QStringLiteral("--output"), QStringLiteral("none.png"), QStringLiteral("--check"), QStringLiteral("3")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.outText(), QString());
    QCOMPARE(run.errText(), QStringLiteral("zevhost: the sync window has no colorway box 3\n"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("none.png")));
}

void ScreenshotCommandTest::refusesAnUploadPictureItCannotTake_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Something listens on the sync port while zevhost runs.
    QTest::addColumn<bool>("portTaken");
    // In these rows 64 goes with options that exclude each other, and the usage lines follow the
    // message; 1 goes with a picture that could not be taken, with the message alone.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    // Keeps %1 for the option's name, which each row fills in as the message quotes it.
    const QString portTaken
        = QStringLiteral("zevhost: something listens on port 55862 of this machine; --%1 presses "
                         "UPLOAD only while nothing does (in a network namespace of its own, say)\n");
    QTest::addRow("--progress, the sync port taken")
        << QStringList {"--progress", "--check", "0", "--glb"} << true << 1 << portTaken.arg("progress");
    QTest::addRow("--error-box, the sync port taken")
        << QStringList {"--error-box", "--check", "0", "--glb"} << true << 1 << portTaken.arg("error-box");
    QTest::addRow("--waiting, the sync port taken")
        << QStringList {"--waiting", "--check", "0", "--glb"} << true << 1 << portTaken.arg("waiting");
    // The options contradict each other whatever the port's state, so the port is left free.
    QTest::addRow("--waiting with --progress")
        << QStringList {"--waiting", "--progress", "--glb"} << false << 64
        << QStringLiteral("zevhost: screenshot takes --waiting without --progress, --error-box or --upload-running\n"
                          "Usage: zevhost screenshot [options]\n"
                          "'zevhost screenshot --help' lists its options.\n");
    QTest::addRow("--cancel-after-send, the sync port taken")
        << QStringList {"--cancel-after-send", "--check", "0", "--glb"} << true << 1
        << portTaken.arg("cancel-after-send");
    QTest::addRow("--cancel-after-send with --waiting")
        << QStringList {"--cancel-after-send", "--waiting", "--glb"} << false << 64
        << QStringLiteral("zevhost: screenshot takes --cancel-after-send without --progress, --error-box, "
                          "--upload-running or --waiting\n"
                          "Usage: zevhost screenshot [options]\n"
                          "'zevhost screenshot --help' lists its options.\n");
    // Neither output is chosen, so UPLOAD has nothing to send; the port is free, and the message
    // has to name the missing request.
    QTest::addRow("--cancel-after-send, nothing to send")
        << QStringList {"--cancel-after-send", "--check", "0"} << false << 1
        << QStringLiteral("zevhost: UPLOAD sent no request to wait for (it sends only with --glb or "
                          "--turntable)\n");
    QTest::addRow("--waiting, nothing to send")
        << QStringList {"--waiting", "--check", "0"} << false << 1
        << QStringLiteral("zevhost: UPLOAD showed no progress window for its wait (it sends only with --glb or "
                          "--turntable)\n");
    QTest::addRow("both") << QStringList {"--progress", "--error-box", "--glb"} << false << 64
                          << QStringLiteral("zevhost: screenshot takes --progress or --error-box, not both\n"
                                            "Usage: zevhost screenshot [options]\n"
                                            "'zevhost screenshot --help' lists its options.\n");
    QTest::addRow("--progress, nothing to write")
        << QStringList {"--progress", "--check", "0"} << false << 1
        << QStringLiteral("zevhost: UPLOAD showed no progress window (it shows while the host writes: check --glb "
                          "or --turntable)\n");
    QTest::addRow("--error-box, nothing to send")
        << QStringList {"--error-box", "--check", "0"} << false << 1
        << QStringLiteral("zevhost: UPLOAD showed no \"Connection error \" box (it sends only with --glb or "
                          "--turntable)\n");
}

void ScreenshotCommandTest::refusesAnUploadPictureItCannotTake()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, portTaken);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    // Declared outside the condition so that it holds the port until the row ends. Its destructor
    // then frees the port for the next row.
    QTcpServer listener;
    if (portTaken)
        QVERIFY2(listener.listen(QHostAddress::LocalHost, 55862), qPrintable(listener.errorString()));
    const ZevhostRun run = zevhost(QStringList {"--output", "refused.png"} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.outText(), QString());
    QCOMPARE(run.errText(), error);
    QVERIFY(!QFileInfo::exists(QStringLiteral("refused.png")));
    // Refused before UPLOAD: nobody was contacted.
    QVERIFY(!listener.waitForNewConnection(0));
}

// The macro sets the offscreen platform in this process's environment when none is set, and
// zevhost's runs start from that environment, so they need no display either.
ZEV_TEST_MAIN(ScreenshotCommandTest)

#include "tst_screenshotcommand.moc"
