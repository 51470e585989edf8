#pragma once

#include <QCommandLineParser>
#include <QString>

#include <vector>

namespace ZEVHost {

class HostSession;

// One zevhost command. Each command file registers its commands with a static
// CommandRegistration, so adding a command touches only its own file.
struct Command
{
    const char* name;
    const char* summary;
    // Adds the command's own options to the parser (may be null).
    void (*addOptions)(QCommandLineParser& parser);
    // Runs the command; returns the process exit status (see ExitStatus.h).
    int (*run)(HostSession& session, const QCommandLineParser& parser);
    // The one argument the command takes, such as "FOLDER", and what it is; null for a
    // command that takes none. zevhost refuses any other number of arguments.
    const char* argument = nullptr;
    const char* argumentSummary = nullptr;
};

class CommandRegistry
{
public:
    static void add(const Command& command);
    static const Command* find(const QString& name);
    static std::vector<Command> all();
};

struct CommandRegistration
{
    explicit CommandRegistration(const Command& command) { CommandRegistry::add(command); }
};

} // namespace ZEVHost
