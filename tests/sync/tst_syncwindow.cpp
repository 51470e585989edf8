// The sync window's shell: layout by the colorway count, painted pixels, dragging by the
// title bar, the minimise and close areas, the reset of choices on reopening, its keys,
// tooltips and accessible names.

#include "host/fakes/GarmentHost.h"
#include "sample/SampleConstants.h"
#include "sync/Qt3.h"
#include "tests/support/SlotTable.h"
#include "tests/support/TestMain.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

using ZEVAPI::QtRender;

namespace {

// The colours are masked with RGB_MASK because the probes compare pixels masked the same way, so
// the alpha byte never decides a match. A colour added here needs the mask too, or comparisons
// with it fail.
const QRgb BACKGROUND = qRgb(45, 45, 46) & RGB_MASK;
const QRgb ROW_FILL = qRgb(34, 34, 36) & RGB_MASK;
const QRgb FRAME = qRgb(63, 63, 63) & RGB_MASK;
const QRgb BLACK = qRgb(0, 0, 0) & RGB_MASK;
// These three colours are the test's own: writeImage() fills the icon files with them. They differ
// from the window's greys and from each other, so a single pixel tells which icon was drawn, or
// that none was.
const QRgb LOGO = qRgb(200, 0, 0) & RGB_MASK;
const QRgb MINIMIZE_ICON = qRgb(0, 200, 0) & RGB_MASK;
const QRgb CLOSE_ICON = qRgb(0, 0, 200) & RGB_MASK;

// Names count from 0, so "Colorway 0" belongs to colorwayBox0 in the expected layouts. A count of
// 0 gives an empty list, which stands for a garment without colorways.
QStringList colorwayNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("Colorway %1").arg(i));
    return names;
}

QString rectText(const QRect& rect)
{
    // For example, a rectangle at x 20, y 85 that is 200 wide and 20 high becomes "20,85 200x20",
    // the form in which the expected layouts are written.
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Every widget of the window, one line each, in the window's member order.
QString layoutOf(const QtRender& window)
{
    QStringList lines;
    lines.append(QStringLiteral("window %1 minimum %2x%3")
                     .arg(rectText(window.geometry()))
                     .arg(window.minimumWidth())
                     .arg(window.minimumHeight()));
    // A hidden colorway box is listed without its rectangle and text, since what it kept from an
    // earlier layout is not part of the result. isHidden() asks about the box itself, not about
    // whether the window is on screen.
    for (const QCheckBox* box : window.colorwayBoxes) {
        if (box->isHidden())
            lines.append(box->objectName() + QStringLiteral(" hidden"));
        else
            lines.append(QStringLiteral("%1 %2 \"%3\"").arg(box->objectName(), rectText(box->geometry()), box->text()));
    }
    // Unlike the colorway boxes, these widgets are listed with their rectangle even when hidden.
    // This lets the layouts check where the version field will appear while it is still out of
    // sight.
    const QList<const QWidget*> others = {window.exportGlbBox, window.renderTurntableBox, window.newVersionBox,
                                          window.versionNameEdit, window.uploadButton};
    for (const QWidget* widget : others) {
        lines.append(QStringLiteral("%1 %2%3").arg(widget->objectName(), rectText(widget->geometry()),
                                                   widget->isHidden() ? QStringLiteral(" hidden") : QString()));
    }
    return lines.join(QLatin1Char('\n'));
}

// What the user has chosen, and where the window is.
QString choicesOf(const QtRender& window)
{
    // One sign per colorway box, hidden boxes included, so the text has as many signs as the
    // window has boxes: boxes 0 and 2 checked out of eight gives "x-x-----". The check boxes
    // further down print as 1 or 0.
    QStringList boxes;
    for (const QCheckBox* box : window.colorwayBoxes)
        boxes.append(box->isChecked() ? QStringLiteral("x") : QStringLiteral("-"));
    return QStringLiteral("colorways %1 glb %2 turntable %3 new version %4 name \"%5\" %6 at %7,%8")
        .arg(boxes.join(QString()))
        .arg(window.exportGlbBox->isChecked())
        .arg(window.renderTurntableBox->isChecked())
        .arg(window.newVersionBox->isChecked())
        .arg(window.versionNameEdit->text())
        .arg(window.versionNameEdit->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"))
        .arg(window.pos().x())
        .arg(window.pos().y());
}

// The format is passed apart from the name, so a test can store BMP or JPEG data under a name
// ending in .png. QVERIFY returns from this helper alone: the test is marked as failed, but its
// caller runs on. The storage folder must exist already.
void writeImage(const QString& name, const QSize& size, QRgb color, const char* format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    // QColor built from a QRgb ignores the alpha byte, so the masked constants, whose alpha is 0,
    // still give an opaque fill.
    image.fill(QColor(color));
    QVERIFY(image.save(SAMPLE_STORAGE_DIRECTORY + name, format));
}

// The event goes straight to the window and is handled before this returns, without hit testing,
// so a child widget under the point does not take it. The local and global points are independent,
// which lets a test keep the cursor on one spot of the window while the screen position changes.
void sendMouse(QWidget& window, QEvent::Type type, const QPoint& local, const QPoint& global)
{
    // As in Qt's own events, a release reports the state after the button went up, so no button is
    // held. A move has no button of its own but reports the left one as held.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

// What a tooltip label shows of a text: rich text for what looks like markup, else as it is.
QString shownText(const QString& toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    // Converting back to plain text decodes the entities: a tooltip holding "&lt;b&gt;" is read as
    // "<b>", as the user would see it. A tooltip that put the name in unescaped would lose its
    // tags here and no longer equal the name.
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// A widget without an accessible interface gives a marker text instead of a crash, so the
// comparison fails with a message that says why.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<no accessible interface>");
}

// One pixel to check: the point is in window coordinates, the colour is already masked, and the
// text names the spot in the failure message. The text is kept as a bare pointer, so it must be a
// string literal or something else that outlives the test data.
struct Probe
{
    QPoint point;
    QRgb color;
    const char* what;
};

} // namespace

// The declaration lets addColumn() and QFETCH carry the list as test data. It has to stand outside
// the unnamed namespace, because it specialises a template from Qt's headers.
Q_DECLARE_METATYPE(QList<Probe>)

class SyncWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the tests through these private slots and runs them in the order declared.
    // initTestCase() runs once before the others, and a slot ending in _data supplies the rows for
    // the slot of the same name without that ending.
    void initTestCase();
    // Qt Test calls this after every test row, also after a failed one, so a row starts with an
    // empty storage folder whatever the row before it wrote.
    void cleanup();
    void layoutFollowsTheColorwayCount_data();
    void layoutFollowsTheColorwayCount();
    void paintsTitleBarRowsAndBorder_data();
    void paintsTitleBarRowsAndBorder();
    void imagesAreReadUnderTheirOwnNamesOnly();
    void paintsNothingAfterCloseThisWindow();
    void dragStartsOnlyInTheTitleBar_data();
    void dragStartsOnlyInTheTitleBar();
    void dragEndingOnTheCloseIconMovesThenCloses();
    void releaseOnTitleBarIcons_data();
    void releaseOnTitleBarIcons();
    void reopeningResetsTheChoices();
    void metaObjectAndWidgetsStayFixed();
    void keys_data();
    void keys();
    void heldEnterClicksOnce();
    void openingFocusesTheFirstChoice_data();
    void openingFocusesTheFirstChoice();
    void checkingNewVersionFocusesTheField_data();
    void checkingNewVersionFocusesTheField();
    void colorwayBoxesShowTheirFullNames_data();
    void colorwayBoxesShowTheirFullNames();
    void colorwayNamesAreDrawnAsWritten_data();
    void colorwayNamesAreDrawnAsWritten();
    void accessibleNames();
    void plainImagesAtRatioOne();
    void windowImagesArePngIconsAlone_data();
    void windowImagesArePngIconsAlone();

private:
    // One host serves all the tests. A test whose result depends on the number of colorways
    // therefore sets them itself before it opens the window, rather than rely on what an earlier
    // test left.
    ZEVHost::GarmentHost host;
};

// The sandbox check must come first, since cleanup() deletes the whole storage folder. When
// initTestCase() fails, Qt Test runs none of the test functions, so nothing is deleted under a
// real HOME.
void SyncWindowTest::initTestCase()
{
    // The window reads its images from the storage folder under HOME: only in a sandbox.
    QVERIFY2(qEnvironmentVariableIsSet("ZEV_TEST_SANDBOX"), "run through tests/sandbox.sh");
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
    // A garment is open, so that a key that presses UPLOAD meets no refusal; with no output
    // checked, the click writes and sends nothing.
    host.setOpenFilePath(QDir::current().absoluteFilePath(QStringLiteral("coat.zprj")));
}

// The tests hold their window as a local variable, so it is destroyed before this runs. The folder
// is removed with its contents and made again, because writeImage() does not create it.
void SyncWindowTest::cleanup()
{
    host.uninstall();
    host.log().clear();
    QVERIFY(QDir(SAMPLE_STORAGE_DIRECTORY).removeRecursively());
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY));
    // Catches a top-level widget that outlives its test, such as a window created on the heap and
    // not deleted. It would otherwise take focus or activation from the windows of later tests.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The expected numbers follow from n, the colorway rows shown. Row i stands at y 85 + 25 * i, the
