#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ZEVHost {

// zevhost's command line, taken apart before the application object exists. Qt's own
// options are single-dash words ("-display NAME", "-platform NAME", "-style NAME",
// "-reverse", ...): they go to Qt wherever they stand, as Qt itself finds them. Everything
// else is zevhost's: the command, its arguments and its "--" options in any order.
// "--display" and "--display=NAME" are zevhost's way of asking for the real display (X11;
// NAME is the X display, handed to Qt as "-display NAME"); "-display NAME" asks for it too.
class CommandLine
{
public:
    CommandLine(int argc, char** argv);

    // The program name followed by zevhost's own arguments, for QCommandLineParser.
    QStringList arguments() const { return zevhostArguments; }
    bool wantsDisplay() const { return display; }
    // The value given to one of Qt's options ("display", "platform"), or empty.
    QByteArray qtOptionValue(const char* name) const;
    // "-display needs a value" for a Qt option that ends the line without its value; empty
    // when the line is sound.
    QString error() const { return missingValue; }

    // argc and argv for QApplication: the program name and Qt's own options. Both stay
    // valid while this object lives, as QApplication requires.
    int& qtArgc() { return qtArgumentCount; }
    char** qtArgv() { return qtArgumentPointers.data(); }

private:
    QStringList zevhostArguments;
    std::vector<QByteArray> qtArguments;
    std::vector<char*> qtArgumentPointers;
    int qtArgumentCount = 0;
    bool display = false;
    QString missingValue;
};

} // namespace ZEVHost
