// What the file system holds at a path, read without opening it.

#include "sample/FileSystemEntry.h"

#include <QFile>

#include <sys/stat.h>

namespace ZEVAPISample {

FileSystemEntry FileSystemEntry::at(const QString& path, LastLink lastLink)
{
    FileSystemEntry entry;
    // An empty path, or one holding a NUL (cut short by the system, it would name
    // another entry), names nothing.
    if (path.isEmpty() || path.contains(QChar(0)))
        return entry;
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    const int result = lastLink == LinkItself ? ::lstat(name.constData(), &status) : ::stat(name.constData(), &status);
    if (result != 0)
        return entry;
    if (S_ISLNK(status.st_mode))
        entry.kind = SymbolicLink;
    else if (S_ISDIR(status.st_mode))
        entry.kind = Directory;
    else if (S_ISREG(status.st_mode))
        entry.kind = RegularFile;
    else
        entry.kind = Other;
    entry.linkCount = static_cast<unsigned long>(status.st_nlink);
    return entry;
}

} // namespace ZEVAPISample