// GLB box at 100 + 25 * n, UPLOAD at 235 + 25 * n, and the window is 275 + 25 * n high. For n = 3
// that gives 175, 310 and 350. A change of the row height has to be carried through all the
// layouts.
void SyncWindowTest::layoutFollowsTheColorwayCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("withExport");
    QTest::addColumn<QString>("layout");

    // Shared by two rows: a window that cannot ask for colorways, because the export interface is
    // missing, must look just like one whose garment has none, even though the host holds three.
    const QString noRows
        = QStringLiteral("window 200,200 240x275 minimum 240x275\n"
                         "colorwayBox0 hidden\ncolorwayBox1 hidden\ncolorwayBox2 hidden\ncolorwayBox3 hidden\n"
                         "colorwayBox4 hidden\ncolorwayBox5 hidden\ncolorwayBox6 hidden\ncolorwayBox7 hidden\n"
                         "exportGlbBox 20,100 200x20\n"
                         "renderTurntableBox 20,125 200x20\n"
                         "newVersionBox 20,165 200x20\n"
                         "versionNameEdit 15,195 210x20 hidden\n"
                         "uploadButton 45,235 150x25");
    QTest::newRow("no colorways") << 0 << true << noRows;
    QTest::newRow("no export interface") << 3 << false << noRows;
    QTest::newRow("3 colorways") << 3 << true
                                 << QStringLiteral("window 200,200 240x350 minimum 240x350\n"
                                                   "colorwayBox0 20,85 200x20 \"Colorway 0\"\n"
                                                   "colorwayBox1 20,110 200x20 \"Colorway 1\"\n"
                                                   "colorwayBox2 20,135 200x20 \"Colorway 2\"\n"
                                                   "colorwayBox3 hidden\ncolorwayBox4 hidden\ncolorwayBox5 hidden\n"
                                                   "colorwayBox6 hidden\ncolorwayBox7 hidden\n"
                                                   "exportGlbBox 20,175 200x20\n"
                                                   "renderTurntableBox 20,200 200x20\n"
                                                   "newVersionBox 20,240 200x20\n"
                                                   "versionNameEdit 15,270 210x20 hidden\n"
                                                   "uploadButton 45,310 150x25");
    // The window has eight colorway boxes, so colorways 8 to 11 get no row. The height stops at
    // 275 + 25 * 8 = 475.
    QTest::newRow("12 colorways show 8") << 12 << true
                                         << QStringLiteral("window 200,200 240x475 minimum 240x475\n"
                                                           "colorwayBox0 20,85 200x20 \"Colorway 0\"\n"
                                                           "colorwayBox1 20,110 200x20 \"Colorway 1\"\n"
                                                           "colorwayBox2 20,135 200x20 \"Colorway 2\"\n"
                                                           "colorwayBox3 20,160 200x20 \"Colorway 3\"\n"
                                                           "colorwayBox4 20,185 200x20 \"Colorway 4\"\n"
                                                           "colorwayBox5 20,210 200x20 \"Colorway 5\"\n"
                                                           "colorwayBox6 20,235 200x20 \"Colorway 6\"\n"
                                                           "colorwayBox7 20,260 200x20 \"Colorway 7\"\n"
                                                           "exportGlbBox 20,300 200x20\n"
                                                           "renderTurntableBox 20,325 200x20\n"
                                                           "newVersionBox 20,365 200x20\n"
                                                           "versionNameEdit 15,395 210x20 hidden\n"
                                                           "uploadButton 45,435 150x25");
}

