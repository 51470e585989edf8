// The errors for values that hold a character no key types.

#include "tools/zevhost/TypedValues.h"

#include "host/driver/Typing.h"

namespace ZEVHost {

QString untypeableValueError(const QString& what, const QString& value)
{
    const int at = untypeableCharacterAt(value);
    if (at < 0)
        return QString();
    // A line feed has code 10, hex "a", so it shows as U+000A. Both texts go in through one arg
    // call, so a "%2" inside what stays as it is.
    return QStringLiteral("%1 holds the control character U+%2, which no key types; give it without control "
                          "characters such as line breaks")
        .arg(what, QString::number(value.at(at).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

QString untypeableOptionError(const QCommandLineParser& parser, std::initializer_list<const char*> options)
{
    // The order of this list, not that of the command line, decides which error is reported.
    for (const char* option : options) {
        const QString name = QLatin1String(option);
        if (!parser.isSet(name))
            continue;
        // For an option given more than once, value() returns the last one.
        QString error = untypeableValueError(QStringLiteral("--") + name, parser.value(name));
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace ZEVHost
