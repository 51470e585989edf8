// zevhost screenshot: runs the sync action, optionally makes choices in the sync window,
// and saves a picture of the window as a PNG file.

#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

namespace ZEVHost {
namespace {

const QString OUTPUT = QStringLiteral("output");
const QString CHECK = QStringLiteral("check");
const QString GLB = QStringLiteral("glb");
const QString TURNTABLE = QStringLiteral("turntable");
const QString NEW_VERSION = QStringLiteral("new-version");

void addScreenshotOptions(QCommandLineParser& parser)
{
    parser.addOption({OUTPUT, QStringLiteral("PNG file to write the picture of the sync window to."),
                      QStringLiteral("file")});
    parser.addOption({CHECK, QStringLiteral("Colorway boxes to check, by index, comma-separated (e.g. 0,2)."),
                      QStringLiteral("indexes")});
    parser.addOption({GLB, QStringLiteral("Check EXPORT GLB.")});
    parser.addOption({TURNTABLE, QStringLiteral("Check RENDER TURNTABLE.")});
    parser.addOption({NEW_VERSION, QStringLiteral("Check NEW VERSION and type this version name."),
                      QStringLiteral("name")});
}

// The plug-in's sync window, found by its class as the host would see it.
QWidget* findSyncWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->inherits("ZEVAPI::QtRender"))
            return window;
    }
    return nullptr;
}

// Checks a box the way a click does, so that its slots run.
void check(QCheckBox* box)
{
    if (!box->isChecked())
        box->click();
}

int runScreenshot(HostSession& session, const QCommandLineParser& parser)
{
    const QString output = parser.value(OUTPUT);
    if (output.isEmpty())
        return session.fail(QStringLiteral("screenshot needs --output FILE.png"));
    QList<int> colorways;
    if (parser.isSet(CHECK)) {
        for (const QString& item : parser.value(CHECK).split(QLatin1Char(','))) {
            bool ok = false;
            const int index = item.trimmed().toInt(&ok);
            if (!ok)
                return session.fail(QStringLiteral("--check needs colorway indexes like 0,2, got \"%1\"")
                                        .arg(parser.value(CHECK)));
            colorways.append(index);
        }
    }

    if (!session.start())
        return 1;
    if (session.syncAction())
        session.syncAction()->trigger();
    else
        session.library()->DoFunction();
    QWidget* window = findSyncWindow();
    if (!window || window->isHidden())
        return session.fail(QStringLiteral("the sync action showed no sync window"));

    for (int index : colorways) {
        auto* box = window->findChild<QCheckBox*>(QStringLiteral("colorwayBox%1").arg(index));
        if (!box || box->isHidden())
            return session.fail(QStringLiteral("the sync window has no colorway box %1").arg(index));
        check(box);
    }
    auto* exportGlbBox = window->findChild<QCheckBox*>(QStringLiteral("exportGlbBox"));
    auto* renderTurntableBox = window->findChild<QCheckBox*>(QStringLiteral("renderTurntableBox"));
    auto* newVersionBox = window->findChild<QCheckBox*>(QStringLiteral("newVersionBox"));
    auto* versionNameEdit = window->findChild<QLineEdit*>(QStringLiteral("versionNameEdit"));
    if (!exportGlbBox || !renderTurntableBox || !newVersionBox || !versionNameEdit)
        return session.fail(QStringLiteral("the sync window lacks its option boxes"));
    if (parser.isSet(GLB))
        check(exportGlbBox);
    if (parser.isSet(TURNTABLE))
        check(renderTurntableBox);
    if (parser.isSet(NEW_VERSION)) {
        check(newVersionBox);
        versionNameEdit->setText(parser.value(NEW_VERSION));
    }

    QApplication::processEvents();
    if (!window->grab().save(output, "PNG"))
        return session.fail(QStringLiteral("cannot write \"%1\"").arg(output));
    session.out() << QFileInfo(output).absoluteFilePath() << '\n';
    return 0;
}

const CommandRegistration screenshot({"screenshot", "Run the sync action and save a picture of the sync window.",
                                      &addScreenshotOptions, &runScreenshot});

} // namespace
} // namespace ZEVHost
