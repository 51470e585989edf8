#pragma once

#include <QString>

namespace ZEVAPI {

// The turntable folder of an open file: the folder part of its path (up to and including
// its last '/' or '\' at index 1 or later) followed by "Turntable/". A path without such
// a separator gives the relative "Turntable/", under the working directory.
QString turntableFolderOf(const QString& openFilePath);

} // namespace ZEVAPI
