#pragma once

#include <QString>

namespace ZEVAPISample {

// What the file system holds at a path, read without opening it. The checks before a
// host write or read use it to keep a planted link, FIFO or device from redirecting
// or blocking that call.
struct FileSystemEntry
{
    enum Kind { Missing, SymbolicLink, Directory, RegularFile, Other };

    // Whether a symbolic link in the path's last component is looked at itself or
    // followed to what it names. Links in the components before it are always followed.
    enum LastLink { LinkItself, LinkTarget };

    static FileSystemEntry at(const QString& path, LastLink lastLink);

    // A regular file with no other name: writing to it changes nothing outside its path.
    bool isFileOfItsOwn() const { return kind == RegularFile && linkCount == 1; }

    Kind kind = Missing;
    // The number of names (hard links) of the entry; 0 when it is missing.
    unsigned long linkCount = 0;
};

} // namespace ZEVAPISample
