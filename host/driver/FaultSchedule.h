// The test sync service's fault schedule as its driver sees it: the clicks, and the record of each connection.

#pragma once

#include "host/driver/TestSyncService.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ZEVHost {

// What the service recorded of one connection (see tools/sync_service/fault_schedule.py).
struct ServiceConnection
{
    int click = 0;
    int connection = 0;
    QString behaviour;
    bool handshake = false;
    // Of the first request: "nothing", "part" or "whole".
    QString received;
    // The whole requests the connection carried, and the bytes that came after the first.
    int requests = 0;
    qint64 extraBytes = 0;
    // "nothing", "status" (status holds the final answer's code) or "unreadable head".
    QString sent;
    int status = 0;
    bool answerWhole = false;
    // "close_notify", "bare close", "reset" or "refused".
    QString ending;
    bool clientClosedFirst = false;

    // "the whole request received, 200 sent whole, ended by close_notify".
    QString description() const;
};

// The test sync service with a fault schedule: each click of its driver gets one behaviour
// drawn from the weighted table with the seed.
//
//     FaultSchedule schedule;
//     if (!schedule.start(options, seed, weights, dripIntervalMs)) ... schedule.errorString() ...
//     for each click: schedule.beginClick(behaviour); ... the click ...; schedule.finishClick();
//     const QList<ServiceConnection> connections = schedule.connections();
class FaultSchedule
{
public:
    // Starts the service with options (port, certificates, folder) and the schedule's
    // seed, weights ("NAME=W,...", empty: each behaviour weighs 1) and the pause before each
    // byte of its drip. False with errorString() set when it does not start.
    bool start(TestSyncService::Options options, quint32 seed, const QString& weights, int dripIntervalMs);
    void stop() { service.stop(); }

    // Every behaviour of the table, in its order.
    QStringList behaviours() { return QString::fromUtf8(command("behaviours")).split(QLatin1Char(' ')).mid(1); }
    // Marks the start of a click: the service has seen the connections of the click before
    // end, and gives the behaviour drawn for this one. False with errorString() set.
    bool beginClick(QString& behaviour);
    // Marks the end of the click: the service has seen its connections end.
    bool finishClick();

    // Every connection recorded so far, in the order they ended.
    QList<ServiceConnection> connections() const;

    QString errorString() const { return error.isEmpty() ? service.errorString() : error; }

private:
    QByteArray command(const QByteArray& line);

    TestSyncService service;
    QTemporaryDir recordFolder;
    QString recordFile;
    QString error;
};

} // namespace ZEVHost
