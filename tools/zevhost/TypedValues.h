#pragma once

#include <QCommandLineParser>
#include <QString>

#include <initializer_list>

namespace ZEVHost {

// zevhost types some values into the plug-in's fields as a user would. A value that holds
// a character no key types (a control character such as CR or LF) is refused before
// anything is typed: these give the one-line error for it, or the empty text.

// For a value that the error calls what (such as "--id").
QString untypeableValueError(const QString& what, const QString& value);
// For the first of the named options that is set and holds such a character.
QString untypeableOptionError(const QCommandLineParser& parser, std::initializer_list<const char*> options);

} // namespace ZEVHost
