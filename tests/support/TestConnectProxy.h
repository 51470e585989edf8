#pragma once

// The tests' CONNECT proxy (tests/support/connect_proxy.py) run as a child process: it
// tunnels each CONNECT to the same port on 127.0.0.1, or answers every one with a status.

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

class TestConnectProxy
{
public:
    // answer 0: tunnel; otherwise the status every CONNECT gets (403, 407).
    explicit TestConnectProxy(int answer = 0)
    {
        QStringList arguments {qEnvironmentVariable("ZEV_TEST_SOURCE_DIR")
                               + QStringLiteral("/tests/support/connect_proxy.py")};
        if (answer != 0)
            arguments << QStringLiteral("--answer") << QString::number(answer);
        process.start(QStandardPaths::findExecutable(QStringLiteral("python3")), arguments);
        const QDeadlineTimer deadline(20000);
        while (!process.canReadLine() && !deadline.hasExpired() && process.state() != QProcess::NotRunning)
            process.waitForReadyRead(int(deadline.remainingTime()));
        const QByteArray line = process.readLine().trimmed();
        if (line.startsWith("PORT "))
            listeningPort = quint16(line.mid(5).toUInt());
    }
    ~TestConnectProxy()
    {
        // Its standard input closing stops it.
        process.closeWriteChannel();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
    TestConnectProxy(const TestConnectProxy&) = delete;
    TestConnectProxy& operator=(const TestConnectProxy&) = delete;

    // 0 when the proxy did not start.
    quint16 port() const { return listeningPort; }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(listeningPort); }

    // The request lines received so far, such as "CONNECT sync.example:4433 HTTP/1.1".
    QStringList requestLines()
    {
        process.waitForReadyRead(100);
        while (process.canReadLine())
            lines << QString::fromLatin1(process.readLine().trimmed());
        return lines;
    }

private:
    QProcess process;
    quint16 listeningPort = 0;
    QStringList lines;
};