void SyncWindowTest::layoutFollowsTheColorwayCount()
{
    QFETCH(int, count);
    QFETCH(bool, withExport);
    QFETCH(QString, layout);

    host.setColorways(colorwayNames(count));
    host.install();
    // The interface is taken away after install() and before the window is built, so the
    // constructor and viewWindow() both meet a null export interface.
    if (!withExport)
        ZEVAPI::APICommand::getInstance()->SetExportAPI(nullptr);
    QtRender window;
    window.viewWindow();
    QVERIFY(window.isVisible());
    // The whole layout is compared as one text, so a single failure shows every widget that moved
    // instead of the first one alone.
    QCOMPARE(layoutOf(window), layout);
}

void SyncWindowTest::paintsTitleBarRowsAndBorder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("withImages");
    QTest::addColumn<QList<Probe>>("probes");

    // These probes suit any number of colorways: they lie above the first colorway row or on the
    // side borders, which even the smallest window, 275 high, still has at y 100.
    const QList<Probe> titleBar = {
        {{170, 20}, ROW_FILL, "title bar"},
        {{120, 34}, BLACK, "title bar's bottom line"},
        {{120, 0}, FRAME, "border over the title bar"},
        {{0, 100}, FRAME, "left border"},
        {{239, 100}, FRAME, "right border"},
        {{15, 70}, FRAME, "COLORWAYS frame"},
        {{200, 70}, BACKGROUND, "COLORWAYS row is not filled"},
        {{120, 50}, BACKGROUND, "between title bar and COLORWAYS"},
    };
    const QList<Probe> images = {
        {{12, 5}, LOGO, "logo"},
        {{195, 12}, MINIMIZE_ICON, "minimise icon"},
        {{220, 12}, CLOSE_ICON, "close icon"},
    };
    // The same three points as with images. Where a file is missing, the title bar's fill must
    // show through, not a placeholder or a black square.
    const QList<Probe> noImages = {
        {{12, 5}, ROW_FILL, "no logo"},
        {{195, 12}, ROW_FILL, "no minimise icon"},
        {{220, 12}, ROW_FILL, "no close icon"},
    };

    // The frames move with n, the rows shown. The bottom line of row i is at y 107 + 25 * i, so
    // row 2 ends at 157, and the GLB row begins at 97 + 25 * n, so at 172 for three. The fill is
    // probed at x 17: inside the frame at x 15, but left of the check boxes, which begin at x 20
    // and paint themselves.
    QTest::newRow("3 colorways") << 3 << true
                                 << titleBar + images
            + QList<Probe> {
                {{15, 95}, FRAME, "row 0 frame"},
                {{17, 95}, ROW_FILL, "row 0 fill"},
                {{120, 157}, FRAME, "row 2 bottom"},
                {{120, 165}, BACKGROUND, "between rows and options"},
                {{120, 172}, FRAME, "GLB row top"},
                {{17, 180}, ROW_FILL, "GLB row fill"},
                {{17, 230}, BACKGROUND, "between turntable and new version rows"},
                {{120, 237}, FRAME, "new version row top"},
                {{120, 262}, FRAME, "new version row bottom"},
                {{120, 349}, FRAME, "bottom border"},
            };
    // Twelve colorways still draw eight rows. Row 7 ends at 107 + 25 * 7 = 282 and the GLB row
    // begins at 297, so y 290 between them must show plain background, not the start of a ninth
    // row.
    QTest::newRow("12 colorways, no images") << 12 << false
                                             << titleBar + noImages
            + QList<Probe> {
                {{15, 270}, FRAME, "row 7 frame"},     {{120, 282}, FRAME, "row 7 bottom"},
                {{120, 290}, BACKGROUND, "no row 8"},  {{120, 297}, FRAME, "GLB row top"},
                {{17, 299}, ROW_FILL, "GLB row fill"}, {{120, 362}, FRAME, "new version row top"},
                {{120, 474}, FRAME, "bottom border"},
            };
    QTest::newRow("no colorways") << 0 << true
                                  << titleBar + images
            + QList<Probe> {
                {{120, 82}, FRAME, "COLORWAYS frame bottom"},
                {{120, 90}, BACKGROUND, "no colorway rows"},
                {{120, 97}, FRAME, "GLB row top"},
                {{120, 274}, FRAME, "bottom border"},
            };
}

void SyncWindowTest::paintsTitleBarRowsAndBorder()
{
    QFETCH(int, count);
    QFETCH(bool, withImages);
    QFETCH(QList<Probe>, probes);

    // The files must be written before the window is built, because its constructor reads them.
    // Images written later would not be seen.
    if (withImages) {
        writeImage(QStringLiteral("logo.png"), {24, 24}, LOGO);
        writeImage(QStringLiteral("m1.png"), {12, 12}, MINIMIZE_ICON);
        writeImage(QStringLiteral("c1.png"), {12, 12}, CLOSE_ICON);
    }
    host.setColorways(colorwayNames(count));
    host.install();
    QtRender window;
    window.viewWindow();
    const QImage image = window.grab().toImage();
    // Equal sizes mean that one image pixel is one window pixel, so the probe points can be used
    // as image coordinates without scaling.
    QCOMPARE(image.size(), window.size());

    for (const Probe& probe : probes) {
        const QRgb actual = image.pixel(probe.point) & RGB_MASK;
        // Both colours are printed as six hexadecimal digits padded with zeros, so FRAME reads as
        // #3f3f3f in the message.
        QVERIFY2(actual == probe.color,
                 qPrintable(QStringLiteral("%1 at %2,%3: #%4, expected #%5")
                                .arg(QLatin1String(probe.what))
                                .arg(probe.point.x())
                                .arg(probe.point.y())
                                .arg(actual, 6, 16, QLatin1Char('0'))
                                .arg(probe.color, 6, 16, QLatin1Char('0'))));
    }

    // The two headings: white text in the title bar, blue-violet text in the COLORWAYS row.
    bool white = false;
    // The exact pixels of text depend on the font and its smoothing, so the test searches an area
    // instead of probing a point. Any pixel above 200 in all three channels must come from the
    // heading, as the fill behind it is only 34,34,36.
    for (int x = 50; x < 150 && !white; ++x) {
        for (int y = 12; y <= 26 && !white; ++y)
            white = qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) > 200 && qBlue(image.pixel(x, y)) > 200;
    }
    QVERIFY2(white, "PROPERTIES is drawn in white");
    bool violet = false;
    // The heading is found by how far blue exceeds red: 127 in the full text colour, about 64
    // where a smoothed edge covers half a pixel, but just 1 in the background and 0 in the frame.
    // A limit of 40 accepts the text and rejects the greys.
    for (int x = 30; x < 130 && !violet; ++x) {
        for (int y = 60; y <= 76 && !violet; ++y)
            violet = qBlue(image.pixel(x, y)) - qRed(image.pixel(x, y)) > 40;
    }
    QVERIFY2(violet, "COLORWAYS is drawn in rgb(128,128,255)");
}

