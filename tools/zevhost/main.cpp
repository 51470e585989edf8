// zevhost: a stand-in for the host application. It loads the plug-in library at run
// time, plays a garment with colorways, and drives the plug-in from the command line.

#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace ZEVHost;

namespace {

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

bool wantsDisplay(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--display") == 0)
            return true;
    }
    return false;
}

// QGuiApplication claims "-plugin"/"--plugin" for its own plugins, so zevhost takes its
// --plugin option out of the arguments before the application object sees them.
QString takePluginOption(int& argc, char** argv, bool& missingValue)
{
    QString path;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--plugin" || argument == "-plugin") {
            if (i + 1 < argc)
                path = QFile::decodeName(argv[++i]);
            else
                missingValue = true;
            continue;
        }
        if (argument.startsWith("--plugin=")) {
            path = QFile::decodeName(argument.mid(int(qstrlen("--plugin="))));
            continue;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (!wantsDisplay(argc, argv) && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool pluginValueMissing = false;
    const QString pluginPath = takePluginOption(argc, argv, pluginValueMissing);
    // Icons drawn at the screen's device pixel ratio, as a host made for HiDPI screens has them.
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zevhost"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList arguments = QApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() < 2 || arguments.at(1) == QLatin1String("--help") || arguments.at(1) == QLatin1String("-h")
        || arguments.at(1) == QLatin1String("help")) {
        QTextStream(stdout) << usage();
        return arguments.size() < 2 ? 1 : 0;
    }

    const Command* command = CommandRegistry::find(arguments.at(1));
    if (!command) {
        err << "zevhost: unknown command \"" << arguments.at(1) << "\"\n" << usage();
        return 1;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(command->summary));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("display"), QStringLiteral("Use the real display instead of the offscreen platform.")});
    HostSession::addCommonOptions(parser);
    if (command->addOptions)
        command->addOptions(parser);
    QStringList commandArguments = arguments;
    commandArguments.removeAt(1);
    if (!parser.parse(commandArguments)) {
        err << "zevhost " << command->name << ": " << parser.errorText() << '\n';
        return 1;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << "zevhost " << command->name << ": " << parser.helpText().section(QLatin1Char('\n'), 1);
        return 0;
    }

    if (pluginValueMissing) {
        err << "zevhost " << command->name << ": Missing value after '--plugin'.\n";
        return 1;
    }

    HostSession session;
    if (!pluginPath.isEmpty())
        session.setPluginPath(pluginPath);
    if (!session.configure(parser))
        return 1;
    return command->run(session, parser);
}
