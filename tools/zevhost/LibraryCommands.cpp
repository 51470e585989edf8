// zevhost list, favorites, thumbnail, preview, file: the "Tandro" tab as the host's
// library window reads it. Listings print the plug-in's JSON byte for byte; deliveries
// write the bytes to a file and print their size.

#include "host/LibraryWindowInterface.h"
#include "tools/zevhost/Command.h"
#include "tools/zevhost/ExitStatus.h"
#include "tools/zevhost/HostSession.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace ZEVHost {
namespace {

// The plug-in's text unchanged: no re-encoding and no line feed of our own.
void printRaw(HostSession& session, const std::string& text)
{
    // The text stream keeps a buffer apart from that of stdout. Flushing it first keeps text
    // written earlier through session.out() ahead of the bytes written here.
    session.out().flush();
    // The length comes from the string itself, so a null byte inside the text does not cut it
    // short.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Leaves value alone when the option is absent, so the caller's initial value serves as the
// default. Text such as "-1", "abc" or "4294967296" makes toUInt() fail; the mistake is then
// reported here, and value must not be used. The exit status from refuse() is dropped because the
// caller returns the usage status itself.
bool readUnsigned(HostSession& session, const QCommandLineParser& parser, const QString& option, unsigned int& value)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    value = parser.value(option).toUInt(&ok);
    if (!ok)
        session.refuse(QStringLiteral("--%1 needs a number from 0 to 4294967295").arg(option));
    return ok;
}

// Accepts the words in any letter case and leaves value unchanged when none matches. The report
// names --ascending outright, so another option using this function would need its own message.
bool readBool(HostSession& session, const QString& text, bool& value)
{
    const QString word = text.toLower();
    if (word == QLatin1String("true") || word == QLatin1String("1") || word == QLatin1String("yes")) {
        value = true;
        return true;
    }
    if (word == QLatin1String("false") || word == QLatin1String("0") || word == QLatin1String("no")) {
        value = false;
        return true;
    }
    session.refuse(QStringLiteral("--ascending needs true or false"));
    return false;
}

// The defaults named in these texts are only descriptions. The ones in force are the initial
// values of the variables in runList(), and the two must be changed together.
void addListOptions(QCommandLineParser& parser)
{
    parser.addOption(
        {QStringLiteral("page"), QStringLiteral("Page number, counted from 1 (default 1)."), QStringLiteral("n")});
    parser.addOption(
        {QStringLiteral("page-size"), QStringLiteral("Items per page (default 20)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("sort"),
                      QStringLiteral("Sort value: 0 storage order, 1 to 3 by date-time (default 0)."),
                      QStringLiteral("n")});
    parser.addOption(
        {QStringLiteral("descending"), QStringLiteral("Descending order (the same as --ascending false).")});
    parser.addOption({QStringLiteral("ascending"), QStringLiteral("Ascending order, true or false (default true)."),
                      QStringLiteral("bool")});
}

// Checks every option before starting the session, so a wrong command line is reported without
// loading the plug-in.
int runList(HostSession& session, const QCommandLineParser& parser)
{
    // first() needs a non-empty list, so the FOLDER argument has to be present by the time this
    // runs. An empty string given as "" still counts as an argument.
    const QString folder = parser.positionalArguments().first();
    unsigned int page = 1;
    unsigned int pageSize = 20;
    unsigned int sort = 0;
    // The chain stops at the first bad option, so one run reports one mistake and not several.
    if (!readUnsigned(session, parser, QStringLiteral("page"), page)
        || !readUnsigned(session, parser, QStringLiteral("page-size"), pageSize)
        || !readUnsigned(session, parser, QStringLiteral("sort"), sort))
        return EXIT_STATUS_USAGE;
    // Has to come before the number is cast to ZEV_FINDER_SORT below, since the cast itself checks
    // nothing.
    if (sort > ZEVAPI::SORT_SIZE)
        return session.refuse(QStringLiteral("--sort needs a value from 0 to %1").arg(int(ZEVAPI::SORT_SIZE)));
    bool ascending = true;
    if (parser.isSet(QStringLiteral("ascending"))
        && !readBool(session, parser.value(QStringLiteral("ascending")), ascending))
        return EXIT_STATUS_USAGE;
    // With --descending alone the order becomes false; with --ascending false the two agree; with
    // --ascending true they conflict and are refused. The isSet() test is needed because ascending
    // is also true when the user never gave the option.
    if (parser.isSet(QStringLiteral("descending"))) {
        if (parser.isSet(QStringLiteral("ascending")) && ascending)
            return session.refuse(QStringLiteral("--descending and --ascending true contradict each other"));
        ascending = false;
    }
    if (!session.start())
        return 1;
    printRaw(session,
             session.plugin()->GetItemList(folder.toUtf8().toStdString(), page, pageSize, ZEVAPI::ZEV_FINDER_SORT(sort),
                                           ascending, std::string()));
    return 0;
}

int runFavorites(HostSession& session, const QCommandLineParser&)
{
    if (!session.start())
        return 1;
    printRaw(session, session.plugin()->GetFavoriteList());
    return 0;
}

void addDeliveryOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("output"), QStringLiteral("File to write the bytes to."), QStringLiteral("file")});
}

