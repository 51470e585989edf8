#pragma once

#include <QString>

namespace ZEVHost::InstallLayout {

// Where zevhost finds what it runs with. The zevhost in its build folder uses that build's
// plug-in and the test sync service of the sources it was built from. Any other copy (an
// installed one, or one moved away) uses only what is installed beside it, found relative
// to its own folder, so an installed tree works wherever it is put and never reaches into
// a build folder. These need the application object.

bool runsFromBuildFolder();

// The plug-in library to load when neither --plugin nor ZEVHOST_PLUGIN names one.
QString defaultPluginPath();

// The folder of the test sync service and its certificate maker: ZEVHOST_SOURCE_DIR's
// tools/sync_service when that is set, else the build's sources or the installed copy.
QString syncServiceFolder();

// The folder of the sync window's title-bar images that a deployment puts into the
// storage folder: ZEVHOST_SOURCE_DIR's resources/window-images when that is set, else the
// build's sources or the installed copy.
QString windowImageFolder();

} // namespace ZEVHost::InstallLayout
