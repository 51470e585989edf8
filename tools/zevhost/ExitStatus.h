#pragma once

namespace ZEVHost {

// zevhost's exit statuses, besides 0 for success. A run ended by SIGINT or SIGTERM ends by
// that signal, as a shell expects.

// An error: the plug-in or the host could not do what was asked; one "zevhost: " line says why.
constexpr int EXIT_STATUS_ERROR = 1;
// sync and demo: the plug-in showed an error box.
constexpr int EXIT_STATUS_ERROR_BOX = 2;
// The command line is wrong (the usage status of sysexits): the usage follows on the error stream.
constexpr int EXIT_STATUS_USAGE = 64;

} // namespace ZEVHost
