// Which of a render's planned outputs are missing once the host has written them.

#include "sync/MissingOutputs.h"

#include "sample/FileSystemEntry.h"

#include <QDir>
#include <QFileInfo>

namespace ZEVAPI {

namespace {

using ZEVAPISample::FileSystemEntry;

// A regular file, not a link to one, with at least one byte.
bool isNonEmptyRegularFile(const QString& path)
{
    return FileSystemEntry::at(path, FileSystemEntry::LinkItself).kind == FileSystemEntry::RegularFile
        && QFileInfo(path).size() > 0;
}

// The GLB of the colorway whose turntable image path is png: the same name ending ".glb".
QString glbBeside(const QString& png)
{
    return QFileInfo(png).completeBaseName() + QStringLiteral(".glb");
}

bool turntableIsThere(const QString& turntableFolder, const QString& png)
{
    const QString folder = QFileInfo(turntableFolder + png).path();
    if (FileSystemEntry::at(folder, FileSystemEntry::LinkItself).kind != FileSystemEntry::Directory)
        return false;
    const QString glb = glbBeside(png);
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name != glb && isNonEmptyRegularFile(folder + QLatin1Char('/') + name))
            return true;
    }
    return false;
}

} // namespace

QStringList missingOutputs(const RenderPlan& plan, const RenderResult& executed)
{
    QStringList missing;
    for (int i = 0; i < plan.outputs.size(); ++i) {
        const PlannedOutput& output = plan.outputs.at(i);
        const bool there = !executed.skipped.value(i, true)
            && (output.kind == PlannedOutput::Kind::Glb ? isNonEmptyRegularFile(plan.turntableFolder + output.path)
                                                        : turntableIsThere(plan.turntableFolder, output.path));
        if (!there)
            missing << output.path;
    }
    return missing;
}

} // namespace ZEVAPI
