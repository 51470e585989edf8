// Runs the test sync service with a fault schedule and reads its record of each connection.

#include "host/driver/FaultSchedule.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace ZEVHost {

namespace {

// A click's connections end within the service's own wait; this covers a busy machine.
constexpr int commandTimeoutMs = 30000;
// Seven days, 7 * 24 * 3600 = 604800 seconds, in place of the 300 that TestSyncService::start()
// passes earlier on the same command line.
constexpr int soakLifetimeSeconds = 7 * 24 * 3600;

} // namespace

// Builds one sentence in the order of a connection's life: handshake or request, surplus bytes,
// answer, ending. With no handshake, sent "nothing" and ending "reset" it reads "no TLS handshake,
// no answer sent, ended by a reset".
QString ServiceConnection::description() const
{
    // A refused connection reached none of the later stages, so the other fields would only add
    // misleading phrases.
    if (ending == QLatin1String("refused"))
        return QStringLiteral("nothing listened: the connection was refused");
    QString text;
    // The handshake is tested first because without it the value of received says nothing useful.
    // Any value other than "whole" or "part" reads as none received.
    if (!handshake)
        text = QStringLiteral("no TLS handshake");
    else if (received == QLatin1String("whole"))
        text = requests > 1 ? QStringLiteral("%1 whole requests received").arg(requests)
                            : QStringLiteral("the whole request received");
    else if (received == QLatin1String("part"))
        text = QStringLiteral("part of the request received");
    else
        text = QStringLiteral("none of the request received");
    if (extraBytes > 0)
        text += QStringLiteral(" and %1 bytes after it").arg(extraBytes);
    if (sent == QLatin1String("status"))
        text += QStringLiteral(", %1 sent %2")
                    .arg(status)
                    .arg(answerWhole ? QStringLiteral("whole") : QStringLiteral("cut short"));
    else if (sent == QLatin1String("unreadable head"))
        text += QStringLiteral(", an answer head over the limits sent");
    else
        text += QStringLiteral(", no answer sent");
    // Any ending other than "close_notify" and "reset" comes out as a bare close, so a new kind of
    // ending needs its own branch here.
    text += QStringLiteral(", ended by ")
        + (ending == QLatin1String("close_notify") ? QStringLiteral("close_notify")
               : ending == QLatin1String("reset")  ? QStringLiteral("a reset")
                                                   : QStringLiteral("a bare close"));
    if (clientClosedFirst)
        text += QStringLiteral(" after the client closed");
    return text;
}

// The options are a copy, so the schedule's arguments are added without changing the caller's.
// When the service itself fails to start, error stays empty and errorString() passes on the
// service's own message.
bool FaultSchedule::start(TestSyncService::Options options, quint32 seed, const QString& weights, int dripIntervalMs)
{
    error.clear();
    if (!recordFolder.isValid()) {
        error = QStringLiteral("cannot make a temporary folder for the connection record");
        return false;
    }
    recordFile = recordFolder.filePath(QStringLiteral("connections.jsonl"));
    // The path is the same at each start of this object, so a record left from an earlier run
    // would otherwise be read back by connections() as part of this one.
    QFile::remove(recordFile);
    options.extraArguments << QStringLiteral("--fault-seed") << QString::number(seed)
                           << QStringLiteral("--fault-record") << recordFile
                           << QStringLiteral("--fault-drip-interval-ms") << QString::number(dripIntervalMs);
    // Without weights the flag is left out altogether, which leaves the service to its own
    // default.
    if (!weights.isEmpty())
        options.extraArguments << QStringLiteral("--fault-weights") << weights;
    // A soak lasts as long as its clicks, past the service's usual lifetime (the last value
    // given counts); the service still ends when its starter's standard input closes.
    options.extraArguments << QStringLiteral("--max-seconds") << QString::number(soakLifetimeSeconds);
    return service.start(options);
}

// Clears this object's error first, so that errorString() reports the service's failure, if there
// is one, and not a message from an earlier click.
QByteArray FaultSchedule::command(const QByteArray& line)
{
    error.clear();
    return service.command(line, commandTimeoutMs);
}

// Expects exactly three words and takes the third: "CLICK 4 X" gives "X". On failure behaviour
// keeps the value it had.
bool FaultSchedule::beginClick(QString& behaviour)
{
    const QByteArray reply = command("begin");
    const QList<QByteArray> words = reply.split(' ');
    // A failed command returns an empty reply, which splits into one empty word and so is caught
    // here as well.
    if (words.size() != 3 || words.first() != "CLICK") {
        // The service's own message, such as a timeout, says more than an empty reply, so it is
        // not covered by a second one.
        if (error.isEmpty() && service.errorString().isEmpty())
            error = QStringLiteral("the test sync service answered \"%1\" to a click").arg(QString::fromUtf8(reply));
        return false;
    }
    behaviour = QString::fromUtf8(words.at(2));
    return true;
}

bool FaultSchedule::finishClick()
{
    // The reply is trimmed before it gets here, so the space in the prefix means that something
    // must follow the word.
    const QByteArray reply = command("finish");
    if (reply.startsWith("FINISHED "))
        return true;
    if (service.errorString().isEmpty())
        error = QStringLiteral("the test sync service answered \"%1\" at a click's end").arg(QString::fromUtf8(reply));
    return false;
}

// Reads the whole file again at each call, so the list grows as the service writes. A file that
// cannot be opened, for instance because nothing is recorded yet, gives an empty list.
QList<ServiceConnection> FaultSchedule::connections() const
{
    QList<ServiceConnection> result;
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    while (!file.atEnd()) {
        const QJsonObject entry = QJsonDocument::fromJson(file.readLine()).object();
        // A line that does not parse as an object, such as one still being written, gives an empty
        // object and is passed over.
        if (entry.isEmpty())
            continue;
        // A missing key gives zero, false or an empty string, not an error.
        ServiceConnection connection;
        connection.click = entry.value(QLatin1String("click")).toInt();
        connection.connection = entry.value(QLatin1String("connection")).toInt();
        connection.behaviour = entry.value(QLatin1String("behaviour")).toString();
        connection.handshake = entry.value(QLatin1String("handshake")).toBool();
        connection.received = entry.value(QLatin1String("received")).toString();
        connection.requests = entry.value(QLatin1String("requests")).toInt();
        // Read as a double because toInt() covers only the range of int; a double holds whole
        // numbers exactly up to 2^53.
        connection.extraBytes = qint64(entry.value(QLatin1String("extraBytes")).toDouble());
        connection.sent = entry.value(QLatin1String("sent")).toString();
        connection.status = entry.value(QLatin1String("status")).toInt();
        connection.answerWhole = entry.value(QLatin1String("answerWhole")).toBool();
        connection.ending = entry.value(QLatin1String("ending")).toString();
        connection.clientClosedFirst = entry.value(QLatin1String("clientClosedFirst")).toBool();
        result.append(connection);
    }
    return result;
}

} // namespace ZEVHost
