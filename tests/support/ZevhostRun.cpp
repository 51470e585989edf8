/*
 * Prepares the environment and program of a zevhost child process, runs it and gathers its output
 * and exit code. runZevhost joins the steps; a test that drives its own QProcess takes the first
 * two from the helpers and passes the started process to finishedRun.
 */
#include "tests/support/ZevhostRun.h"

#include <QProcess>

QProcessEnvironment zevhostEnvironment(const QProcessEnvironment& extraEnvironment, const QString& program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (program.isEmpty())
        environment.insert(QStringLiteral("ZEVHOST_PLUGIN"), qEnvironmentVariable("ZEV_TEST_PLUGIN"));
    else
        environment.remove(QStringLiteral("ZEVHOST_PLUGIN"));
    // In a sanitized build the leak checker would add its summary to the error stream.
    if (environment.contains(QStringLiteral("LSAN_OPTIONS")))
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           environment.value(QStringLiteral("LSAN_OPTIONS")) + QStringLiteral(":print_suppressions=0"));
    // Copied last, so that the caller's values win over the inherited ones and over those set
    // above.
    const QStringList extraNames = extraEnvironment.keys();
    for (const QString& name : extraNames)
        environment.insert(name, extraEnvironment.value(name));
    return environment;
}

QString zevhostProgram(const QString& program)
{
    return program.isEmpty() ? qEnvironmentVariable("ZEV_TEST_ZEVHOST") : program;
}

ZevhostRun finishedRun(QProcess& process, int timeoutMs)
{
    ZevhostRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Reaps the killed process. The run returned next has empty output, even if the process
        // had written some.
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // After a crash the exit code stays -1, but the output read above is kept.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

ZevhostRun runZevhost(const QStringList& arguments, const QString& workingDirectory,
                      const QProcessEnvironment& extraEnvironment, const QString& program)
{
    QProcess process;
    process.setProcessEnvironment(zevhostEnvironment(extraEnvironment, program));
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(zevhostProgram(program), arguments);
    return finishedRun(process, 90000);
}
