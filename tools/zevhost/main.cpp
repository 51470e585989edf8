// zevhost: a stand-in for the host application. It loads the plug-in library at run
// time, plays a garment with colorways, and drives the plug-in from the command line.

#include "tools/zevhost/Command.h"
#include "tools/zevhost/CommandLine.h"
#include "tools/zevhost/ExitStatus.h"
#include "tools/zevhost/HostAppearance.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/InstallLayout.h"
#include "tools/zevhost/InterruptCleanup.h"
#include "tools/zevhost/PluginLibrary.h"
#include "tools/zevhost/QtSetup.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextStream>

using namespace ZEVHost;

namespace {

const QString QT_PALETTE = QStringLiteral("qt-palette");
const QString VERSION_OPTION = QStringLiteral("--version");

QString overview()
{
    QString text = QStringLiteral("Usage: zevhost COMMAND [options]\n"
                                  "       zevhost --help | --version\n"
                                  "A stand-in host that loads the plug-in library and drives it.\n"
                                  "Runs headless on the offscreen platform unless --display is given.\n\n"
                                  "Commands:\n");
    for (const Command& command : CommandRegistry::all())
        text += QStringLiteral("  %1%2\n").arg(QLatin1String(command.name), -14).arg(QLatin1String(command.summary));
    text += QStringLiteral("\n'zevhost COMMAND --help' lists the options of a command.\n"
                           "Exit status: 0 done, 1 an error, 2 the plug-in showed an error box (sync, demo),\n"
                           "64 a wrong command line.\n");
    return text;
}

// "Usage: zevhost list [options] FOLDER" and where the command's options are listed.
QString commandUsage(const Command& command)
{
    const QString name = QLatin1String(command.name);
    QString line = QStringLiteral("Usage: zevhost %1 [options]").arg(name);
    if (command.argument)
        line += QLatin1Char(' ') + QLatin1String(command.argument);
    return line + QStringLiteral("\n'zevhost %1 --help' lists its options.\n").arg(name);
}

// Reports a wrong command line: the mistake (when there is one to name), then the usage.
int refuse(QTextStream& err, const QString& mistake, const QString& usage)
{
    if (!mistake.isEmpty())
        err << "zevhost: " << mistake << '\n';
    err << usage;
    err.flush();
    return EXIT_STATUS_USAGE;
}

// What is wrong with the number of arguments given to the command; empty when it fits.
QString argumentMistake(const Command& command, const QStringList& arguments)
{
    const QString name = QLatin1String(command.name);
    if (!command.argument)
        return arguments.isEmpty() ? QString()
                                   : QStringLiteral("%1 takes no arguments, got \"%2\"").arg(name, arguments.first());
    const QString argument = QLatin1String(command.argument);
    if (arguments.isEmpty())
        return QStringLiteral("%1 needs one %2").arg(name, argument);
    if (arguments.size() > 1)
        return QStringLiteral("%1 takes one %2, got %3 arguments").arg(name, argument).arg(arguments.size());
    return QString();
}

// The option as it was typed ("--x", "-x" or "--x=VALUE" gives "--x" or "-x"), for a name
// that Qt's parser reports without its dashes.
QString typedOption(const QString& name, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        for (const QString& dashes : {QStringLiteral("--"), QStringLiteral("-")}) {
            const QString option = dashes + name;
            if (argument == option || argument.startsWith(option + QLatin1Char('=')))
                return option;
        }
    }
    return QStringLiteral("--") + name;
}

// Qt's parser's mistakes ("Unknown option 'x'.", "Missing value after '--x'.", "Unexpected
// value after '--x'.") in the words zevhost uses for its own.
QString inZevhostWords(const QString& parserError, const QStringList& arguments)
{
    static const QRegularExpression unknown(QStringLiteral("^Unknown options?:? '?([^',.]+)"));
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.+)'\\.$"));
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '(.+)'\\.$"));
    QRegularExpressionMatch match = unknown.match(parserError);
    if (match.hasMatch())
        return QStringLiteral("unknown option \"%1\"").arg(typedOption(match.captured(1).trimmed(), arguments));
    match = missing.match(parserError);
    if (match.hasMatch())
        return QStringLiteral("%1 needs a value").arg(match.captured(1));
    match = unexpected.match(parserError);
    if (match.hasMatch())
        return QStringLiteral("%1 takes no value").arg(match.captured(1));
    return parserError;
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

