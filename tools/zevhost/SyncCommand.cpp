// zevhost sync: runs the "Tandro SYNC" action, makes the asked-for choices in the sync
// window, presses UPLOAD, and reports what the host was asked to write and whether an
// error box came up.

#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/SyncDriver.h"

namespace ZEVHost {
namespace {

int runSyncCommand(HostSession& session, const QCommandLineParser& parser)
{
    SyncChoices choices;
    QString error;
    if (!readSyncChoices(parser, choices, error))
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
                                &addSyncChoiceOptions, &runSyncCommand});

} // namespace
} // namespace ZEVHost
