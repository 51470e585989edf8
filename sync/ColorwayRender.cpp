// The render of the checked colorways' outputs into the turntable folder, shared by RENDER
// and UPLOAD: what the host tells for its plan, and the plan carried out through the host.

#include "sync/ColorwayRender.h"

#include "core/HostText.h"
#include "host/APICommand.h"
#include "host/ImportExportOption.h"
#include "sample/FileSystemEntry.h"
#include "sync/TurntableFolder.h"
#include "sync/UploadProgress.h"

#include <QDir>
#include <QStringList>

#include <string>
#include <vector>

namespace ZEVAPI {

namespace {

using ZEVAPISample::FileSystemEntry;

// Removing the turntable folder leaves hidden entries in place, so a link planted there
// can outlast it, and the host follows links when it writes. True when an entry on the
// way from the turntable folder to relativePath, the last one included, is a symbolic link.
bool passesThroughALink(const QString& turntableFolder, const QString& relativePath)
{
    QString path = turntableFolder;
    const QStringList components = relativePath.split(QLatin1Char('/'));
    for (const QString& component : components) {
        path += component;
        if (FileSystemEntry::at(path, FileSystemEntry::LinkItself).kind == FileSystemEntry::SymbolicLink)
            return true;
        path += QLatin1Char('/');
    }
    return false;
}

// Whether the host may write an output at the turntable folder + relativePath: no link
// on the way, and at the target nothing yet or a regular file that has no other name (a
// hard link would carry the write to that name; a FIFO would block the host).
bool isSafeOutputTarget(const QString& turntableFolder, const QString& relativePath)
{
    if (passesThroughALink(turntableFolder, relativePath))
        return false;
    const FileSystemEntry target = FileSystemEntry::at(turntableFolder + relativePath, FileSystemEntry::LinkItself);
    return target.kind == FileSystemEntry::Missing || target.isFileOfItsOwn();
}

// Makes the planned folders of the colorway with that number, in order; false, leaving
// the rest unmade, at one with a link on the way or that is no folder once made.
bool makeFoldersOf(const RenderPlan& plan, int colorwayNumber)
{
    for (const PlannedFolder& folder : plan.folders) {
        if (folder.colorwayNumber != colorwayNumber)
            continue;
        if (passesThroughALink(plan.turntableFolder, folder.path))
            return false;
        const QString path = plan.turntableFolder + folder.path;
        QDir().mkpath(path);
        if (FileSystemEntry::at(path, FileSystemEntry::LinkItself).kind != FileSystemEntry::Directory)
            return false;
    }
    return true;
}

} // namespace

std::optional<HostColorways> hostColorways(int colorwayRows)
{
    APICommand* command = APICommand::getInstance();
    UtilityAPIInterface* utility = command->GetUtilityAPI();
    if (!utility)
        return std::nullopt;
    HostColorways told;
    told.turntableFolder = turntableFolderOf(fromHostText(utility->GetOpenFilePath()));
    told.activeColorway = utility->GetActiveColorwayIndex();
    if (ExportAPIInterface* exporter = command->GetExportAPI()) {
        const std::vector<std::string> names = exporter->GetColorwayNames();
        const int count = exporter->GetColorwayTotal();
        // The count may differ from the names told, and from the rows the window shows.
        const int colorwaysTold = qMin(count, int(qMin(names.size(), size_t(qMax(0, colorwayRows)))));
        for (int j = 0; j < colorwaysTold; ++j)
            told.names << fromHostText(names[size_t(j)]);
    }
    return told;
}

bool writeGlb(const QString& path)
{
    ExportAPIInterface* exporter = APICommand::getInstance()->GetExportAPI();
    if (!exporter || path.isEmpty())
        return false;
    const Tobrin::ImportExportOption option;
    exporter->WriteGLB(path.toStdWString(), option);
    return true;
}

RenderResult executeRender(const RenderPlan& plan, UploadProgress* progress)
{
    RenderResult result;
    result.skipped.fill(true, plan.outputs.size());
    APICommand* command = APICommand::getInstance();
    UtilityAPIInterface* utility = command->GetUtilityAPI();
    if (!utility)
        return result;
    ExportAPIInterface* exporter = command->GetExportAPI();
    QDir().mkpath(plan.turntableFolder);
    if (progress)
        progress->planMoreWrites(plan.outputs.size());

    // After each host write: the user may cancel within an upload.
    const auto wrote = [&result, progress] {
        ++result.writes;
        result.cancelled = progress && !progress->wrote();
    };
    bool activeColorwayChanged = false;
    // The plan's outputs come colorway by colorway: output runs through them once.
    int output = 0;
    for (int k = 1; k <= plan.colorways && !result.cancelled; ++k) {
        const bool foldersMade = makeFoldersOf(plan, k);
        for (; output < plan.outputs.size() && plan.outputs.at(output).colorwayNumber == k && !result.cancelled;
             ++output) {
            const PlannedOutput& planned = plan.outputs.at(output);
            if (!planned.nameIsSafe || !foldersMade || !isSafeOutputTarget(plan.turntableFolder, planned.path))
                continue;
            const QString target = plan.turntableFolder + planned.path;
            if (planned.kind == PlannedOutput::Kind::Glb) {
                result.skipped[output] = false;
                if (progress)
                    progress->aboutToWriteGlb(planned.colorwayName, k, plan.colorways);
                // The active colorway only matters to the GLB export.
                utility->SetActiveColorwayIndex(planned.colorway);
                activeColorwayChanged = true;
                writeGlb(target);
                wrote();
            } else if (exporter) {
                result.skipped[output] = false;
                if (progress)
                    progress->aboutToWriteTurntableImage(planned.colorwayName, k, plan.colorways);
                exporter->WriteTurntableImage(target.toStdWString(), planned.colorway);
                wrote();
            }
        }
    }

    // A cancelled render leaves the host's active colorway as it found it, and asks nothing
    // more of the host when it never changed it.
    if (!result.cancelled || activeColorwayChanged)
        utility->SetActiveColorwayIndex(plan.activeColorway);
    return result;
}

} // namespace ZEVAPI
