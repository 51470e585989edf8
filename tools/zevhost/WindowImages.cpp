// Copies the sync window's images and the tab icon into the storage folder.

#include "tools/zevhost/WindowImages.h"

#include "tools/zevhost/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ZEVHost {

namespace {

const QString NO_WINDOW_IMAGES = QStringLiteral("no-window-images");

// The sync window's images, then the tab's icon, which the host draws from the same folder.
const char* const WINDOW_IMAGES[]
    = {"logo.png", "logo@2x.png", "m1.png", "m1@2x.png", "c1.png", "c1@2x.png", "tandro-sync-black.svg"};

// The plug-in's storage folder, where it reads the images from.
QString storageFolder()
{
    return QDir::homePath() + QStringLiteral("/Documents/zev/Assets/Tandro/");
}

// Something is there under the name: a file, a folder, or a link, even a broken one.
bool entryExists(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

} // namespace

void addWindowImagesOption(QCommandLineParser& parser)
{
    parser.addOption({NO_WINDOW_IMAGES,
                      QStringLiteral("Leave the storage folder as it is: do not put the sync window's logo and "
                                     "title-bar icons, nor the tab icon, there when they are missing.")});
}

bool provideWindowImages(const QCommandLineParser& parser, QString& error)
{
    error.clear();
    if (parser.isSet(NO_WINDOW_IMAGES))
        return true;
    const QString source = InstallLayout::windowImageFolder();
    const QString target = storageFolder();
    for (const char* name : WINDOW_IMAGES) {
        const QString to = target + QLatin1String(name);
        if (entryExists(to))
            continue;
        const QString from = source + QLatin1Char('/') + QLatin1String(name);
        if (!QFileInfo(from).isFile()) {
            error = QStringLiteral("no window image \"%1\" (--no-window-images runs without them)").arg(from);
            return false;
        }
        if (!QDir().mkpath(target) || !QFile::copy(from, to)) {
            error = QStringLiteral("cannot copy the window image \"%1\" to \"%2\"").arg(from, to);
            return false;
        }
    }
    return true;
}

} // namespace ZEVHost
