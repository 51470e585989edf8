// SIGINT and SIGTERM handling: zevhost's cleanup at the next turn of the event loop.

#include "tools/zevhost/InterruptCleanup.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace ZEVHost {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
// The handler writes a byte here; the main thread reads it through a socket notifier.
int signalPipe[2] = {-1, -1};

std::vector<const std::function<void()>*>& cleanups()
{
    static std::vector<const std::function<void()>*> registered;
    return registered;
}

void noteSignal(int signal)
{
    caughtSignal = signal;
    const char byte = 1;
    // Nothing to do when the pipe is full: a byte is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

[[noreturn]] void endBy(int signal)
{
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

void cleanUpAndEnd()
{
    const int signal = caughtSignal;
    InterruptCleanup::runCleanups();
    endBy(signal);
}

} // namespace

namespace InterruptCleanup {

void runCleanups()
{
    // Newest first: a service writing into a folder stops before the folder goes.
    const std::vector<const std::function<void()>*> registered = cleanups();
    for (auto it = registered.rbegin(); it != registered.rend(); ++it)
        (**it)();
}

void catchSignals()
{
    if (signalPipe[0] >= 0 || ::pipe(signalPipe) != 0)
        return;
    for (int end : signalPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    struct sigaction action = {};
    action.sa_handler = &noteSignal;
    sigemptyset(&action.sa_mask);
    // A second signal takes the default action: it ends a clean-up that hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void watch()
{
    if (signalPipe[0] < 0)
        return;
    // Lives as long as the application object, its parent.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        notifier->setEnabled(false);
        cleanUpAndEnd();
    });
}

void endIfInterrupted()
{
    if (caughtSignal != 0)
        endBy(caughtSignal);
}

} // namespace InterruptCleanup

OnInterrupt::OnInterrupt(std::function<void()> cleanup)
    : action(std::move(cleanup))
{
    cleanups().push_back(&action);
}

OnInterrupt::~OnInterrupt()
{
    std::vector<const std::function<void()>*>& registered = cleanups();
    registered.erase(std::remove(registered.begin(), registered.end(), &action), registered.end());
}

} // namespace ZEVHost
