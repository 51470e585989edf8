// UPLOAD's message boxes: one table of title, text and informative text for each kind of
// box and what the sync service can be known to have done.

#include "sync/SyncBoxes.h"

#include "core/BoundaryConstants.h"

#include <QDir>

namespace ZEVAPI {

namespace {

using Kind = SyncBoxKind;
using State = SyncState;

// A box's title, and the object name that goes with it.
struct BoxTitle
{
    // Turned into a QString with fromLatin1, unlike the row patterns, which are read as UTF-8; a
    // title therefore has to stay within Latin-1.
    const char* text;
    // Held beside the title so that a row picks both at once and a title never goes out under the
    // other title's name.
    const char* objectName;
};

// One box of the table. In the texts, {name} stands for a fact: {said}, {setting}, {host},
// {port}, {missing} and {planned} (counts), {list} (the missing outputs, one a line) and
// {folder} (the turntable folder).
struct SyncBoxRow
{
    // Kind and state together are the row's key. rowOf takes the first match, so a second row with
    // the same pair would never be shown.
    Kind kind;
    // Also the state that the finished box reports, and what decides whether the caution about a
    // second press is added.
    State state;
    // Copied from ERROR_TITLE or NOTICE_TITLE, so a row decides here whether its box counts as an
    // error or as a notice.
    BoxTitle title;
    // The pattern of the box's main text. It must not come out empty, because SyncBox::shown()
    // takes an empty text to mean that there is no box.
    const char* text;
    // The pattern of the informative text's opening. syncBox appends the cautions and the files
    // note after it, so rows in the Unknown state leave out the advice to press UPLOAD again and
    // let the caution speak of it.
    const char* help;
};

// Both titles have to stand above ROWS, whose rows copy them by value.
const BoxTitle ERROR_TITLE = {CONNECTION_ERROR_TITLE, CONNECTION_ERROR_BOX_NAME};
// For boxes that report no failed connection: a cancel by the user, and a finished sync with
// outputs missing.
const BoxTitle NOTICE_TITLE = {SYNC_NOTICE_TITLE, SYNC_NOTICE_BOX_NAME};

// clang-format off
const SyncBoxRow ROWS[] = {
    {Kind::ServiceNotRunning, State::NotDone, ERROR_TITLE, "{said}",
     "The sync service is not running: nothing answers at {host} on port {port}. "
     "Start the sync service, then press UPLOAD again."},
    {Kind::UnknownHost, State::NotDone, ERROR_TITLE, "{said}",
     "The host name {host} of the sync service is not known on this computer's network. "
     "Correct the setting ZEV_SYNC_HOST, or remove it to use localhost, then press UPLOAD again."},
    {Kind::UntrustedCertificate, State::NotDone, ERROR_TITLE, "{said}",
     "The sync service's certificate is not signed by an authority this computer trusts. "
     "Set ZEV_CA_FILE to the PEM file of the authority that signed it, then press UPLOAD again."},
    {Kind::CertificateForAnotherHost, State::NotDone, ERROR_TITLE, "{said}",
     "The sync service's certificate is made out for another host name than {host}. "
     "Set ZEV_SYNC_HOST to the name in the certificate, or give the service a certificate for {host}, "
     "then press UPLOAD again."},
    {Kind::ProxyRefused, State::NotDone, ERROR_TITLE, "{said}",
     "The proxy that the proxy settings (https_proxy, http_proxy, no_proxy) choose for the sync service at {host} "
     "refused or failed the connection, so the request did not reach the service. Correct the proxy settings or "
     "the proxy's credentials, or name {host} in no_proxy to reach the service directly, then press UPLOAD again."},
    {Kind::StatusFromService, State::NotDone, ERROR_TITLE, "The sync service answered {said}; nothing was synced.",
     "The sync service received the request but did not take the file. "
     "Its log tells why; press UPLOAD again once that is put right."},
    // 502 and 504: a gateway's answer in the service's place.
    {Kind::StatusFromService, State::Unknown, ERROR_TITLE, "The sync service answered {said}; the file may have been synced.",
     "A gateway between this computer and the sync service gave this answer: it lost the service's answer or "
     "waited for it in vain."},
    {Kind::ConnectionClosed, State::NotDone, ERROR_TITLE,
     "The sync service closed the connection before answering; nothing was synced.",
     "The sync service broke the connection off before it answered; it may have stopped or failed. "
     "Check that it is running, then press UPLOAD again."},
    {Kind::ConnectionClosed, State::Unknown, ERROR_TITLE,
     "The sync service closed the connection before answering; the file may have been synced.",
     "The sync service received the whole request, then broke the connection off without answering; "
     "it may have stopped or failed."},
    {Kind::ClosedWhileSending, State::NotDone, ERROR_TITLE,
     "The sync service closed the connection before the whole request was sent; nothing was synced.",
     "The sync service broke the connection off before it had the whole request; it may have stopped or failed. "
     "Check that it is running, then press UPLOAD again."},
    {Kind::TimedOut, State::NotDone, ERROR_TITLE, "The sync service did not answer in time.",
     "The sync service took the connection but gave no answer in time; it may be busy or stuck. "
     "Wait a moment or restart it, then press UPLOAD again."},
    {Kind::TimedOut, State::Unknown, ERROR_TITLE, "The sync service did not answer in time.",
     "The sync service received the whole request but gave no answer in time; it may be busy or stuck."},
    {Kind::UnreadableAnswer, State::NotDone, ERROR_TITLE,
     "The sync service's answer could not be read; the file may not have been synced.",
     "The sync service sent an answer that is not HTTP or too large to read; it may be another program or a faulty "
     "service. Check the sync service, then press UPLOAD again."},
    {Kind::UnreadableAnswer, State::Unknown, ERROR_TITLE,
     "The sync service's answer could not be read; the file may not have been synced.",
     "The sync service sent an answer that is not HTTP or too large to read; it may be another program or a faulty "
     "service."},
    {Kind::AnswerCutOff, State::NotDone, ERROR_TITLE, "{said}",
     "The sync service's answer was cut off before its end, and the service had not received the whole request, "
     "so it did not take the file. Check that it is running, then press UPLOAD again."},
    {Kind::AnswerCutOff, State::Unknown, ERROR_TITLE, "{said}",
     "The sync service's answer was cut off before its end: the connection broke while the answer came, so "
     "whether the service took the file is not known."},
    // A cancel is the user's own doing, no connection error.
    {Kind::CancelledAfterSending, State::Unknown, NOTICE_TITLE,
     "UPLOAD was cancelled after the request was sent; the sync service may still take the file.",
     "The sync service had received the whole request when the wait for its answer was cancelled, so it may sync "
     "the file all the same."},
    {Kind::Unreachable, State::NotDone, ERROR_TITLE, "{said}",
     "The sync service at {host} could not be reached. Check that it is running and that the settings "
     "ZEV_SYNC_HOST and ZEV_CA_FILE are right, then press UPLOAD again."},
    {Kind::Unreachable, State::Unknown, ERROR_TITLE, "{said}",
     "The connection to the sync service at {host} failed after the whole request was sent, before an answer "
     "came."},
    {Kind::UnusableHostSetting, State::NotDone, ERROR_TITLE,
     "The setting ZEV_SYNC_HOST is not a host name: \"{said}\". Nothing was sent.",
     "ZEV_SYNC_HOST must hold a host name alone, such as localhost: no port, path or other part of an address. "
     "Correct the setting or remove it, then press UPLOAD again."},
    {Kind::UnusableMillisecondsSetting, State::NotDone, ERROR_TITLE,
     "The setting {setting} is not a number of milliseconds from 1 to 2147483647: \"{said}\". Nothing was sent.",
     "The setting takes a whole number of milliseconds in decimal digits alone, such as 120000 for two minutes. "
     "Correct it, or remove it to use its default, then press UPLOAD again."},
    {Kind::UnreadableCaFile, State::NotDone, ERROR_TITLE,
     "The setting ZEV_CA_FILE names no readable regular file: {said}. Nothing was sent.",
     "ZEV_CA_FILE must name a PEM file of CA certificates that this user can read. Correct the path, or remove the "
     "setting to trust only the system's authorities, then press UPLOAD again."},
    {Kind::OversizedCaFile, State::NotDone, ERROR_TITLE,
     "The setting ZEV_CA_FILE names a file larger than 16 MiB: {said}. Nothing was sent.",
     "A file of CA certificates is far smaller, so the setting names the wrong file. Point ZEV_CA_FILE at the PEM "
     "file of the sync service's authority, then press UPLOAD again."},
    {Kind::NoOpenFile, State::NotDone, ERROR_TITLE,
     "No garment file is open in the host, so there is nothing to sync. Nothing was written or sent.",
     "Open the garment in the host, or save a new one to a file, then press UPLOAD again."},
    {Kind::PathNotUtf8, State::NotDone, ERROR_TITLE,
     "The open file's path is not valid UTF-8, so it cannot be sent. Nothing was written or sent.",
     "The sync service can only be told paths in UTF-8. Save the garment under a folder and file name in UTF-8, "
     "then press UPLOAD again."},
    {Kind::PathHoldsNul, State::NotDone, ERROR_TITLE,
     "The open file's path holds a NUL character, so it names no file. Nothing was written or sent.",
     "No file name holds a NUL character, so the host gave a damaged path. Save the garment to a file again, or "
     "open it anew, then press UPLOAD again."},
    {Kind::OutputsMissing, State::Done, NOTICE_TITLE,
     "Some files that UPLOAD was to make are missing ({missing} of {planned}); the sync service was told to take "
     "the garment all the same.",
     "Missing below the turntable folder:\n{list}\n\nThe turntable folder is {folder}. Check that it can be "
     "written and that its disk has free space, give a colorway whose name is too long for the file system a "
     "shorter one, then press UPLOAD again."},
};
// clang-format on

// The caution of every box in the Unknown state, and its addition when NEW VERSION was checked.
const char UNKNOWN_CAUTION[] = "The sync service may have the file, so check with it or with the PLM whether the "
                               "garment arrived before you press UPLOAD again.";
// Added only behind UNKNOWN_CAUTION, whose closing words about pressing UPLOAD again give "a
// second press" its meaning. syncBox puts the space between the two.
const char NEW_VERSION_CAUTION[] = "NEW VERSION is checked: a second press makes a second version.";

// The most missing outputs listed; the others are counted.
constexpr int MISSING_LISTED = 10;

// Keeps a box from growing with the number of missing outputs. 10 entries give 10 lines; 12 give
// the first 10 and then "and 2 more", so the result has at most 11 lines. An empty list gives an
// empty string. The {list} fact and missingOutputsNote both use it, so they shorten alike.
QString missingList(const QStringList& missing)
{
    // mid() takes what there is when the list holds fewer than MISSING_LISTED entries, so short
    // lists need no case of their own.
    QStringList lines = missing.mid(0, MISSING_LISTED);
    // Strictly greater: with exactly 10 entries nothing is left over, and a line "and 0 more"
    // would be wrong.
    if (missing.size() > MISSING_LISTED)
        lines << QStringLiteral("and %1 more").arg(missing.size() - MISSING_LISTED);
    // Joined rather than ended with line breaks, so no empty line trails the list and the pattern
    // around it sets the spacing.
    return lines.join(QLatin1Char('\n'));
}

// A relative folder is resolved against the process's current directory at the moment of the call,
// so the text names another place if that directory has changed since the files were written. An
// absolute folder comes back as it is. The disk is not consulted: the folder need not exist.
QString absoluteFolder(const QString& folder)
{
    return QDir::current().absoluteFilePath(folder);
}

// Gives the replacement for one {name} of a pattern. A new placeholder needs a branch here before
// a row can use it. Facts that the caller left unset come out as empty strings or as 0, without
// any complaint.
QString factNamed(const QString& name, const SyncBoxFacts& facts)
{
    if (name == QLatin1String("said"))
        return facts.said;
    if (name == QLatin1String("setting"))
        return facts.setting;
    if (name == QLatin1String("host"))
        return facts.host;
    // The port is no field of SyncBoxFacts: it is the fixed constant, the same for each box.
    if (name == QLatin1String("port"))
        return QString::number(SYNC_SERVICE_PORT);
    // Counts the whole list, including the entries that {list} only sums up. With 12 of 40 outputs
    // missing the text says "12 of 40", while the list names 10.
    if (name == QLatin1String("missing"))
        return QString::number(facts.missingOutputs.size());
    if (name == QLatin1String("planned"))
        return QString::number(facts.plannedOutputs);
    if (name == QLatin1String("list"))
        return missingList(facts.missingOutputs);
    if (name == QLatin1String("folder"))
        return absoluteFolder(facts.turntableFolder);
    // An unknown name is put back with its braces, so a misspelt placeholder shows up in the box
    // as it was written instead of vanishing.
    return QLatin1Char('{') + name + QLatin1Char('}');
}

// The pattern with each {name} replaced by its fact, in one pass: a fact that holds
// braces (a setting's value, a status's reason) stays as it is.
QString filled(const char* pattern, const SyncBoxFacts& facts)
{
    const QString text = QString::fromUtf8(pattern);
    QString result;
    // Index of the first character of the pattern that is not yet in the result.
    int from = 0;
    // Each search resumes in the pattern behind the last closing brace and never looks into the
    // result, which is what keeps braces inside a fact from being replaced. For "at {host} on" the
    // first round finds open = 3 and close = 8, asks for the 4 characters "host" from index 4, and
    // goes on from index 9.
    for (int open = text.indexOf(QLatin1Char('{')); open >= 0; open = text.indexOf(QLatin1Char('{'), from)) {
        const int close = text.indexOf(QLatin1Char('}'), open);
        // An opening brace without a closing one is no placeholder. Leaving the loop with from
        // unchanged lets the return below copy the brace and all that follows it literally.
        if (close < 0)
            break;
        // The literal stretch between the last placeholder and this one; it is empty when they
        // touch or when the pattern starts with a placeholder.
        result += text.midRef(from, open - from);
        result += factNamed(text.mid(open + 1, close - open - 1), facts);
        from = close + 1;
    }
    // The tail behind the last placeholder, or the whole pattern when it holds none.
    return result + text.midRef(from);
}

// The row of that kind and state; a kind that has no row for the state (no exchange gives
// it) takes the unreachable service's row of the state.
const SyncBoxRow& rowOf(Kind kind, State state)
{
    // The exact pair comes first. The reference returned points into the static table, so it stays
    // valid for as long as the program runs.
    for (const SyncBoxRow& row : ROWS) {
        if (row.kind == kind && row.state == state)
            return row;
    }
    // Keeping the state matters more than keeping the kind: ServiceNotRunning with Unknown has no
    // row, and the Unreachable row for Unknown still warns that the service may have the file.
    for (const SyncBoxRow& row : ROWS) {
        if (row.kind == Kind::Unreachable && row.state == state)
            return row;
    }
    // Reached for the Done state with a kind that has no Done row, since Unreachable has none
    // either. The call ends at once because ROWS holds a row for Unreachable with NotDone; that
    // row has to stay in the table, or this call would repeat without end.
    return rowOf(Kind::Unreachable, State::NotDone);
}

} // namespace

// Builds a box from one row. The informative text grows in a fixed order: the row's help, the
// caution for the Unknown state, its addition for NEW VERSION, then the files note as a paragraph
// of its own. The text and the help are filled from the same facts, so a host or setting named in
// both agrees.
SyncBox syncBox(SyncBoxKind kind, SyncState state, const SyncBoxFacts& facts)
{
    const SyncBoxRow& row = rowOf(kind, state);
    QString informative = filled(row.help, facts);
    // Asks the row's state, not the argument's: rowOf may have fallen back to a row of another
    // state, and the caution has to fit the texts that are shown.
    if (row.state == State::Unknown) {
        informative += QLatin1Char(' ') + QLatin1String(UNKNOWN_CAUTION);
        if (facts.createNewVersion)
            informative += QLatin1Char(' ') + QLatin1String(NEW_VERSION_CAUTION);
    }
    // The blank line is added only along with a note, so a box without one does not end in empty
    // lines.
    if (!facts.filesNote.isEmpty())
        informative += QStringLiteral("\n\n") + facts.filesNote;
    // The order follows the fields of SyncBox, which is filled by position: title, text,
    // informativeText, state, objectName. Three neighbours are strings, so a swap among them would
    // still compile.
    return {QString::fromLatin1(row.title.text), filled(row.text, facts), informative, row.state,
            QString::fromLatin1(row.title.objectName)};
}

// Chooses by the result's error, and looks at further fields only where one error covers different
// situations. The state is not part of the answer: exchangeFailureBox takes it from outcome(), and
// the two together select the row.
SyncBoxKind syncBoxKindOf(const HttpsExchangeResult& result)
{
    using Error = HttpsExchangeResult::Error;
    // Has no default branch, so that a compiler which warns about unhandled enumerators points
    // here when an error is added.
    switch (result.error) {
    case Error::ConnectionRefused:
        return Kind::ServiceNotRunning;
    case Error::HostNotFound:
        return Kind::UnknownHost;
    case Error::UntrustedCertificate:
        return Kind::UntrustedCertificate;
    case Error::HostNameMismatch:
        return Kind::CertificateForAnotherHost;
    case Error::ProxyFailed:
        return Kind::ProxyRefused;
    case Error::Status:
        return Kind::StatusFromService;
    case Error::ClosedBeforeAnswer:
        // Only a request that was begun and not finished counts as closed while sending. Started
        // but not written gives ClosedWhileSending; neither, or both, gives ConnectionClosed,
        // whose two rows are then told apart by the state.
        return result.requestStarted && !result.requestWritten ? Kind::ClosedWhileSending : Kind::ConnectionClosed;
    case Error::TimedOut:
        return Kind::TimedOut;
    case Error::UnreadableAnswer:
        return Kind::UnreadableAnswer;
    case Error::Cancelled:
        return Kind::CancelledAfterSending;
    // A failure once a final answer's head came cut that answer off.
    case Error::Network:
        // A status other than 0 means that an answer's head had arrived before the failure; with 0
        // there was no answer to cut off.
        return result.status != 0 ? Kind::AnswerCutOff : Kind::Unreachable;
    // Neither has a box of its own, so both end at the general Unreachable below.
    case Error::Interrupted:
    case Error::None:
        break;
    }
    return Kind::Unreachable;
}

// Takes the facts by value because it overwrites said; the caller's copy keeps its own. Host,
// createNewVersion and filesNote have to be filled in by the caller, as nothing here derives them
// from the result.
SyncBox exchangeFailureBox(const HttpsExchangeResult& result, SyncBoxFacts facts)
{
    const SyncBoxKind kind = syncBoxKindOf(result);
    // For an answered status the quote is the number and the reason, as in "503 Service
    // Unavailable". trimmed() drops the space left over when the reason is empty, giving "503".
    // The other kinds quote the error text, though not each row's pattern uses it.
    facts.said = kind == Kind::StatusFromService
        ? (QString::number(result.status) + QLatin1Char(' ') + result.reason).trimmed()
        : result.errorText;
    return syncBox(kind, result.outcome(), facts);
}

// Shows the folder the way {folder} does, through absoluteFolder, so both texts name the same
// place. It does not check that files were written; the caller has to know that.
QString writtenFilesNote(const QString& turntableFolder)
{
    return QStringLiteral("The written files stay on disk; the colorway files are in %1.")
        .arg(absoluteFolder(turntableFolder));
}

// The counterpart of writtenFilesNote for a click that ended before its first file; it has no
// folder to name.
QString nothingWrittenNote()
{
    return QStringLiteral("Nothing was written.");
}

// All three values go into one arg() call, which replaces the markers in a single pass. With
// chained calls, a file name that holds "%1" or "%3" could be taken for a marker. Two missing of
// 24 begin with "(2 of 24)", and the names follow one a line, shortened as in missingList.
QString missingOutputsNote(const QStringList& missing, int planned)
{
    return QStringLiteral("Some files that UPLOAD was to make are missing (%1 of %2):\n%3")
        .arg(QString::number(missing.size()), QString::number(planned), missingList(missing));
}

} // namespace ZEVAPI
