// zevhost: a stand-in for the host application. It loads the plug-in library at run
// time, plays a garment with colorways, and drives the plug-in from the command line.

#include "tools/zevhost/Command.h"
#include "tools/zevhost/CommandLine.h"
#include "tools/zevhost/HostAppearance.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/QtSetup.h"

#include <QApplication>
#include <QTextStream>

using namespace ZEVHost;

namespace {

const QString QT_PALETTE = QStringLiteral("qt-palette");

QString usage()
{
    QString text = QStringLiteral("Usage: zevhost COMMAND [options]\n"
                                  "A stand-in host that loads the plug-in library and drives it.\n"
                                  "Runs headless on the offscreen platform unless --display is given.\n\n"
                                  "Commands:\n");
    for (const Command& command : CommandRegistry::all())
        text += QStringLiteral("  %1%2\n").arg(QLatin1String(command.name), -14).arg(QLatin1String(command.summary));
    text += QStringLiteral("\n'zevhost COMMAND --help' lists the options of a command.\n");
    return text;
}

bool asksForHelp(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") || argument == QLatin1String("help");
}

void addHostOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("display"),
                      QStringLiteral("Use the real display instead of the offscreen platform (--display=NAME: the X "
                                     "display NAME).")});
    parser.addOption(
        {QT_PALETTE, QStringLiteral("Use Qt's default style and palette instead of the host's dark ones.")});
    HostSession::addCommonOptions(parser);
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine commandLine(argc, argv);
    const QStringList arguments = commandLine.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() < 2 || asksForHelp(arguments.at(1))) {
        out << usage();
        return arguments.size() < 2 ? 1 : 0;
    }
    const Command* command = CommandRegistry::find(arguments.at(1));
    if (!command) {
        err << "zevhost: unknown command \"" << arguments.at(1) << "\"\n" << usage();
        return 1;
    }

    // The command line is read in full before Qt starts, so that a mistake in it is
    // reported without opening a display.
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromLatin1(command->summary));
    parser.addHelpOption();
    addHostOptions(parser);
    if (command->addOptions)
        command->addOptions(parser);
    QStringList commandArguments = arguments;
    commandArguments.removeAt(1);
    const QString lineError = commandLine.error();
    if (!lineError.isEmpty() || !parser.parse(commandArguments)) {
        err << "zevhost " << command->name << ": " << (lineError.isEmpty() ? parser.errorText() : lineError) << '\n';
        return 1;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QCoreApplication application(commandLine.qtArgc(), commandLine.qtArgv());
        out << "zevhost " << command->name << ": " << parser.helpText().section(QLatin1Char('\n'), 1)
            << "\nQt's own options (-display NAME, -platform NAME, -style NAME, -reverse, ...) go to Qt.\n";
        return 0;
    }

    QtSetup qtSetup;
    QString error;
    if (!qtSetup.prepare(commandLine, error)) {
        err << "zevhost: " << error << '\n';
        return 1;
    }
    // Icons drawn at the screen's device pixel ratio, as a host made for HiDPI screens has them.
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(commandLine.qtArgc(), commandLine.qtArgv());
    QApplication::setApplicationName(QStringLiteral("zevhost"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (!parser.isSet(QT_PALETTE))
        useHostAppearance();

    HostSession session;
    if (!session.configure(parser))
        return 1;
    return command->run(session, parser);
}
