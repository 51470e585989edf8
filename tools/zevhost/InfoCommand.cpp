// zevhost info: what the plug-in tells the host about itself, and what the host made of it.

#include "host/LibraryWindowInterface.h"
#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"

namespace ZEVHost {
namespace {

// Printed as a bare bool, a value would come out of the text stream as 1 or 0.
QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A failed start has already put its reason on the error stream, so the status 1 alone is
// returned. After a successful start the plug-in object, the library and the main window are used
// without null checks; the menu action may still be null and is tested below.
int runInfo(HostSession& session, const QCommandLineParser&)
{
    if (!session.start())
        return 1;
    ZEVAPI::LibraryWindowInterface* plugin = session.plugin();
    PluginLibrary* library = session.library();
    QTextStream& out = session.out();
    // The caption, menu path and position are each asked twice, once through the plain functions
    // that PluginLibrary::load() looked up by name and once through the plug-in object, so that a
    // difference between the two shows in neighbouring lines.
    out << "tab name: " << QString::fromStdString(plugin->GetTabName()) << '\n'
        << "action caption (entry point): " << library->GetActionName() << '\n'
        << "action caption (member): " << plugin->GetActionName() << '\n'
        << "menu path (entry point): " << library->GetObjectNameTreeToAddAction() << '\n'
        << "menu path (member): " << plugin->GetObjectNameTreeToAddAction() << '\n'
        << "position (entry point): " << library->GetPositionIndexToAddAction() << '\n'
        << "position (member): " << plugin->GetPositionIndexToAddAction() << '\n'
        << "custom UI: " << yesNo(plugin->EnableCustomUI()) << '\n'
        << "default tab: " << yesNo(plugin->IsDefaultTab()) << '\n'
        << "plug-in enabled: " << yesNo(plugin->IsPluginEnabled()) << '\n'
        << "sign-in enabled: " << yesNo(plugin->IsSigninEnabled()) << '\n'
        << "PLM settings enabled: " << yesNo(plugin->IsPLMSettingsEnabled()) << '\n'
        << "tab icon on: " << QString::fromStdString(plugin->GetIconOnFilePathForTab()) << '\n'
        << "tab icon off: " << QString::fromStdString(plugin->GetIconOffFilePathForTab()) << '\n'
        << "action placed: " << yesNo(session.syncAction() != nullptr) << '\n'
        << "main window shown: " << yesNo(session.mainWindow()->isVisible()) << '\n'
        << "plug-in library: " << session.pluginLibraryPath() << '\n';
    return 0;
}

// The null stands where a command with options of its own passes the function that adds them.
const CommandRegistration info(
    {"info",
     "Print the tab name, action captions, menu path, enable answers and icon paths, and the plug-in library's path.",
     nullptr, &runInfo});

} // namespace
} // namespace ZEVHost
