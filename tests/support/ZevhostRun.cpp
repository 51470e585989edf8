#include "tests/support/ZevhostRun.h"

#include <QProcess>
#include <QRegularExpression>

QStringList ZevhostRun::errors() const
{
    return errText().split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^zevhost")));
}

ZevhostRun runZevhost(const QStringList& arguments, const QString& workingDirectory,
                      const QProcessEnvironment& extraEnvironment)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZEVHOST_PLUGIN"), qEnvironmentVariable("ZEV_TEST_PLUGIN"));
    // In a sanitized build the leak checker would add its summary to the error stream.
    if (environment.contains(QStringLiteral("LSAN_OPTIONS")))
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           environment.value(QStringLiteral("LSAN_OPTIONS")) + QStringLiteral(":print_suppressions=0"));
    const QStringList extraNames = extraEnvironment.keys();
    for (const QString& name : extraNames)
        environment.insert(name, extraEnvironment.value(name));

    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(qEnvironmentVariable("ZEV_TEST_ZEVHOST"), arguments);
    ZevhostRun run;
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}