using Delivery = unsigned char* (ZEVAPI::LibraryWindowInterface::*)(const std::string&, unsigned int&);

// The shared body of thumbnail, preview and file. The member pointer selects which plug-in
// function fetches the bytes, and what only fills in the failure message. All three functions must
// therefore keep the same signature: an item ID in, a buffer returned and its size set through the
// reference.
int runDelivery(HostSession& session, const QCommandLineParser& parser, Delivery delivery, const char* what)
{
    const QString id = parser.positionalArguments().first();
    if (!session.start())
        return 1;
    unsigned int size = 0;
    unsigned char* buffer = (session.plugin()->*delivery)(id.toUtf8().toStdString(), size);
    // Only a null buffer counts as a failure. A non-null buffer of size 0 goes on and prints
    // "size: 0".
    if (!buffer)
        return session.fail(QStringLiteral("no %1 for item \"%2\"").arg(QLatin1String(what), id));

    // Buffers the host receives are released with free(), whoever read them.
    const QByteArray bytes(reinterpret_cast<const char*>(buffer), int(size));
    // The byte array holds its own copy, so the buffer can go now. Releasing it before the file is
    // touched means the early return on a write error has nothing left to free.
    std::free(buffer);
    // An existing file is replaced. A failed open, or a write that takes fewer bytes than given,
    // returns through fail(), so no size line is printed then.
    if (parser.isSet(QStringLiteral("output"))) {
        QFile file(parser.value(QStringLiteral("output")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return session.fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    }
    session.out() << "size: " << size << '\n';
    return 0;
}

int runThumbnail(HostSession& session, const QCommandLineParser& parser)
{
    return runDelivery(session, parser, &ZEVAPI::LibraryWindowInterface::GetPNGThumbnail, "thumbnail");
}

int runPreview(HostSession& session, const QCommandLineParser& parser)
{
    return runDelivery(session, parser, &ZEVAPI::LibraryWindowInterface::GetPreviewImage, "preview");
}

int runFile(HostSession& session, const QCommandLineParser& parser)
{
    return runDelivery(session, parser, &ZEVAPI::LibraryWindowInterface::GetFile, "file");
}

// Shared by the three delivery commands, which all read their single positional argument as the
// item ID in runDelivery().
const char ITEM_ID[] = "ID";
const char ITEM_ID_SUMMARY[] = "Item ID.";

const CommandRegistration listCommand({"list", "Print one page of a folder of the Tandro tab as the plug-in's JSON.",
                                       &addListOptions, &runList, "FOLDER",
                                       "Folder ID: an item-type ID such as FABRIC, or All (\"\" lists all)."});
// Names no positional argument, unlike the other commands here, because runFavorites() ignores the
// parser.
const CommandRegistration favoritesCommand({"favorites", "Print the Tandro tab's favourite list as the plug-in's JSON.",
                                            nullptr, &runFavorites});
const CommandRegistration thumbnailCommand({"thumbnail",
                                            "Fetch an item's thumbnail; print its size, --output writes it.",
                                            &addDeliveryOptions, &runThumbnail, ITEM_ID, ITEM_ID_SUMMARY});
const CommandRegistration previewCommand({"preview",
                                          "Fetch an item's preview image; print its size, --output writes it.",
                                          &addDeliveryOptions, &runPreview, ITEM_ID, ITEM_ID_SUMMARY});
const CommandRegistration fileCommand({"file", "Fetch an item's file; print its size, --output writes it.",
                                       &addDeliveryOptions, &runFile, ITEM_ID, ITEM_ID_SUMMARY});

} // namespace
} // namespace ZEVHost
