// zevhost sync: runs the "Tandro SYNC" action, makes the asked-for choices in the sync
// window, presses UPLOAD, and reports what the host was asked to write and whether an
// error box came up. Without --open-file the garment lives in a temporary folder of its
// own, so that the host's writes and the plug-in's removal of the turntable folder stay
// out of the working directory.

#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/SyncDriver.h"
#include "tools/zevhost/WindowImages.h"

#include <QTemporaryDir>

namespace ZEVHost {
namespace {

void addSyncOptions(QCommandLineParser& parser)
{
    addSyncChoiceOptions(parser);
    addWindowImagesOption(parser);
}

int runSyncCommand(HostSession& session, const QCommandLineParser& parser)
{
    SyncChoices choices;
    QString error;
    if (!readSyncChoices(parser, choices, error) || !provideWindowImages(parser, error))
        return session.fail(error);
    const std::unique_ptr<QTemporaryDir> garmentFolder = garmentInTemporaryFolder(session, parser, error);
    if (!error.isEmpty())
        return session.fail(error);
    SyncOutcome outcome;
    if (!runSync(session, choices, outcome, error))
        return error.isEmpty() ? 1 : session.fail(error);
    printSyncOutcome(session.out(), outcome);
    return outcome.boxes.isEmpty() ? 0 : 2;
}

const CommandRegistration sync({"sync",
                                "Run the sync action: check colorways and outputs, press UPLOAD, report the host's "
                                "writes and any error box (exit status 2 when one came up).",
                                &addSyncOptions, &runSyncCommand});

} // namespace
} // namespace ZEVHost
