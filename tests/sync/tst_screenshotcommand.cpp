// zevhost screenshot against the built plug-in: the sync window shown by the menu action,
// with the asked-for choices made, saved as a PNG file.

#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

class ScreenshotCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void savesThePictureOfTheSyncWindow();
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
