// The registry of zevhost's commands.

#include "tools/zevhost/Command.h"

#include <algorithm>

namespace ZEVHost {

namespace {
// The local static is built on the first call, so a static CommandRegistration in another file can
// add its command whatever order the files are initialised in.
std::vector<Command>& registry()
{
    static std::vector<Command> commands;
    return commands;
}
} // namespace

void CommandRegistry::add(const Command& command)
{
    registry().push_back(command);
}

// The pointer leads into the registry's vector, so a later add() may invalidate it.
const Command* CommandRegistry::find(const QString& name)
{
    for (const Command& command : registry()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

std::vector<Command> CommandRegistry::all()
{
    std::vector<Command> commands = registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return qstrcmp(a.name, b.name) < 0; });
    return commands;
}

} // namespace ZEVHost
