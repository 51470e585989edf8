#pragma once

#include "host/driver/MessageBoxRecorder.h"
#include "host/fakes/GarmentHost.h"
#include "tools/zevhost/PluginLibrary.h"

#include <QCommandLineParser>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTextStream>

#include <memory>

class QAction;
class QMenu;

namespace ZEVAPI {
class LibraryWindowInterface;
}

namespace ZEVHost {

// The stand-in host application for one zevhost run: the garment it has open, its main
// window with the "menu_File" and "menu_Setting / menuPlug_In" menus, and the plug-in
// loaded into it. Commands start it, drive the plug-in and print what it answered.
class HostSession
{
public:
    HostSession();
    ~HostSession();

    // The options every command understands (plug-in path, garment, fabric list).
    static void addCommonOptions(QCommandLineParser& parser);
    // The command's usage, which follows the report of a wrong command line.
    void setUsage(const QString& text) { usage = text; }
    // Reads the common options; false when one is bad, which refuse() has reported.
    bool configure(const QCommandLineParser& parser);

    // Loads the plug-in, fills the fabric list, creates the plug-in object, makes the
    // main window, asks the first enable query, places the menu action and, on a real
    // display, shows the main window. False with
    // a one-line reason on the error stream when the plug-in cannot be used. A message
    // box the first start shows is answered with OK and reported on the error stream.
    bool start();
    // The message boxes the first start showed.
    QVector<MessageBoxRecorder::Box> startBoxes() const { return firstStartBoxes; }

    ZEVAPI::LibraryWindowInterface* plugin() const;
    // The plug-in library's path: --plugin, ZEVHOST_PLUGIN, or the default one.
    QString pluginLibraryPath() const { return pluginPath; }
    PluginLibrary* library() const { return pluginLibrary.get(); }
    GarmentHost& garment() { return host; }
    QMainWindow* mainWindow() const { return window; }
    // The placed "Tandro SYNC" action, or null when its menu was not found.
    QAction* syncAction() const { return action; }

    QTextStream& out() { return standardOutput; }
    QTextStream& err() { return standardError; }

    // Reports an error on the error stream and returns the failing exit status.
    int fail(const QString& message);
    // Reports a wrong command line, followed by the command's usage, and returns the usage
    // exit status.
    int refuse(const QString& mistake);

private:
    bool fillFabricList();
    void buildMainWindow();
    void placeSyncAction();

    QString usage;
    QString pluginPath;
    QStringList fabrics;
    GarmentHost host;
    std::unique_ptr<PluginLibrary> pluginLibrary;
    myzfab* fabricList = nullptr;
    QPointer<QMainWindow> window;
    QAction* action = nullptr;
    QVector<MessageBoxRecorder::Box> firstStartBoxes;
    QTextStream standardOutput;
    QTextStream standardError;
};

} // namespace ZEVHost
