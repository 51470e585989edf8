#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of the built zevhost (ZEV_TEST_ZEVHOST) with the built plug-in library
// (ZEV_TEST_PLUGIN, named through ZEVHOST_PLUGIN), as a user runs it from a shell.
struct ZevhostRun
{
    // -1 when zevhost crashed or did not finish in time.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// Waits at most timeoutMs for a started process and collects what it wrote; a process
// that has not finished by then is killed (exit code -1).
ZevhostRun finishedRun(QProcess& process, int timeoutMs);

// A program other than the built zevhost (an installed copy) is not told a plug-in, so
// that it finds its own.
ZevhostRun runZevhost(const QStringList& arguments, const QString& workingDirectory = QString(),
                      const QProcessEnvironment& extraEnvironment = QProcessEnvironment(),
                      const QString& program = QString());

// What runZevhost runs, for a test that drives the process itself: the environment (the
// test's own with extraEnvironment over it) and the program (the built zevhost when
// program is empty).
QProcessEnvironment zevhostEnvironment(const QProcessEnvironment& extraEnvironment = QProcessEnvironment(),
                                       const QString& program = QString());
QString zevhostProgram(const QString& program = QString());
