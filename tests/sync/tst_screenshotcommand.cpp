// zevhost screenshot against the built plug-in: the sync window shown by the menu action,
// with the asked-for choices made, saved as a PNG file.

#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cmath>

class ScreenshotCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void savesThePictureOfTheSyncWindow();
    void labelTextTakesTheHostsPalette_data();
    void labelTextTakesTheHostsPalette();
    void refusesABoxTheWindowDoesNotHave();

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
    QRgb text = background;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            if (contrast(image.pixel(x, y), background) > contrast(text, background))
                text = image.pixel(x, y);
        }
    }
    const QByteArray found = QByteArray::number(qRed(text)) + ',' + QByteArray::number(qGreen(text)) + ','
        + QByteArray::number(qBlue(text)) + " at contrast " + QByteArray::number(contrast(text, background));
    if (lightText)
        QVERIFY2(luminance(text) > luminance(background) && contrast(text, background) >= 7, found.constData());
    else
        QVERIFY2(luminance(text) < luminance(background), found.constData());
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

ZEV_TEST_MAIN(ScreenshotCommandTest)

#include "tst_screenshotcommand.moc"
