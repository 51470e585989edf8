// Where the turntable folder of an open file lies, and its removal.

#include "sync/TurntableFolder.h"

#include "sample/FileSystemEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ZEVAPI {

using ZEVAPISample::FileSystemEntry;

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

void removeFolder(QDir& dir)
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
        removeFolder(subFolder);
    }
    QDir().rmdir(path);
}

void removeFolderIfPresent(const QString& path)
{
    QDir folder(path);
    if (folder.exists())
        removeFolder(folder);
}

} // namespace ZEVAPI
