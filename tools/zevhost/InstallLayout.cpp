#include "tools/zevhost/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ZEVHost::InstallLayout {

namespace {

const QString SOURCE_SYNC_SERVICE = QStringLiteral("/tools/sync_service");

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

QString syncServiceFolder()
{
    const QString sources = qEnvironmentVariable("ZEVHOST_SOURCE_DIR");
    if (!sources.isEmpty())
        return sources + SOURCE_SYNC_SERVICE;
    return runsFromBuildFolder() ? QStringLiteral(ZEVHOST_SOURCE_DIR) + SOURCE_SYNC_SERVICE
                                 : installed(ZEVHOST_INSTALLED_SYNC_SERVICE);
}

} // namespace ZEVHost::InstallLayout