// zevhost's version and that of the plug-in it would load (ZEVHOST_PLUGIN or the default one).
int printVersions(CommandLine& commandLine, QTextStream& out, QTextStream& err)
{
    QCoreApplication application(commandLine.qtArgc(), commandLine.qtArgv());
    out << "zevhost " << ZEV_VERSION << '\n';
    out.flush();
    const QString path = qEnvironmentVariable("ZEVHOST_PLUGIN", InstallLayout::defaultPluginPath());
    QString error;
    const std::unique_ptr<PluginLibrary> library = PluginLibrary::load(path, error);
    if (!library) {
        err << "zevhost: " << error << '\n';
        return EXIT_STATUS_ERROR;
    }
    const QString version = library->version();
    out << "plug-in " << (version.isEmpty() ? QStringLiteral("(no version recorded)") : version) << " (" << path
        << ")\n";
    return 0;
}

int run(CommandLine& commandLine)
{
    const QStringList arguments = commandLine.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() < 2)
        return refuse(err, QString(), overview());
    const QString& first = arguments.at(1);
    if (asksForHelp(first)) {
        out << overview();
        return 0;
    }
    if (first == VERSION_OPTION) {
        if (arguments.size() > 2)
            return refuse(err, QStringLiteral("--version takes nothing else, got \"%1\"").arg(arguments.at(2)),
                          overview());
        return printVersions(commandLine, out, err);
    }
    const Command* command = CommandRegistry::find(first);
    if (!command) {
        const QString kind = first.startsWith(QLatin1Char('-')) ? QStringLiteral("option") : QStringLiteral("command");
        return refuse(err, QStringLiteral("unknown %1 \"%2\"").arg(kind, first), overview());
    }

    // The command line is read in full before Qt starts, so that a mistake in it is
    // reported without opening a display.
    const QString usage = commandUsage(*command);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromLatin1(command->summary));
    parser.addHelpOption();
    addHostOptions(parser);
    if (command->argument)
        parser.addPositionalArgument(QLatin1String(command->argument), QLatin1String(command->argumentSummary));
    if (command->addOptions)
        command->addOptions(parser);
    QStringList commandArguments = arguments;
    commandArguments.removeAt(1);
    const QString lineError = commandLine.error();
    if (!lineError.isEmpty() || !parser.parse(commandArguments))
        return refuse(err, lineError.isEmpty() ? inZevhostWords(parser.errorText(), commandArguments) : lineError,
                      usage);
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QCoreApplication application(commandLine.qtArgc(), commandLine.qtArgv());
        out << "zevhost " << command->name << ": " << parser.helpText().section(QLatin1Char('\n'), 1)
            << "\nQt's own options (-display NAME, -platform NAME, -style NAME, -reverse, ...) go to Qt.\n";
        return 0;
    }
    const QString mistake = argumentMistake(*command, parser.positionalArguments());
    if (!mistake.isEmpty())
        return refuse(err, mistake, usage);

    QtSetup qtSetup;
    QString error;
    if (!qtSetup.prepare(commandLine, error)) {
        err << "zevhost: " << error << '\n';
        return EXIT_STATUS_ERROR;
    }
    // Icons drawn at the screen's device pixel ratio, as a host made for HiDPI screens has them.
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(commandLine.qtArgc(), commandLine.qtArgv());
    QApplication::setApplicationName(QStringLiteral("zevhost"));
    QApplication::setQuitOnLastWindowClosed(false);
    InterruptCleanup::watch();
    if (!parser.isSet(QT_PALETTE))
        useHostAppearance();

    HostSession session;
    session.setUsage(usage);
    if (!session.configure(parser))
        return EXIT_STATUS_USAGE;
    return command->run(session, parser);
}

} // namespace

int main(int argc, char** argv)
{
    // From here on SIGINT and SIGTERM remove what the run made before they end it.
    InterruptCleanup::catchSignals();
    CommandLine commandLine(argc, argv);
    const int status = run(commandLine);
    InterruptCleanup::endIfInterrupted();
    return status;
}
