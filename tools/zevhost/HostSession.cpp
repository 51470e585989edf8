// One zevhost run's host: the garment, the main window, the loaded plug-in.

#include "tools/zevhost/HostSession.h"

#include "host/LibraryWindowInterface.h"
#include "host/driver/HostMainWindow.h"
#include "sample/FabricList.h"
#include "tools/zevhost/ExitStatus.h"
#include "tools/zevhost/InstallLayout.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>

namespace ZEVHost {

HostSession::HostSession()
    : standardOutput(stdout)
    , standardError(stderr)
{
    // Defaults for a run without --colorways and --open-file; configure() replaces them. The
    // garment path is only a name in the current folder, and no file is created for it.
    host.setColorways({QStringLiteral("Colorway 1"), QStringLiteral("Colorway 2"), QStringLiteral("Colorway 3")});
    host.setOpenFilePath(QDir::current().absoluteFilePath(QStringLiteral("garment.zprj")));
}

// Takes things down in an order that matters: first the plug-in object, then the window, then the
// host and the fabric list. The members, the library's holder among them, are destroyed only after
// this body has run, so plug-in code can still be called throughout it.
HostSession::~HostSession()
{
    if (pluginLibrary)
        pluginLibrary->destroyPlugin();
    // The host's window goes before the library: its "menu_File" tells the sync window to close.
    delete window.data();
    // Runs for sessions that never got as far as install() as well, such as one whose options
    // configure() refused.
    host.uninstall();
    // The plug-in's pointer is cleared only if it still points to this session's list, so a list
    // put there by someone else is left alone. It happens before the delete, so the plug-in is not
    // left pointing at freed memory.
    if (pluginLibrary && pluginLibrary->materials() && *pluginLibrary->materials() == fabricList)
        *pluginLibrary->materials() = nullptr;
    delete fabricList;
    standardOutput.flush();
    standardError.flush();
}

void HostSession::addCommonOptions(QCommandLineParser& parser)
{
    parser.addOption(
        {QStringLiteral("plugin"), QStringLiteral("Path of the plug-in library."), QStringLiteral("path")});
    parser.addOption(
        {QStringLiteral("colorways"),
         QStringLiteral(
             "Colorway names of the open garment, comma-separated (default: Colorway 1,Colorway 2,Colorway 3)."),
         QStringLiteral("names")});
    parser.addOption({QStringLiteral("open-file"), QStringLiteral("Path of the garment file open in the host."),
                      QStringLiteral("path")});
    parser.addOption({QStringLiteral("active"), QStringLiteral("Index of the active colorway (default 0)."),
                      QStringLiteral("index")});
    parser.addOption({QStringLiteral("fabric"),
                      QStringLiteral("Puts a flagged entry into the fabric list before the plug-in object is created "
                                     "(repeatable)."),
                      QStringLiteral("name:number:ext")});
    parser.addOption({QStringLiteral("no-utility"), QStringLiteral("Run without the host's utility interface.")});
    parser.addOption({QStringLiteral("no-export"), QStringLiteral("Run without the host's export interface.")});
}

// Reads the options that addCommonOptions() declares, and has to run before start(), which uses
// the plug-in path and the fabrics stored here. On false the mistake has already been printed
// together with the usage.
bool HostSession::configure(const QCommandLineParser& parser)
{
    pluginPath = parser.value(QStringLiteral("plugin"));
    // The order of preference is --plugin, then the environment variable, then the installed
    // default.
    if (pluginPath.isEmpty())
        pluginPath = qEnvironmentVariable("ZEVHOST_PLUGIN", InstallLayout::defaultPluginPath());
    if (parser.isSet(QStringLiteral("colorways"))) {
        const QString names = parser.value(QStringLiteral("colorways"));
        // Splitting an empty string would give one colorway with an empty name, so --colorways ""
        // is turned into a garment with none. Otherwise empty parts count: "A,,B" gives three
        // colorways.
        host.setColorways(names.isEmpty() ? QStringList() : names.split(QLatin1Char(',')));
    }
    if (parser.isSet(QStringLiteral("open-file")))
        host.setOpenFilePath(parser.value(QStringLiteral("open-file")));
    if (parser.isSet(QStringLiteral("active"))) {
        bool ok = false;
        const int active = parser.value(QStringLiteral("active")).toInt(&ok);
        if (!ok) {
            refuse(QStringLiteral("--active needs a number"));
            return false;
        }
        host.setActiveColorway(active);
    }
    fabrics = parser.values(QStringLiteral("fabric"));
    for (const QString& fabric : fabrics) {
        // "Wool:12:jpg" passes, while a name that itself contains a colon gives four parts and is
        // refused. fillFabricList() relies on this check when it takes parts 0 to 2 without
        // testing.
        if (fabric.split(QLatin1Char(':')).size() != 3) {
            refuse(QStringLiteral("--fabric needs NAME:NUMBER:EXT, got \"%1\"").arg(fabric));
            return false;
        }
    }
    // Comes after the checks, so refused options leave no host installed, and before the two
    // removals below, so that these have the last word on which interfaces the plug-in can get.
    host.install();
    if (parser.isSet(QStringLiteral("no-utility")))
        ZEVAPI::APICommand::getInstance()->SetUtilityAPI(nullptr);
    if (parser.isSet(QStringLiteral("no-export")))
        ZEVAPI::APICommand::getInstance()->SetExportAPI(nullptr);
    return true;
}

// Returns the status so that a command can end with "return session.fail(...)". Functions that
// return bool call it just for the message.
int HostSession::fail(const QString& message)
{
    standardError << "zevhost: " << message << '\n';
    standardError.flush();
    return EXIT_STATUS_ERROR;
}

int HostSession::refuse(const QString& mistake)
{
    standardError << "zevhost: " << mistake << '\n' << usage;
    standardError.flush();
    return EXIT_STATUS_USAGE;
}

// Brings the plug-in up in the order a host does: load the library, hand over the fabrics, create
// the plug-in object, build the window, let the first start happen, place the action. On false the
// reason has already been printed.
bool HostSession::start()
{
    if (pluginLibrary)
        return true;
    QString error;
    pluginLibrary = PluginLibrary::load(pluginPath, error);
    if (!pluginLibrary) {
        fail(error);
        return false;
    }
    if (!fillFabricList())
        return false;
    pluginLibrary->createPlugin();
    buildMainWindow();
    {
        // Answers boxes only during the first start. The block ends the recorder before a command
        // sets up its own answering, and the boxes are copied out first because they are needed
        // after it is gone.
        MessageBoxRecorder answerer;
        plugin()->IsPluginEnabled();
        firstStartBoxes = answerer.boxes();
    }
    // Boxes from the first start are reported on the error stream but do not make start() fail,
    // and they stay out of the command's own output.
    for (const MessageBoxRecorder::Box& box : firstStartBoxes)
        standardError << "zevhost: the plug-in's first start showed a message box: title \"" << box.title
                      << "\", text \"" << box.text << "\"\n";
    standardError.flush();
    placeSyncAction();
    // On a real display the host shows its main window, menus and the placed action.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->show();
    return true;
}

ZEVAPI::LibraryWindowInterface* HostSession::plugin() const
{
    // Null until start() has loaded the library, so commands call this only after start() has
    // returned true.
    return pluginLibrary ? pluginLibrary->plugin() : nullptr;
}

bool HostSession::fillFabricList()
{
    // Without --fabric the plug-in's own pointer is left as it is, and a library that exports no
    // "materials" is accepted.
    if (fabrics.isEmpty())
        return true;
    if (!pluginLibrary->materials()) {
        fail(QStringLiteral("the plug-in exports no fabric list \"materials\""));
        return false;
    }
    fabricList = new myzfab;
    for (const QString& fabric : fabrics) {
        const QStringList parts = fabric.split(QLatin1Char(':'));
        // Taken before add(), because the entry to flag is the node that was the tail at that
        // moment; afterwards tail may be another node.
        zfab* entry = fabricList->tail;
        fabricList->add(parts.at(0), parts.at(1), 1, parts.at(2));
        entry->flag = 1;
    }
    *pluginLibrary->materials() = fabricList;
    return true;
}

void HostSession::buildMainWindow()
{
    window = ZEVHost::buildHostMainWindow();
}

void HostSession::placeSyncAction()
{
    // "menu_Setting / menuPlug_In": the object names of a menu and its submenu.
    const QStringList tree
        = QString::fromUtf8(pluginLibrary->GetObjectNameTreeToAddAction()).split(QStringLiteral(" / "));
    QWidget* parent = window;
    QMenu* menu = nullptr;
    for (const QString& name : tree) {
        // Each name is searched for below the menu found for the one before it, starting at the
        // window. Once a name is not found, parent stays null and so does the final result.
        menu = parent ? parent->findChild<QMenu*>(name) : nullptr;
        parent = menu;
    }
    // A plug-in that names a menu this window lacks gets no action, and start() still succeeds.
    if (!menu)
        return;
    // The menu is the parent and so owns the action, which goes when the window is deleted.
    action = new QAction(QString::fromUtf8(pluginLibrary->GetActionName()), menu);
    action->setObjectName(QStringLiteral("actionTandroSync"));
    const int position = pluginLibrary->GetPositionIndexToAddAction();
    const QList<QAction*> actions = menu->actions();
    // With three actions, positions 0 to 2 insert before the action at that place; 3, -1 or
    // anything else out of range appends at the end.
    if (position >= 0 && position < actions.size())
        menu->insertAction(actions.at(position), action);
    else
        menu->addAction(action);
    // The function pointer is copied, so the connection does not refer to this session. It still
    // points into the library, which has to stay loaded for as long as the action can be
    // triggered.
    PluginLibrary::VoidFunction doFunction = pluginLibrary->DoFunction;
    QObject::connect(action, &QAction::triggered, [doFunction] { doFunction(); });
}

} // namespace ZEVHost
