// zevhost screenshot against the built plug-in: the sync window shown by the menu action,
// with the asked-for choices made, saved as a PNG file; and UPLOAD's progress window and
// error box. UPLOAD runs where nothing listens on the sync port (the test holds it).

#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QTcpServer>

#include <cmath>

class ScreenshotCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void savesThePictureOfTheSyncWindow();
    void labelTextTakesTheHostsPalette_data();
    void labelTextTakesTheHostsPalette();
    void uploadPicturesTakeTheHostsPalette_data();
    void uploadPicturesTakeTheHostsPalette();
    void refusesABoxTheWindowDoesNotHave();
    void refusesAnUploadPictureItCannotTake_data();
    void refusesAnUploadPictureItCannotTake();

private:
    static ZevhostRun zevhost(const QStringList& arguments);
};

ZevhostRun ScreenshotCommandTest::zevhost(const QStringList& arguments)
{
    return runZevhost(QStringList {QStringLiteral("screenshot")} + arguments);
}

void ScreenshotCommandTest::savesThePictureOfTheSyncWindow()
{
    const ZevhostRun run = zevhost({QStringLiteral("--output"), QStringLiteral("window.png"), QStringLiteral("--check"),
                                    QStringLiteral("0,2"), QStringLiteral("--glb")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("window.png"));
    QCOMPARE(run.outText(), path + QLatin1Char('\n'));

    const QImage image(path, "PNG");
    QCOMPARE(image.size(), QSize(240, 350));
    QCOMPARE(image.pixel(170, 20) & RGB_MASK, qRgb(34, 34, 36) & RGB_MASK);

    // The check marks of the three colorway rows and the two output rows: checked rows
    // look alike and differ from unchecked ones.
    auto indicator = [&image](int top) { return image.copy(QRect(20, top, 18, 20)); };
    QCOMPARE(indicator(85), indicator(135));
    QVERIFY(indicator(85) != indicator(110));
    QCOMPARE(indicator(175), indicator(85));
    QCOMPARE(indicator(200), indicator(110));
}

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb pixel)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b)
{
    const double lighter = qMax(luminance(a), luminance(b));
    const double darker = qMin(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The text drawn in an area of a picture: the pixel that stands out most from the
// background there.
QRgb textIn(const QImage& image, const QRect& area, QRgb background)
{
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
    const ZevhostRun run = zevhost(QStringList {"--output", "window.png", "--colorways", "Navy Blazer"} + arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errText()));
    const QImage image(QStringLiteral("window.png"), "PNG");

    // The colorway row's label, right of its check mark, on the row's own background; its
    // text is the pixel that stands out most from that background.
    const QRect label(40, 86, 150, 18);
    const QRgb background = qRgb(34, 34, 36);
    QCOMPARE(image.pixel(label.topRight()) & RGB_MASK, background & RGB_MASK);
    verifyTextColour(textIn(image, label, background), background, lightText);
}

void ScreenshotCommandTest::uploadPicturesTakeTheHostsPalette_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Where the picture's text lies, as parts of its width and height: the progress
    // window's label; the error box's texts, right of its icon and above its button.
    QTest::addColumn<QRectF>("textArea");
    QTest::addColumn<QSize>("minimumSize");
    QTest::addColumn<bool>("lightText");

    const QStringList progress {"--progress", "--check", "0,1", "--glb", "--turntable"};
    const QStringList errorBox {"--error-box", "--check", "0", "--glb"};
    const QRectF label(0, 0, 1, 0.28);
    const QRectF boxTexts(0.2, 0, 0.8, 0.75);
    QTest::addRow("progress window, the host's dark palette") << progress << label << QSize(150, 60) << true;
    QTest::addRow("progress window, Qt's default palette")
        << progress + QStringList {"--qt-palette"} << label << QSize(150, 60) << false;
    QTest::addRow("error box, the host's dark palette") << errorBox << boxTexts << QSize(250, 150) << true;
    QTest::addRow("error box, Qt's default palette")
        << errorBox + QStringList {"--qt-palette"} << boxTexts << QSize(250, 150) << false;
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
    const QRect area(qRound(textArea.x() * image.width()), qRound(textArea.y() * image.height()),
                     qRound(textArea.width() * image.width()), qRound(textArea.height() * image.height()));
    verifyTextColour(textIn(image, area & image.rect(), background), background, lightText);
}

void ScreenshotCommandTest::refusesABoxTheWindowDoesNotHave()
{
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
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    const QString portTaken
        = QStringLiteral("zevhost: something listens on port 55862 of this machine; --%1 presses "
                         "UPLOAD only while nothing does (in a network namespace of its own, say)\n");
    QTest::addRow("--progress, the sync port taken")
        << QStringList {"--progress", "--check", "0", "--glb"} << true << 1 << portTaken.arg("progress");
    QTest::addRow("--error-box, the sync port taken")
        << QStringList {"--error-box", "--check", "0", "--glb"} << true << 1 << portTaken.arg("error-box");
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

ZEV_TEST_MAIN(ScreenshotCommandTest)

#include "tst_screenshotcommand.moc"
