#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace ZEVHost {

// What SIGINT and SIGTERM would otherwise leave behind: zevhost's temporary folders and the
// test sync service it started. The signal handler only notes the signal; the main thread,
// at the next turn of whichever event loop runs (the plug-in's own included), runs the
// clean-ups registered at that moment, newest first, and then ends the process by the same
// signal, so that the shell sees how it ended. A second signal during the clean-up ends
// the process at once.
namespace InterruptCleanup {

// Catches SIGINT and SIGTERM from now on. Call once, first thing in main.
void catchSignals();
// Runs the clean-ups as soon as a signal comes. Call once the application object exists.
void watch();
// Ends the process by the signal that came while no event loop ran, if one came.
void endIfInterrupted();
// Runs the clean-ups registered now, newest first, for a process about to end without
// its destructors.
void runCleanups();

} // namespace InterruptCleanup

// A clean-up that runs when a signal ends zevhost while this object lives.
class OnInterrupt
{
public:
    explicit OnInterrupt(std::function<void()> cleanup);
    ~OnInterrupt();
    OnInterrupt(const OnInterrupt&) = delete;
    OnInterrupt& operator=(const OnInterrupt&) = delete;

private:
    std::function<void()> action;
};

// A temporary folder that goes with everything in it when this object goes, or when a
// signal ends zevhost first; unless setAutoRemove(false) keeps it.
class TemporaryFolder : public QTemporaryDir
{
public:
    TemporaryFolder() = default;
    // A folder made from this template (see QTemporaryDir).
    explicit TemporaryFolder(const QString& pathTemplate)
        : QTemporaryDir(pathTemplate)
    { }

private:
    OnInterrupt removal {[this] {
        if (autoRemove())
            remove();
    }};
};

} // namespace ZEVHost
