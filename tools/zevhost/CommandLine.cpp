// Takes zevhost's command line apart before the application object exists.

#include "tools/zevhost/CommandLine.h"

#include <QFile>

namespace ZEVHost {

namespace {

// Qt's own options that take the next argument as their value (QGuiApplication, the X11
// platform and QApplication).
const char* const QT_OPTIONS_WITH_VALUE[] = {"-platform",      "-platformpluginpath",
                                             "-platformtheme", "-qwindowgeometry",
                                             "-qwindowicon",   "-qwindowtitle",
                                             "-session",       "-display",
                                             "-geometry",      "-title",
                                             "-icon",          "-name",
                                             "-visual",        "-style",
                                             "-stylesheet"};
// Qt's own options without a value.
const char* const QT_FLAGS[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
// Qt's own options that also come as one word with their value.
const char* const QT_JOINED_OPTIONS[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

// The array is taken by reference so that N comes from the table itself and a new entry needs no
// count. QByteArray's == compares the text, not the pointers.
template <size_t N> bool isOneOf(const QByteArray& argument, const char* const (&names)[N])
{
    for (const char* name : names) {
        if (argument == name)
            return true;
    }
    return false;
}

template <size_t N> bool startsWithOneOf(const QByteArray& argument, const char* const (&prefixes)[N])
{
    for (const char* prefix : prefixes) {
        if (argument.startsWith(prefix))
            return true;
    }
    return false;
}

const QByteArray DISPLAY_OPTION("--display");
const QByteArray DISPLAY_OPTION_WITH_NAME("--display=");

} // namespace

// Sorts each word into one of two lists, both opened by the program name because
// QCommandLineParser and QApplication each skip the first entry. For "zevhost demo -platform
// offscreen --keep", zevhost gets "zevhost demo --keep" and Qt gets "zevhost -platform offscreen".
CommandLine::CommandLine(int argc, char** argv)
{
    const QByteArray program = argc > 0 ? QByteArray(argv[0]) : QByteArray("zevhost");
    zevhostArguments.append(QFile::decodeName(program));
    qtArguments.push_back(program);
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // The bare form takes no value, so in "--display demo" the word "demo" stays an argument
        // of zevhost.
        if (argument == DISPLAY_OPTION) {
            display = true;
        } else if (argument.startsWith(DISPLAY_OPTION_WITH_NAME)) {
            display = true;
            const QByteArray name = argument.mid(DISPLAY_OPTION_WITH_NAME.size());
            // "--display=" with nothing after it still asks for the real display but hands Qt no
            // name.
            if (!name.isEmpty()) {
                qtArguments.push_back("-display");
                qtArguments.push_back(name);
            }
        } else if (isOneOf(argument, QT_OPTIONS_WITH_VALUE)) {
            // This check must precede the argv[++i] below, which would otherwise read past the
            // last argument. The incomplete option is not passed to Qt.
            if (i + 1 == argc) {
                missingValue = QStringLiteral("%1 needs a value").arg(QString::fromLatin1(argument));
                break;
            }
            if (argument == "-display")
                display = true;
            qtArguments.push_back(argument);
            qtArguments.push_back(argv[++i]);
        } else if (isOneOf(argument, QT_FLAGS) || startsWithOneOf(argument, QT_JOINED_OPTIONS)) {
            qtArguments.push_back(argument);
        } else {
            zevhostArguments.append(QFile::decodeName(argument));
        }
    }
    // Pointers are taken only now that the list is complete; changing qtArguments later could
    // leave them dangling.
    for (QByteArray& argument : qtArguments)
        qtArgumentPointers.push_back(argument.data());
    qtArgumentCount = int(qtArgumentPointers.size());
    // The closing null follows the argv convention and is added after the count is taken, so argc
    // leaves it out.
    qtArgumentPointers.push_back(nullptr);
}

// When an option is repeated the last value wins: "-display :0 --display=:1" gives ":1", since the
// constructor stores both forms alike.
QByteArray CommandLine::qtOptionValue(const char* name) const
{
    const QByteArray option = QByteArray("-") + name;
    QByteArray value;
    for (size_t i = 1; i + 1 < qtArguments.size(); ++i) {
        if (qtArguments[i] == option)
            value = qtArguments[++i];
    }
    return value;
}

} // namespace ZEVHost
