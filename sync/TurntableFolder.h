#pragma once

// Where the turntable folder of an open file lies, and its removal.

#include <QString>

class QDir;

namespace ZEVAPI {

// The turntable folder of an open file: the folder part of its path (up to and including
// its last '/' or '\' at index 1 or later) followed by "Turntable/". A path without such
// a separator gives the relative "Turntable/", under the working directory.
QString turntableFolderOf(const QString& openFilePath);

// Removes a folder with its files and sub-folders; hidden entries stay, and so does a
// folder that still holds them. Symbolic links are removed as links, never followed, and
// a file with other names (hard links) keeps its mode.
void removeFolder(QDir& dir);

// Removes the folder at path with removeFolder() when there is one.
void removeFolderIfPresent(const QString& path);

} // namespace ZEVAPI
