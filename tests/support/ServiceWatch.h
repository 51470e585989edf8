#pragma once

#include "host/driver/TestSyncService.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

#include <functional>

// Runs an action once the test sync service holds a request, from a timer, so from inside
// the code's own wait for the answer. Polling starts with start() (or at once with the
// second constructor's flag).
class OnceRequested
{
public:
    OnceRequested(const ZEVHost::TestSyncService& service, std::function<void()> action, bool startNow = true)
    {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, &service, action] {
            if (service.requests().isEmpty())
                return;
            poll.stop();
            action();
        });
        if (startNow)
            start();
    }
    OnceRequested(const OnceRequested&) = delete;
    OnceRequested& operator=(const OnceRequested&) = delete;

    void start() { poll.start(); }

private:
    QTimer poll;
};

// A loopback port on which nothing listens (0 if none could be found).
inline quint16 closedLoopbackPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
