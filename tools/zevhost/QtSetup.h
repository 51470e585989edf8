#pragma once

#include <QString>

#include <memory>

namespace ZEVHost {

class CommandLine;
class TemporaryFolder;

// What zevhost arranges for Qt before the application object exists, so that a normal run
// prints nothing of Qt's own: the platform (offscreen unless the command line asks for the
// real display), a private runtime folder when the session has none (removed when this
// object goes or a signal ends zevhost), and a message handler that drops the offscreen
// platform's note that it cannot pass size hints on, which every dialog, message box and
// change of a shown window's minimum size causes there, and turns Qt's fatal errors into
// zevhost's own (one line, the temporary folders removed, exit status 1).
class QtSetup
{
public:
    QtSetup();
    ~QtSetup();

    // False with a one-line reason when the real display was asked for and there is none,
    // or the X display named cannot be opened.
    bool prepare(const CommandLine& commandLine, QString& error);

private:
    std::unique_ptr<TemporaryFolder> runtimeFolder;
};

} // namespace ZEVHost