void SyncWindowTest::imagesAreReadUnderTheirOwnNamesOnly()
{
    // No logo.png, and a folder named m1.png; images under the names with a suffix added.
    writeImage(QStringLiteral("logo.png.png"), {24, 24}, LOGO);
    // When Qt's image reader cannot open a name, it tries the name with known suffixes added. It
    // would then find "logo.png.png" for the missing logo.png and "m1.png.bmp" for the folder
    // m1.png. Both places must stay unpainted.
    QVERIFY(QDir().mkpath(SAMPLE_STORAGE_DIRECTORY + QStringLiteral("m1.png")));
    writeImage(QStringLiteral("m1.png.bmp"), {12, 12}, MINIMIZE_ICON, "BMP");
    // The close icon is the counter-check: it has its proper name and must appear, which shows
    // that images are read at all in this test.
    writeImage(QStringLiteral("c1.png"), {12, 12}, CLOSE_ICON);
    host.install();
    QtRender window;
    window.viewWindow();
    const QImage image = window.grab().toImage();
    QCOMPARE(image.pixel(12, 5) & RGB_MASK, ROW_FILL);
    QCOMPARE(image.pixel(195, 12) & RGB_MASK, ROW_FILL);
    QCOMPARE(image.pixel(220, 12) & RGB_MASK, CLOSE_ICON);
}

void SyncWindowTest::paintsNothingAfterCloseThisWindow()
{
    writeImage(QStringLiteral("logo.png"), {24, 24}, LOGO);
    host.setColorways(colorwayNames(3));
    host.install();
    QtRender window;
    window.viewWindow();
    const QImage before = window.grab().toImage();
    // Makes sure that the window did draw its title bar while open. Without this, a window that
    // never paints would pass the check that follows.
    QCOMPARE(before.pixel(170, 20) & RGB_MASK, ROW_FILL);

    window.closeThisWindow();
    QVERIFY(window.isHidden());
    // grab() makes even a hidden window paint itself, so the second image shows what the paint
    // handler does after closing.
    const QImage after = window.grab().toImage();
    QCOMPARE(after.size(), before.size());

    // Only the style sheet's background and the child widgets remain: none of the window's
    // own drawing (title bar, frames, border, headings, images).
    QRegion children;
    // The children paint themselves and are left out of the count. The test asks isHidden(), not
    // isVisible(), because all children of a hidden window are invisible; isHidden() still tells
    // the ones that were hidden on their own. findChildren() also returns nested widgets, whose
    // geometry is relative to another parent, hence the parent check.
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isHidden() && child->parentWidget() == &window)
            children += child->geometry();
    }
    int drawn = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (!children.contains(QPoint(x, y)) && (after.pixel(x, y) & RGB_MASK) != BACKGROUND)
                ++drawn;
        }
    }
    QCOMPARE(drawn, 0);
    QVERIFY(before != after);
}

void SyncWindowTest::dragStartsOnlyInTheTitleBar_data()
{
    QTest::addColumn<int>("pressY");
    QTest::addColumn<bool>("drags");
    // The title bar covers y 0 to 34. The rows take its first and last line and the first line
    // below it, so a bar one pixel too high or too low is noticed.
    QTest::newRow("y 34, the title bar's last line") << 34 << true;
    QTest::newRow("y 0") << 0 << true;
    QTest::newRow("y 35, below the title bar") << 35 << false;
}

void SyncWindowTest::dragStartsOnlyInTheTitleBar()
{
    QFETCH(int, pressY);
    QFETCH(bool, drags);

    host.setColorways(colorwayNames(3));
    host.install();
    QtRender window;
    window.viewWindow();
    QCOMPARE(window.pos(), QPoint(200, 200));
    // Away from the first showing's place, so that window and screen coordinates differ
    // from windowPos.
    window.move(300, 250);

    // The x of 100 lies away from the minimise and close areas, so the release at the end can only
    // finish the drag.
    const QPoint press(100, pressY);
    sendMouse(window, QEvent::MouseButtonPress, press, QPoint(300, 250) + press);
    QCOMPARE(window.isDragging, drags);
    // A drag moves the window by the cursor's way since the press: 300,250 plus 40,30 gives
    // 340,280. Without a drag the window stays put and windowPos keeps 200,200, since the plain
    // move() above does not change it.
    sendMouse(window, QEvent::MouseMove, press, QPoint(300, 250) + press + QPoint(40, 30));
    QCOMPARE(window.pos(), drags ? QPoint(340, 280) : QPoint(300, 250));
    QCOMPARE(window.windowPos, drags ? QPoint(340, 280) : QPoint(200, 200));
    // The release moves the window as well, and again counts from the press, not from the last
    // move: 300 + 60 and 250 + 10 give 360,260. Adding to the position after the move would give
    // 400,290.
    sendMouse(window, QEvent::MouseButtonRelease, press, QPoint(300, 250) + press + QPoint(60, 10));

    const QPoint expected = drags ? QPoint(360, 260) : QPoint(300, 250);
    QCOMPARE(window.pos(), expected);
    QCOMPARE(window.windowPos, drags ? expected : QPoint(200, 200));
    // The drag state must be cleared after the release, whether or not a drag took place, so that
    // a later move without a press cannot shift the window.
    QCOMPARE(window.isDragging, false);
    QCOMPARE(window.pressPos, QPoint(0, 0));
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
}

