// The start-up baseline: zevhost's own host work for `zevhost info`, without the plug-in.
// The same garment is installed as the host's services, the same main window is built
// with "menu_File" and "menu_Setting / menuPlug_In", an action captioned "Tandro SYNC" is
// placed at position 1, one text is measured (a host that shows text has its fonts
// loaded, as the plug-in's window has) and the same lines are printed.
//
// With --network it also loads QtNetwork where zevhost loads the plug-in, as a host that
// does networking itself has it loaded: the floor the plug-in's start-up is compared with.

#include "core/BoundaryConstants.h"
#include "host/driver/HostMainWindow.h"
#include "host/fakes/GarmentHost.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>

#include <cstdio>

#include <dlfcn.h>

namespace {

QAction* placeAction(QMainWindow* window)
{
    QWidget* parent = window;
    QMenu* menu = nullptr;
    for (const QString& name : QString::fromLatin1(ZEVAPI::ACTION_MENU_PATH).split(QStringLiteral(" / "))) {
        menu = parent ? parent->findChild<QMenu*>(name) : nullptr;
        parent = menu;
    }
    if (!menu)
        return nullptr;
    auto* action = new QAction(QStringLiteral("Tandro SYNC"), menu);
    action->setObjectName(QStringLiteral("actionTandroSync"));
    menu->insertAction(menu->actions().at(1), action);
    return action;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zevhost"));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption network(QStringLiteral("network"), QStringLiteral("Load QtNetwork as well."));
    parser.addOption(network);
    parser.process(application);

    ZEVHost::GarmentHost host;
    host.setColorways({QStringLiteral("Colorway 1"), QStringLiteral("Colorway 2"), QStringLiteral("Colorway 3")});
    host.setOpenFilePath(QDir::current().absoluteFilePath(QStringLiteral("garment.zprj")));
    host.install();

    void* networkLibrary = nullptr;
    if (parser.isSet(network)) {
        networkLibrary = dlopen("libQt5Network.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!networkLibrary) {
            std::fprintf(stderr, "host_baseline: %s\n", dlerror());
            return 1;
        }
    }

    QMainWindow* window = ZEVHost::buildHostMainWindow();
    const int captionWidth = QFontMetrics(window->font()).horizontalAdvance(QStringLiteral("Tandro SYNC"));
    QAction* action = placeAction(window);

    const QString icon = QDir::homePath() + QStringLiteral("/Documents/zev/Assets/Tandro/tandro-sync-black.svg");
    QTextStream out(stdout);
    out << "tab name: Tandro\n"
        << "action caption (entry point): Tandro SYNC\n"
        << "action caption (member): Tandro SYNC1\n"
        << "menu path (entry point): menu_Setting / menuPlug_In\n"
        << "menu path (member): menu_Setting / menuPlug_In\n"
        << "position (entry point): 1\n"
        << "position (member): 1\n"
        << "custom UI: true\n"
        << "default tab: false\n"
        << "plug-in enabled: false\n"
        << "sign-in enabled: false\n"
        << "PLM settings enabled: false\n"
        << "tab icon on: " << icon << '\n'
        << "tab icon off: " << icon << '\n'
        << "action placed: " << (action && captionWidth > 0 ? "true" : "false") << '\n';
    out.flush();

    delete window;
    host.uninstall();
    if (networkLibrary)
        dlclose(networkLibrary);
    return 0;
}
