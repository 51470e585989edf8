// zevhost screenshot: runs the sync action, optionally makes choices in the sync window,
// and saves a picture of the window as a PNG file.

#include "host/driver/Screenshot.h"
#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/SyncDriver.h"

#include <QFileInfo>
#include <QWidget>

namespace ZEVHost {
namespace {

const QString OUTPUT = QStringLiteral("output");

void addScreenshotOptions(QCommandLineParser& parser)
{
    parser.addOption(
        {OUTPUT, QStringLiteral("PNG file to write the picture of the sync window to."), QStringLiteral("file")});
    addSyncChoiceOptions(parser);
}

int runScreenshot(HostSession& session, const QCommandLineParser& parser)
{
    const QString output = parser.value(OUTPUT);
    if (output.isEmpty())
        return session.fail(QStringLiteral("screenshot needs --output FILE.png"));
    SyncChoices choices;
    QString error;
    if (!readSyncChoices(parser, choices, error))
        return session.fail(error);
    QWidget* window = openSyncWindow(session, choices, error);
    if (!window)
        return error.isEmpty() ? 1 : session.fail(error);
    if (!saveScreenshot(window, output))
        return session.fail(QStringLiteral("cannot write \"%1\"").arg(output));
    session.out() << QFileInfo(output).absoluteFilePath() << '\n';
    return 0;
}

const CommandRegistration screenshot({"screenshot", "Run the sync action and save a picture of the sync window.",
                                      &addScreenshotOptions, &runScreenshot});

} // namespace
} // namespace ZEVHost