void SyncWindowTest::dragEndingOnTheCloseIconMovesThenCloses()
{
    host.setColorways(colorwayNames(1));
    host.install();
    QtRender window;
    window.viewWindow();

    // The cursor stays on the close icon while the window follows it.
    const QPoint onCloseIcon(224, 16);
    // The press is at 424,216 on the screen and the release at 454,206, so the window moves by
    // 30,-10 to 230,190. The new position must be stored before the window closes, because the
    // next opening uses it.
    sendMouse(window, QEvent::MouseButtonPress, onCloseIcon, QPoint(200, 200) + onCloseIcon);
    sendMouse(window, QEvent::MouseButtonRelease, onCloseIcon, QPoint(230, 190) + onCloseIcon);
    QCOMPARE(window.windowPos, QPoint(230, 190));
    QCOMPARE(window.pos(), QPoint(230, 190));
    QVERIFY(window.isHidden());
}

void SyncWindowTest::releaseOnTitleBarIcons_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QString>("outcome");
    const QString minimised = QStringLiteral("minimised");
    const QString closed = QStringLiteral("closed");
    const QString unchanged = QStringLiteral("unchanged");
    // Both areas are 15 by 15 pixels with their edges included: minimise covers x 191 to 205,
    // close x 217 to 231, each at y 10 to 24. The rows test corners inside and points one pixel
    // outside, which catches a "<" written for a "<=".
    QTest::newRow("minimise, top left 191,10") << QPoint(191, 10) << minimised;
    QTest::newRow("minimise, bottom right 205,24") << QPoint(205, 24) << minimised;
    QTest::newRow("left of minimise 190,10") << QPoint(190, 10) << unchanged;
    QTest::newRow("above minimise 198,9") << QPoint(198, 9) << unchanged;
    QTest::newRow("below minimise 198,25") << QPoint(198, 25) << unchanged;
    QTest::newRow("right of minimise 206,10") << QPoint(206, 10) << unchanged;
    QTest::newRow("left of close 216,10") << QPoint(216, 10) << unchanged;
    QTest::newRow("close, top left 217,10") << QPoint(217, 10) << closed;
    QTest::newRow("close, bottom right 231,24") << QPoint(231, 24) << closed;
    QTest::newRow("right of close 232,24") << QPoint(232, 24) << unchanged;
    QTest::newRow("below close 224,25") << QPoint(224, 25) << unchanged;
}

void SyncWindowTest::releaseOnTitleBarIcons()
{
    QFETCH(QPoint, release);
    QFETCH(QString, outcome);

    host.setColorways(colorwayNames(2));
    host.install();
    QtRender window;
    window.viewWindow();
    window.move(310, 120);
    // No press comes before this release, so no drag is under way. The icons react to the release
    // alone, and the window must stay at 310,120 although windowPos still holds the place of the
    // first showing.
    sendMouse(window, QEvent::MouseButtonRelease, release, QPoint(310, 120) + release);

    const QString actual = window.isHidden() ? QStringLiteral("closed")
        : window.isMinimized()               ? QStringLiteral("minimised")
                                             : QStringLiteral("unchanged");
    QCOMPARE(actual, outcome);
    QCOMPARE(window.pos(), QPoint(310, 120));
}

void SyncWindowTest::reopeningResetsTheChoices()
{
    host.setColorways(colorwayNames(3));
    host.install();
    QtRender window;
    window.viewWindow();

    // A check box reacts to clicks on its indicator and its text only.
    const QPoint indicator(8, 10);
    for (QCheckBox* box : {window.colorwayBoxes[0], window.colorwayBoxes[2], window.exportGlbBox,
                           window.renderTurntableBox, window.newVersionBox})
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator);
    // The field is shown and cleared directly, so it holds exactly "v2" whatever checking the new
    // version box did to it.
    window.versionNameEdit->show();
    window.versionNameEdit->clear();
    QTest::keyClicks(window.versionNameEdit, QStringLiteral("v2"));
    // The grip lies in the title bar, away from the icons. Dragging it from 200,200 by 60,30 puts
    // the window at 260,230, a place the reopened window can be told apart by.
    const QPoint grip(60, 12);
    sendMouse(window, QEvent::MouseButtonPress, grip, QPoint(200, 200) + grip);
    sendMouse(window, QEvent::MouseButtonRelease, grip, QPoint(260, 230) + grip);
    const QString chosen
        = QStringLiteral("colorways x-x----- glb 1 turntable 1 new version 1 name \"v2\" shown at 260,230");
    QCOMPARE(choicesOf(window), chosen);

    // Minimised counts as visible: the choices stay.
    window.ButtonMinimizeSlot();
    QVERIFY(window.isMinimized());
    window.viewWindow();
    QCOMPARE(choicesOf(window), chosen);

    window.ButtonCloseSlot();
    QVERIFY(window.isHidden());
    window.viewWindow();
    QVERIFY(window.isVisible());
    // Closing and reopening clears the choices, the name and the shown field, but not the
    // position: the window returns to 260,230, where the user dragged it.
    QCOMPARE(choicesOf(window),
             QStringLiteral("colorways -------- glb 0 turntable 0 new version 0 name \"\" hidden at 260,230"));
}

