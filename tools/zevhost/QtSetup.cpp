// What zevhost arranges for Qt before the application object exists.

#include "tools/zevhost/QtSetup.h"

#include "tools/zevhost/CommandLine.h"
#include "tools/zevhost/InterruptCleanup.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace ZEVHost {

namespace {

// Settles Qt's environment variables and message handler before the application object reads them.
// prepare() picks the platform, then the runtime folder, then the handler, and a missing display
// ends it before the later two. The handler that was in place earlier is kept here, so that
// dropSizeHintNote can pass the other messages on.
QtMessageHandler forwardedHandler = nullptr;

void dropSizeHintNote(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    forwardedHandler(type, context, message);
}

} // namespace

QtSetup::QtSetup() = default;

// Defined here, where TemporaryFolder is a complete type, as the unique_ptr needs to delete it.
QtSetup::~QtSetup() = default;

bool QtSetup::prepare(const CommandLine& commandLine, QString& error)
{
    if (commandLine.wantsDisplay()) {
        // An inherited offscreen setting would otherwise win over --display.
        if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
            qunsetenv("QT_QPA_PLATFORM");
        QByteArray platform = commandLine.qtOptionValue("platform");
        if (platform.isEmpty())
            platform = qgetenv("QT_QPA_PLATFORM");
        // No platform named counts as xcb; wayland, say, skips the DISPLAY test.
        const bool x11 = platform.isEmpty() || platform.startsWith("xcb");
        if (x11 && commandLine.qtOptionValue("display").isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) {
            error = QStringLiteral("--display needs an X display: DISPLAY is not set (--display=NAME names one)");
            return false;
        }
    } else if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeFolder = std::make_unique<TemporaryFolder>(QDir::tempPath() + QStringLiteral("/zevhost-runtime-XXXXXX"));
        if (runtimeFolder->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
    }

    // A second install would return dropSizeHintNote itself, which would then call itself without
    // end.
    if (!forwardedHandler)
        forwardedHandler = qInstallMessageHandler(dropSizeHintNote);
    return true;
}

} // namespace ZEVHost
