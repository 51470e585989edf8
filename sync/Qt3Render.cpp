// The sync window's render and export: the host writes GLB files and turntable images
// for the checked colorways into the turntable folder beside the open file.

#include "sync/Qt3.h"

#include "core/HostText.h"
#include "host/APICommand.h"
#include "host/ImportExportOption.h"
#include "sample/FileSystemEntry.h"
#include "sync/ColorwayRender.h"
#include "sync/TurntableFolder.h"
#include "sync/UploadRun.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVector>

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

QString turntableFolder(UtilityAPIInterface& utility)
{
    return turntableFolderOf(fromHostText(utility.GetOpenFilePath()));
}

} // namespace

QString turntableFolderOf(const QString& openFilePath)
{
    int folderLength = 0;
    for (int i = openFilePath.size() - 1; i >= 1; --i) {
        const QChar c = openFilePath.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            folderLength = i + 1;
            break;
        }
    }
    return openFilePath.left(folderLength) + QStringLiteral("Turntable/");
}

bool QtRender::createGLB(QString path)
{
    ExportAPIInterface* exporter = APICommand::getInstance()->GetExportAPI();
    if (!exporter || path.isEmpty())
        return false;
    const Tobrin::ImportExportOption option;
    exporter->WriteGLB(path.toStdWString(), option);
    return true;
}

void QtRender::deleteTurntable()
{
    UtilityAPIInterface* utility = APICommand::getInstance()->GetUtilityAPI();
    if (!utility)
        return;
    QDir folder(turntableFolder(*utility));
    if (folder.exists())
        deleteFolder(folder);
}

void QtRender::deleteFolder(QDir& dir)
{
    const QString path = dir.absolutePath();
    // A symbolic link is removed as a link: its target is neither walked nor changed.
    if (QFileInfo(path).isSymLink()) {
        QFile::remove(path);
        return;
    }

    // Both lists are taken before anything is removed; hidden entries stay. Links are
    // listed with the system entries so that broken ones are found too; FIFOs, sockets
    // and devices are no files and stay.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    QStringList files;
    QStringList folders;
    QStringList links;
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            links.append(entry.fileName());
        else if (entry.isDir())
            folders.append(entry.fileName());
        else if (entry.isFile())
            files.append(entry.fileName());
    }

    for (const QString& link : links)
        QFile::remove(path + QLatin1Char('/') + link);
    for (const QString& file : files) {
        const QString filePath = path + QLatin1Char('/') + file;
        // A file's mode belongs to all its names; removing one name needs no permission on
        // the file, so a file with other names (hard links) keeps its mode.
        if (FileSystemEntry::at(filePath, FileSystemEntry::LinkItself).isFileOfItsOwn())
            QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(filePath);
    }
    for (const QString& folder : folders) {
        QDir subFolder(path + QLatin1Char('/') + folder);
        deleteFolder(subFolder);
    }
    QDir().rmdir(path);
}

RenderChoices renderChoicesOf(const QtRender& window)
{
    RenderChoices choices;
    for (int j = 0; j < int(window.maxColorwayRows); ++j) {
        if (window.colorwayBoxes[j]->isChecked())
            choices.checkedRows.append(j);
    }
    choices.exportGlb = window.exportGlbBox->isChecked();
    choices.renderTurntable = window.renderTurntableBox->isChecked();
    return choices;
}

int plannedRenderWrites(const RenderChoices& choices, int colorwaysTold)
{
    int colorways = 0;
    for (int j : choices.checkedRows)
        colorways += int(j < colorwaysTold);
    return colorways * (int(choices.exportGlb) + int(choices.renderTurntable));
}

void renderColorways(QtRender& window, const RenderChoices& choices, UploadRun* run)
{
    APICommand* command = APICommand::getInstance();
    UtilityAPIInterface* utility = command->GetUtilityAPI();
    if (!utility)
        return;

    const QString folder = turntableFolder(*utility);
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
    const int colorwaysTold = qMin(count, int(qMin(names.size(), size_t(window.maxColorwayRows))));
    QVector<int> checked;
    for (int j : choices.checkedRows) {
        if (j < colorwaysTold)
            checked.append(j);
    }
    if (run)
        run->planMoreWrites(plannedRenderWrites(choices, colorwaysTold));

    bool cancelled = false;
    bool activeColorwayChanged = false;
    for (int k = 0; k < checked.size() && !cancelled; ++k) {
        const int j = checked.at(k);
        const QString name = fromHostText(names[size_t(j)]);
        if (!isSafeColorwayName(name) || passesThroughALink(folder, name))
            continue;
        QDir().mkpath(folder + name);
        if (FileSystemEntry::at(folder + name, FileSystemEntry::LinkItself).kind != FileSystemEntry::Directory)
            continue;
        const QString glb = name + QLatin1Char('/') + name + QStringLiteral(".glb");
        const QString png = name + QLatin1Char('/') + name + QStringLiteral(".png");
        // The active colorway only matters to the GLB export, so a skipped GLB skips it too.
        if (choices.exportGlb && isSafeOutputTarget(folder, glb)) {
            if (run)
                run->aboutToWriteGlb(name, k + 1, checked.size());
            utility->SetActiveColorwayIndex(j);
            activeColorwayChanged = true;
            window.createGLB(folder + glb);
            cancelled = run && !run->wrote();
        }
        if (!cancelled && choices.renderTurntable && isSafeOutputTarget(folder, png)) {
            if (run)
                run->aboutToWriteTurntableImage(name, k + 1, checked.size());
            exporter->WriteTurntableImage((folder + png).toStdWString(), j);
            cancelled = run && !run->wrote();
        }
    }

    // A cancelled render leaves the host's active colorway as it found it, and asks nothing
    // more of the host when it never changed it.
    if (!cancelled || activeColorwayChanged)
        utility->SetActiveColorwayIndex(savedColorway);
}

void QtRender::ButtonRenderSlot()
{
    renderColorways(*this, renderChoicesOf(*this), nullptr);
}

} // namespace ZEVAPI