void SyncWindowTest::metaObjectAndWidgetsStayFixed()
{
    host.setColorways(colorwayNames(3));
    host.install();
    QtRender window;
    window.viewWindow();

    const QMetaObject* meta = window.metaObject();
    QCOMPARE(QByteArray(meta->className()), QByteArray("ZEVAPI::QtRender"));
    // The whole table is compared, so a slot that is added, renamed, reordered or given other
    // access fails here. Other code can reach slots by name or index through the meta-object,
    // where the compiler would not notice such a change.
    QCOMPARE(slotTableOf(meta),
             QStringLiteral("mouseMoveEvent(QMouseEvent*) public slot\n"
                            "mousePressEvent(QMouseEvent*) public slot\n"
                            "mouseReleaseEvent(QMouseEvent*) public slot\n"
                            "paintEvent(QPaintEvent*) public slot\n"
                            "ButtonCloseSlot() public slot\n"
                            "ButtonMinimizeSlot() public slot\n"
                            "ButtonRenderSlot() public slot\n"
                            "ButtonUploadSlot() public slot\n"
                            "checkBoxNVSlot() public slot\n"
                            "closeThisWindow() public slot"));

    // The keys live in non-widget helpers: the window's widgets are its members alone.
    QStringList widgets;
    // Only direct children count, so widgets that a child makes for itself do not appear. The
    // order is that in which they became children, so a new widget or a changed order of creation
    // shows up here.
    for (const QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        widgets.append(child->objectName());
    QCOMPARE(widgets,
             QStringList({"colorwayBox0", "colorwayBox1", "colorwayBox2", "colorwayBox3", "colorwayBox4",
                          "colorwayBox5", "colorwayBox6", "colorwayBox7", "exportGlbBox", "renderTurntableBox",
                          "newVersionBox", "versionNameEdit", "uploadButton"}));
}

void SyncWindowTest::keys_data()
{
    // A row names the widget with the focus, the key sent to it and the outcome as keys() words
    // it: the number of clicks on UPLOAD, then whether the window is shown, minimised or closed.
    // Keys and modifiers travel as int and are cast back there.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("outcome");

    const int none = Qt::NoModifier;
    // The Enter key of the keypad is a key of its own in Qt, Key_Enter, and arrives with
    // KeypadModifier. A handler that compares with Key_Return or with no modifier would miss it,
    // so both keys are tested.
    const int keypad = Qt::KeypadModifier;
    const int control = Qt::ControlModifier;
    QTest::newRow("Return in the version field uploads")
        << "versionNameEdit" << int(Qt::Key_Return) << none << "1 upload, shown";
    QTest::newRow("keypad Enter in the version field uploads")
        << "versionNameEdit" << int(Qt::Key_Enter) << keypad << "1 upload, shown";
    QTest::newRow("Return on UPLOAD uploads") << "uploadButton" << int(Qt::Key_Return) << none << "1 upload, shown";
    QTest::newRow("keypad Enter on UPLOAD uploads")
        << "uploadButton" << int(Qt::Key_Enter) << keypad << "1 upload, shown";
    QTest::newRow("Ctrl+Return in the version field does not")
        << "versionNameEdit" << int(Qt::Key_Return) << control << "0 uploads, shown";
    QTest::newRow("Return on a check box does not")
        << "exportGlbBox" << int(Qt::Key_Return) << none << "0 uploads, shown";
    QTest::newRow("Escape in the version field closes")
        << "versionNameEdit" << int(Qt::Key_Escape) << none << "0 uploads, closed";
    QTest::newRow("Escape on a colorway box closes")
        << "colorwayBox1" << int(Qt::Key_Escape) << none << "0 uploads, closed";
    QTest::newRow("Ctrl+M on UPLOAD minimises")
        << "uploadButton" << int(Qt::Key_M) << control << "0 uploads, minimised";
    QTest::newRow("Ctrl+M in the version field minimises")
        << "versionNameEdit" << int(Qt::Key_M) << control << "0 uploads, minimised";
    // The counterpart to Ctrl+M: without the modifier the letter belongs to the field, and the
    // window must not minimise.
    QTest::newRow("M alone is typed") << "versionNameEdit" << int(Qt::Key_M) << none << "0 uploads, shown";
}

void SyncWindowTest::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);

    host.setColorways(colorwayNames(3));
    host.install();
    QtRender window;
    window.viewWindow();
    // A hidden widget cannot take the focus, so the version field is shown first, as some rows
    // send their key to it.
    window.versionNameEdit->show();
    // QApplication::focusWidget() is null until the window is active, so the focus check below
    // would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* target = window.findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    // The spy counts clicks on the button however they come about, so a key handled by the field
    // and one handled by the button are measured alike. It must exist before the key is sent.
    QSignalSpy uploads(window.uploadButton, &QPushButton::clicked);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    const QString state = window.isHidden() ? QStringLiteral("closed")
        : window.isMinimized()              ? QStringLiteral("minimised")
                                            : QStringLiteral("shown");
    QCOMPARE(QStringLiteral("%1 %2, %3")
                 .arg(uploads.count())
                 .arg(uploads.count() == 1 ? QStringLiteral("upload") : QStringLiteral("uploads"), state),
             outcome);
    QCOMPARE(window.pos(), QPoint(200, 200));
}

void SyncWindowTest::heldEnterClicksOnce()
{
    host.setColorways(colorwayNames(1));
    host.install();
    QtRender window;
    window.viewWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.uploadButton->setFocus();

    QSignalSpy uploads(window.uploadButton, &QPushButton::clicked);
    // A held key arrives as one real press followed by presses marked as repeats. Only the first
    // may click; otherwise holding Enter would start the upload again and again. No release is
    // sent, so the click has to come with the press.
    for (bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QCoreApplication::sendEvent(window.uploadButton, &press);
    }
    QCOMPARE(uploads.count(), 1);
}

void SyncWindowTest::openingFocusesTheFirstChoice_data()
{
    QTest::addColumn<int>("colorways");
    QTest::addColumn<QString>("first");

    QTest::addRow("colorways") << 3 << QStringLiteral("colorwayBox0");
    // Without colorways the focus goes to UPLOAD, not to the GLB box, although that box stands
    // higher in the window.
    QTest::addRow("no colorway") << 0 << QStringLiteral("uploadButton");
}

void SyncWindowTest::openingFocusesTheFirstChoice()
{
    QFETCH(int, colorways);
    QFETCH(QString, first);
    host.setColorways(colorwayNames(colorways));
    host.install();
    QtRender window;
    // The widget can be looked up before the window is shown, because the constructor creates all
    // of them and viewWindow() only arranges them.
    QWidget* expected = window.findChild<QWidget*>(first);
    QVERIFY(expected);

    window.viewWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), expected);

    // The action asked for again while the window shows leaves the focus where it is.
    window.exportGlbBox->setFocus();
    window.viewWindow();
    QCOMPARE(QApplication::focusWidget(), window.exportGlbBox);

    // Closed and opened again: the first choice again.
    QTest::keyClick(window.exportGlbBox, Qt::Key_Escape);
    QVERIFY(window.isHidden());
    window.viewWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The offscreen platform does not activate a window shown again; the window's focus
    // widget is the one that takes the keyboard when it is.
    QCOMPARE(window.focusWidget(), expected);
}

void SyncWindowTest::checkingNewVersionFocusesTheField_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("mouse click") << false;
    QTest::newRow("Space key") << true;
}

