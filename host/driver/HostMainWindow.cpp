// The stand-in host's main window and its menus.

#include "host/driver/HostMainWindow.h"

#include "host/HostObjectNames.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace ZEVHost {

// Builds the window hidden and without a parent; the menus and actions are its descendants, so
// deleting the window frees them too.
QMainWindow* buildHostMainWindow()
{
    auto* window = new QMainWindow;
    window->setObjectName(QStringLiteral("ZevHostMainWindow"));
    window->setWindowTitle(QStringLiteral("zevhost"));
    QMenu* fileMenu = window->menuBar()->addMenu(QStringLiteral("&File"));
    // Lookups go by object name, not by the visible title, so a title may change but this must
    // stay the shared macro.
    fileMenu->setObjectName(QStringLiteral(ZEV_HOST_FILE_MENU));
    // Closes this window only; the application quits with it just when Qt's
    // quit-on-last-window-closed rule applies.
    fileMenu->addAction(QStringLiteral("&Quit"), window, &QWidget::close);
    QMenu* settingMenu = window->menuBar()->addMenu(QStringLiteral("&Settings"));
    settingMenu->setObjectName(QStringLiteral(ZEV_HOST_SETTING_MENU));
    QMenu* plugInMenu = settingMenu->addMenu(QStringLiteral("&Plug-In"));
    plugInMenu->setObjectName(QStringLiteral(ZEV_HOST_PLUGIN_MENU));
    plugInMenu->addAction(QStringLiteral("Plug-in Manager"));
    plugInMenu->addAction(QStringLiteral("Reload Plug-ins"));
    window->resize(800, 600);
    return window;
}

} // namespace ZEVHost
