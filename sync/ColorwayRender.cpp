// The render and export: the host writes GLB files and turntable images for the checked
// colorways into the turntable folder beside the open file.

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

// A colorway name comes from the garment file and becomes folder and file names inside
// the turntable folder. "/" inside a name makes nested folders; a name that could reach
// outside the folder or name the folder itself (empty, absolute, or with a "." or ".."
// component) is not used.
bool isSafeColorwayName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    const QStringList components = name.split(QLatin1Char('/'));
    return !components.contains(QStringLiteral(".")) && !components.contains(QStringLiteral(".."));
}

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

} // namespace

int plannedRenderWrites(const RenderChoices& choices, int colorwaysTold)
{
    int colorways = 0;
    for (int j : choices.checkedRows)
        colorways += int(j < colorwaysTold);
    return colorways * (int(choices.exportGlb) + int(choices.renderTurntable));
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

RenderResult renderColorways(const RenderChoices& choices, int colorwayRows, UploadProgress* progress)
{
    APICommand* command = APICommand::getInstance();
    UtilityAPIInterface* utility = command->GetUtilityAPI();
    if (!utility)
        return {};

    const QString folder = turntableFolderOf(fromHostText(utility->GetOpenFilePath()));
    QDir().mkpath(folder);

    const int savedColorway = utility->GetActiveColorwayIndex();

    ExportAPIInterface* exporter = command->GetExportAPI();
    std::vector<std::string> names;
    int count = 0;
    if (exporter) {
        names = exporter->GetColorwayNames();
        count = exporter->GetColorwayTotal();
    }

    // The colorways the host tells now: the count may differ from the rows the window shows.
    const int colorwaysTold = qMin(count, int(qMin(names.size(), size_t(qMax(0, colorwayRows)))));
    QVector<int> checked;
    for (int j : choices.checkedRows) {
        if (j < colorwaysTold)
            checked.append(j);
    }
    if (progress)
        progress->planMoreWrites(plannedRenderWrites(choices, colorwaysTold));

    RenderResult result;
    // After each host write: the user may cancel within an upload.
    const auto wrote = [&result, progress] {
        ++result.writes;
        result.cancelled = progress && !progress->wrote();
    };
    bool activeColorwayChanged = false;
    for (int k = 0; k < checked.size() && !result.cancelled; ++k) {
        const int j = checked.at(k);
        const QString name = fromHostText(names[size_t(j)]);
        const QString glb = name + QLatin1Char('/') + name + QStringLiteral(".glb");
        const QString png = name + QLatin1Char('/') + name + QStringLiteral(".png");
        // Planned as skipped until the host is asked to write them.
        const int glbOutput = result.outputs.size();
        if (choices.exportGlb)
            result.outputs.append({PlannedOutput::Kind::Glb, glb, true});
        const int pngOutput = result.outputs.size();
        if (choices.renderTurntable)
            result.outputs.append({PlannedOutput::Kind::TurntableImage, png, true});
        if (!isSafeColorwayName(name) || passesThroughALink(folder, name))
            continue;
        QDir().mkpath(folder + name);
        if (FileSystemEntry::at(folder + name, FileSystemEntry::LinkItself).kind != FileSystemEntry::Directory)
            continue;
        // A name holding "/" puts its outputs one level below its own folder ("a/b" writes
        // "a/b/a/b.glb"); that folder is made too, since the host writes only where it is told.
        const int lastSlash = name.lastIndexOf(QLatin1Char('/'));
        if (lastSlash > 0) {
            const QString outputFolder = name + QLatin1Char('/') + name.left(lastSlash);
            if (passesThroughALink(folder, outputFolder))
                continue;
            QDir().mkpath(folder + outputFolder);
        }
        // The active colorway only matters to the GLB export, so a skipped GLB skips it too.
        if (choices.exportGlb && isSafeOutputTarget(folder, glb)) {
            result.outputs[glbOutput].skipped = false;
            if (progress)
                progress->aboutToWriteGlb(name, k + 1, checked.size());
            utility->SetActiveColorwayIndex(j);
            activeColorwayChanged = true;
            writeGlb(folder + glb);
            wrote();
        }
        if (!result.cancelled && choices.renderTurntable && isSafeOutputTarget(folder, png)) {
            result.outputs[pngOutput].skipped = false;
            if (progress)
                progress->aboutToWriteTurntableImage(name, k + 1, checked.size());
            exporter->WriteTurntableImage((folder + png).toStdWString(), j);
            wrote();
        }
    }

    // A cancelled render leaves the host's active colorway as it found it, and asks nothing
    // more of the host when it never changed it.
    if (!result.cancelled || activeColorwayChanged)
        utility->SetActiveColorwayIndex(savedColorway);
    return result;
}

} // namespace ZEVAPI