void SyncWindowTest::checkingNewVersionFocusesTheField()
{
    QFETCH(bool, byKey);

    host.setColorways(colorwayNames(2));
    host.install();
    QtRender window;
    window.viewWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus starts on the check box, so when it is found in the field later, checking the box
    // must have moved it.
    window.newVersionBox->setFocus();

    if (byKey)
        QTest::keyClick(window.newVersionBox, Qt::Key_Space);
    else
        QTest::mouseClick(window.newVersionBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QVERIFY(window.newVersionBox->isChecked());
    QVERIFY(window.versionNameEdit->isVisible());
    QCOMPARE(QApplication::focusWidget(), window.versionNameEdit);

    // The user types the name straight away and sends it with Return.
    QSignalSpy uploads(window.uploadButton, &QPushButton::clicked);
    // The keys go to whatever has the focus, not to the field by name, so the test fails if the
    // user would first have to click into it. The text must be exactly "v2", so nothing left in
    // the field may mix with it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("v2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.versionNameEdit->text(), QStringLiteral("v2"));
    QCOMPARE(uploads.count(), 1);

    // Unchecking hides the field; the focus leaves it.
    QTest::mouseClick(window.newVersionBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QVERIFY(window.versionNameEdit->isHidden());
    QVERIFY(QApplication::focusWidget() != window.versionNameEdit);
}

void SyncWindowTest::colorwayBoxesShowTheirFullNames_data()
{
    QTest::addColumn<QString>("name");
    // These names are ones a label could spoil: one too long to fit, one that a tooltip would
    // render as rich text, one whose "&" reads as a shortcut mark, and one with a character
    // outside the 16-bit range, which takes two units in a QString.
    QTest::newRow("longer than the box") << QStringLiteral("Midnight navy with heather grey trims, summer 2025 drop");
    QTest::newRow("looks like markup") << QStringLiteral("<b>Navy</b> & <i>grey</i>");
    QTest::newRow("ampersand") << QStringLiteral("R&D sample");
    QTest::newRow("beyond ASCII") << QStringLiteral("Bleu \u00e9t\u00e9 \u2014 \U0001F455");
}

void SyncWindowTest::colorwayBoxesShowTheirFullNames()
{
    QFETCH(QString, name);

    host.setColorways({QStringLiteral("Red"), name});
    host.install();
    QtRender window;
    window.viewWindow();
    QCOMPARE(shownText(window.colorwayBoxes[0]->toolTip()), QStringLiteral("Red"));
    QCOMPARE(shownText(window.colorwayBoxes[1]->toolTip()), name);
    QCOMPARE(accessibleName(window.colorwayBoxes[1]), name);

    // Shown again with other colorways, the boxes follow the host's names.
    window.ButtonCloseSlot();
    // The two boxes get new names in swapped roles, so a tooltip or accessible name that is set
    // once and not refreshed is noticed in either box.
    host.setColorways({name, QStringLiteral("Blue")});
    window.viewWindow();
    QCOMPARE(shownText(window.colorwayBoxes[0]->toolTip()), name);
    QCOMPARE(shownText(window.colorwayBoxes[1]->toolTip()), QStringLiteral("Blue"));
    QCOMPARE(accessibleName(window.colorwayBoxes[1]), QStringLiteral("Blue"));
}

void SyncWindowTest::colorwayNamesAreDrawnAsWritten_data()
{
    // The column holds the key after a single "&", for example D in "R&D" and Space in "Black &
    // White". Zero means that there is no key to try: the name has no "&", nothing follows it, or
    // it is doubled as in "A&&B", which Qt would read as one literal "&".
    QTest::addColumn<QString>("name");
    // The key that would toggle the box if the name's "&" marked a shortcut.
    QTest::addColumn<int>("mnemonicKey");
    QTest::addColumn<bool>("elided");

    QTest::newRow("a plain name, drawn as by a plain check box") << QStringLiteral("Navy Blazer") << 0 << false;
    QTest::newRow("R&D") << QStringLiteral("R&D") << int(Qt::Key_D) << false;
    QTest::newRow("a lone &") << QStringLiteral("&") << 0 << false;
    QTest::newRow("Black & White") << QStringLiteral("Black & White") << int(Qt::Key_Space) << false;
    QTest::newRow("&& in the name") << QStringLiteral("A&&B") << 0 << false;
    QTest::newRow("too wide for the box")
        << QStringLiteral("Midnight navy with heather grey trims, summer 2025 drop") << 0 << true;
    QTest::newRow("too wide, with an &") << QStringLiteral("&Midnight navy with heather grey trims & summer drop")
                                         << int(Qt::Key_M) << true;
}

void SyncWindowTest::colorwayNamesAreDrawnAsWritten()
{
    QFETCH(QString, name);
    QFETCH(int, mnemonicKey);
    QFETCH(bool, elided);

    host.setColorways({name, QStringLiteral("Blue")});
    host.install();
    QtRender window;
    window.viewWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCheckBox* box = window.colorwayBoxes[0];
    // text() must return the name untouched. Doubling each "&" in the stored text would draw
    // correctly, but other code reading the box would get a different name.
    QCOMPARE(box->text(), name);
    QCOMPARE(shownText(box->toolTip()), name);
    QCOMPARE(accessibleName(box), name);
    QCOMPARE(box->shortcut(), QKeySequence());

    // What the box shows is what a plain check box of the window shows for the name as
    // written: "&&" is how a check box's text says "&"; a wide name cut where Qt elides it.
    QStyleOptionButton option;
    option.initFrom(box);
    // The style gives the width left for the label beside the indicator. It depends on the style
    // and font in use, so it is asked for here and not written as a number.
    const int labelWidth = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    const QString shown = box->fontMetrics().elidedText(name, Qt::ElideRight, labelWidth);
    // Checks the row itself: if the font made a "too wide" name fit, the row would no longer test
    // what it says.
    QCOMPARE(shown != name, elided);
    if (elided) {
        // elidedText() ends a cut text with the single character U+2026. Without it, what remains
        // must be the beginning of the name.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(name.startsWith(shown.chopped(1)));
    }
    // The reference box is a child of the same window and gets the same style sheet and geometry,
    // so only the way the name is drawn can differ. Declared after the window, it is destroyed
    // first and leaves the parent's child list by itself.
    QCheckBox plain(&window);
    plain.setStyleSheet(box->styleSheet());
    // Each "&" is doubled, so "R&D" is set as "R&&D" and drawn as "R&D". The copy is needed
    // because replace() changes the string in place, while shown is used again further down.
    plain.setText(QString(shown).replace(QLatin1Char('&'), QLatin1String("&&")));
    plain.setGeometry(box->geometry());
    plain.show();
    QCOMPARE(box->grab().toImage(), plain.grab().toImage());
    // The counter-check: with the raw name, a plain box must look different wherever an "&" or an
    // elision matters. This proves that the image comparison can see the difference at all.
    plain.setText(name);
    if (name.contains(QLatin1Char('&')) || elided)
        QVERIFY(box->grab().toImage() != plain.grab().toImage());
    // The plain box now holds the raw name and with it the mnemonic. If it stayed visible, a
    // mnemonic on the tested box would be ambiguous, Qt would click neither, and the next check
    // would pass for the wrong reason.
    plain.hide();

    // The key a mnemonic would have taken does nothing.
    if (mnemonicKey) {
        QTest::keyClick(&window, Qt::Key(mnemonicKey), Qt::AltModifier);
        // Qt answers a button's mnemonic with an animated click that takes effect about 100 ms
        // later. Checking at once would miss the toggle.
        QTest::qWait(150);
        QVERIFY(!box->isChecked());
    }
    // Checked, the box still draws its name as written.
    box->setChecked(true);
    // Both boxes need the same check state, and the plain one needs the doubled "&" again, since
    // the counter-check left the raw name in it.
    plain.setChecked(true);
    plain.setText(QString(shown).replace(QLatin1Char('&'), QLatin1String("&&")));
    plain.show();
    QCOMPARE(box->grab().toImage(), plain.grab().toImage());
}

void SyncWindowTest::accessibleNames()
{
    host.setColorways(colorwayNames(2));
    host.install();
    QtRender window;
    window.viewWindow();
    window.versionNameEdit->show();

    QStringList names {QStringLiteral("window title: ") + window.windowTitle(),
                       QStringLiteral("window: ") + accessibleName(&window)};
    // The list type is spelled out because the members are pointers to different widget classes,
    // from which the compiler cannot deduce a common type.
    for (QWidget* widget : std::initializer_list<QWidget*> {
             window.colorwayBoxes[0], window.colorwayBoxes[1], window.exportGlbBox, window.renderTurntableBox,
             window.newVersionBox, window.versionNameEdit, window.uploadButton})
        names.append(widget->objectName() + QStringLiteral(": ") + accessibleName(widget));
    // The names come from the captions, except for the version field: a line edit has no caption,
    // so it needs an accessible name set for it, or a screen reader would announce an unnamed
    // field.
    QCOMPARE(names.join(QLatin1Char('\n')),
             QStringLiteral("window title: Tandro SYNC\n"
                            "window: Tandro SYNC\n"
                            "colorwayBox0: Colorway 0\n"
                            "colorwayBox1: Colorway 1\n"
                            "exportGlbBox: EXPORT GLB\n"
                            "renderTurntableBox: RENDER TURNTABLE\n"
                            "newVersionBox: NEW VERSION\n"
                            "versionNameEdit: NEW VERSION name\n"
                            "uploadButton: UPLOAD"));
}

void SyncWindowTest::plainImagesAtRatioOne()
{
    writeImage(QStringLiteral("logo.png"), {24, 24}, LOGO);
    writeImage(QStringLiteral("m1.png"), {12, 12}, MINIMIZE_ICON);
    writeImage(QStringLiteral("c1.png"), {12, 12}, CLOSE_ICON);
    // The larger images are decoys under Qt's "@2x" naming. They are yellow and 48 pixels a side,
    // so if one were read in place of the plain file, both the size and the colour checked below
    // would show it.
    for (const char* name : {"logo@2x.png", "m1@2x.png", "c1@2x.png"})
        writeImage(QLatin1String(name), {48, 48}, qRgb(255, 255, 0));
    host.setColorways(colorwayNames(1));
    host.install();
    // The test rests on this ratio: at another one the grabbed image would be scaled, and the
    // probe points would fall on other pixels.
    QCOMPARE(qApp->devicePixelRatio(), 1.0);

    QtRender window;
    for (const QImage* image : {&window.logoImage, &window.minimizeImage, &window.closeImage})
        QCOMPARE(image->devicePixelRatio(), 1.0);
    QCOMPARE(window.logoImage.size(), QSize(24, 24));
    QCOMPARE(window.minimizeImage.size(), QSize(12, 12));
    window.viewWindow();
    const QImage image = window.grab().toImage();
    QCOMPARE(image.pixel(12, 5) & RGB_MASK, LOGO);
    QCOMPARE(image.pixel(195, 12) & RGB_MASK, MINIMIZE_ICON);
    QCOMPARE(image.pixel(220, 12) & RGB_MASK, CLOSE_ICON);
}

void SyncWindowTest::windowImagesArePngIconsAlone_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("read");
    // The images are icons: PNG alone, at most 512 pixels a side.
    QTest::newRow("512 wide") << QSize(512, 1) << QByteArray("PNG") << true;
    QTest::newRow("512 tall") << QSize(1, 512) << QByteArray("PNG") << true;
    QTest::newRow("513 wide") << QSize(513, 1) << QByteArray("PNG") << false;
    QTest::newRow("513 tall") << QSize(1, 513) << QByteArray("PNG") << false;
    QTest::newRow("a small JPEG under a PNG name") << QSize(24, 24) << QByteArray("JPEG") << false;
    QTest::newRow("a small BMP under a PNG name") << QSize(24, 24) << QByteArray("BMP") << false;
}

void SyncWindowTest::windowImagesArePngIconsAlone()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(bool, read);
    // All three files get the same content, so the limits must hold for each image, not just for
    // the logo. The name always ends in .png while the data may not, which shows whether the
    // content decides or the suffix.
    for (const char* name : {"logo.png", "m1.png", "c1.png"})
        writeImage(QLatin1String(name), size, LOGO, format.constData());

    // The host is not installed and the window is not shown: building it is enough to read the
    // images. A refused one stays a null QImage, whose size is 0 by 0.
    const QtRender window;
    for (const QImage* image : {&window.logoImage, &window.minimizeImage, &window.closeImage})
        QCOMPARE(image->size(), read ? size : QSize(0, 0));
}

// The test class uses Q_OBJECT inside a .cpp file, so its generated meta-object code has to be
// included at the end, after the class definition. Without that include the program does not link.
ZEV_TEST_MAIN(SyncWindowTest)

#include "tst_syncwindow.moc"
