// Where zevhost finds the plug-in, the window images and the test sync service.

#include "tools/zevhost/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ZEVHost::InstallLayout {

namespace {

const QString SOURCE_SYNC_SERVICE = QStringLiteral("/tools/sync_service");
const QString SOURCE_WINDOW_IMAGES = QStringLiteral("/resources/window-images");

// A path of the installed tree: relative ones are relative to zevhost's folder.
QString installed(const char* path)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromUtf8(path)));
}

} // namespace

bool runsFromBuildFolder()
{
    const QString buildFolder = QFileInfo(QStringLiteral(ZEVHOST_BUILD_DIR)).canonicalFilePath();
    return !buildFolder.isEmpty()
        && QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath() == buildFolder;
}

QString defaultPluginPath()
{
    return runsFromBuildFolder() ? QStringLiteral(ZEVHOST_BUILT_PLUGIN) : installed(ZEVHOST_INSTALLED_PLUGIN);
}

namespace {

// A folder that the sources hold at sourceFolder and an installed tree at installedFolder.
QString sourceOrInstalled(const QString& sourceFolder, const char* installedFolder)
{
    const QString sources = qEnvironmentVariable("ZEVHOST_SOURCE_DIR");
    if (!sources.isEmpty())
        return sources + sourceFolder;
    return runsFromBuildFolder() ? QStringLiteral(ZEVHOST_SOURCE_DIR) + sourceFolder : installed(installedFolder);
}

} // namespace

QString syncServiceFolder()
{
    return sourceOrInstalled(SOURCE_SYNC_SERVICE, ZEVHOST_INSTALLED_SYNC_SERVICE);
}

QString windowImageFolder()
{
    return sourceOrInstalled(SOURCE_WINDOW_IMAGES, ZEVHOST_INSTALLED_WINDOW_IMAGES);
}

} // namespace ZEVHost::InstallLayout
