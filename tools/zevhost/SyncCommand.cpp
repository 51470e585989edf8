// zevhost sync: runs the "Tandro SYNC" action, makes the asked-for choices in the sync
// window, presses UPLOAD, and reports what the host was asked to write and whether an
// error box came up, with the box's informative text. A line on the error stream says when
// UPLOAD begins to wait for the sync service. Without --open-file the garment lives in a temporary folder of its
// own, so that the host's writes and the plug-in's removal of the turntable folder stay
// out of the working directory.

#include "tools/zevhost/Command.h"
#include "tools/zevhost/ExitStatus.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/InterruptCleanup.h"
#include "tools/zevhost/SyncDriver.h"
#include "tools/zevhost/TypedValues.h"
#include "tools/zevhost/WindowImages.h"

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
    if (!readSyncChoices(parser, choices, error))
        return session.refuse(error);
    error = untypeableOptionError(parser, {"new-version"});
    if (!error.isEmpty() || !provideWindowImages(parser, error))
        return session.fail(error);
    const std::unique_ptr<TemporaryFolder> garmentFolder = garmentInTemporaryFolder(session, parser, error);
    if (!error.isEmpty())
        return session.fail(error);
    SyncOutcome outcome;
    const auto sayWaiting = [&session] {
        session.err() << "zevhost: UPLOAD is waiting for the sync service's answer\n";
        session.err().flush();
    };
    if (!runSync(session, choices, outcome, error, sayWaiting))
        return error.isEmpty() ? EXIT_STATUS_ERROR : session.fail(error);
    printSyncOutcome(session.out(), outcome);
    return outcome.boxes.isEmpty() ? 0 : EXIT_STATUS_ERROR_BOX;
}

const CommandRegistration sync({"sync",
                                "Run the sync action: check colorways and outputs, press UPLOAD, report the host's "
                                "writes and any error box with its informative text (exit status 2 when one came "
                                "up).",
                                &addSyncOptions, &runSyncCommand});

} // namespace
} // namespace ZEVHost
