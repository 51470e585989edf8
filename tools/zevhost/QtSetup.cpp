// What zevhost arranges for Qt before the application object exists.

#include "tools/zevhost/QtSetup.h"

#include "tools/zevhost/CommandLine.h"
#include "tools/zevhost/ExitStatus.h"
#include "tools/zevhost/InterruptCleanup.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cstdio>

#include <unistd.h>

#ifdef ZEVHOST_HAS_XCB
#include <xcb/xcb.h>
#endif

namespace ZEVHost {

namespace {

// Settles Qt's environment variables and message handler before the application object reads them.
// prepare() picks the platform, then the runtime folder, then the handler, and a missing display
// ends it before the later two. The handler that was in place earlier is kept here, so that
// dropSizeHintNote can pass the other messages on.
QtMessageHandler forwardedHandler = nullptr;

// Drops the offscreen platform's size hint note. A fatal message (Qt aborts after it) ends
// zevhost as an error instead: its first line after "zevhost: ", the temporary folders
// removed, exit status 1.
void handleQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (type != QtFatalMsg)
        return forwardedHandler(type, context, message);
    std::fprintf(stderr, "zevhost: %s\n", qUtf8Printable(message.section(QLatin1Char('\n'), 0, 0)));
    InterruptCleanup::runCleanups();
    std::fflush(nullptr);
    _exit(EXIT_STATUS_ERROR);
}

// Whether an X server takes a connection at the display (empty: DISPLAY's). Asked before Qt
// starts, since Qt aborts the process when its platform cannot start.
bool xDisplayOpens(const QByteArray& display)
{
#ifdef ZEVHOST_HAS_XCB
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
#else
    Q_UNUSED(display)
    return true;
#endif
}

} // namespace

QtSetup::QtSetup() = default;

// Defined here, where TemporaryFolder is a complete type, as the unique_ptr needs to delete it.
QtSetup::~QtSetup() = default;

bool QtSetup::prepare(const CommandLine& commandLine, QString& error)
{
    if (commandLine.wantsDisplay()) {
        if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
            qunsetenv("QT_QPA_PLATFORM");
        QByteArray platform = commandLine.qtOptionValue("platform");
        if (platform.isEmpty())
            platform = qgetenv("QT_QPA_PLATFORM");
        const bool x11 = platform.isEmpty() || platform.startsWith("xcb");
        if (x11 && commandLine.qtOptionValue("display").isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) {
            error = QStringLiteral("--display needs an X display: DISPLAY is not set (--display=NAME names one)");
            return false;
        }
    } else if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QByteArray platform = commandLine.qtOptionValue("platform");
    if (platform.isEmpty())
        platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform.startsWith("xcb")) {
        QByteArray display = commandLine.qtOptionValue("display");
        if (display.isEmpty())
            display = qgetenv("DISPLAY");
        if (!xDisplayOpens(display)) {
            error = display.isEmpty()
                ? QStringLiteral("cannot open an X display: DISPLAY is not set")
                : QStringLiteral("cannot open the display %1").arg(QString::fromLocal8Bit(display));
            return false;
        }
    }

    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeFolder = std::make_unique<TemporaryFolder>(QDir::tempPath() + QStringLiteral("/zevhost-runtime-XXXXXX"));
        if (runtimeFolder->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
    }

    if (!forwardedHandler)
        forwardedHandler = qInstallMessageHandler(handleQtMessage);
    return true;
}

} // namespace ZEVHost
