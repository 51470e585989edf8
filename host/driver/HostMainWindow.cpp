#include "host/driver/HostMainWindow.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace ZEVHost {

QMainWindow* buildHostMainWindow()
{
    auto* window = new QMainWindow;
    window->setObjectName(QStringLiteral("ZevHostMainWindow"));
    window->setWindowTitle(QStringLiteral("zevhost"));
    QMenu* fileMenu = window->menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("menu_File"));
    fileMenu->addAction(QStringLiteral("&Quit"), window, &QWidget::close);
    QMenu* settingMenu = window->menuBar()->addMenu(QStringLiteral("&Settings"));
    settingMenu->setObjectName(QStringLiteral("menu_Setting"));
    QMenu* plugInMenu = settingMenu->addMenu(QStringLiteral("&Plug-In"));
    plugInMenu->setObjectName(QStringLiteral("menuPlug_In"));
    plugInMenu->addAction(QStringLiteral("Plug-in Manager"));
    plugInMenu->addAction(QStringLiteral("Reload Plug-ins"));
    window->resize(800, 600);
    return window;
}

} // namespace ZEVHost
