#pragma once

#include <QCommandLineParser>
#include <QString>

namespace ZEVHost {

// The sync window's title-bar images (logo.png, m1.png, c1.png and their @2x files) and
// the tab icon (tandro-sync-black.svg). The plug-in reads the images from the storage
// folder once, when its first start makes the sync window, and names the icon there for
// the host to draw, without making or checking it; a deployment puts them all there. The
// commands that show the plug-in's windows or its tab do so, as the host's installer
// would, before the plug-in starts.

// --no-window-images: run without putting them there.
void addWindowImagesOption(QCommandLineParser& parser);

// Unless --no-window-images is given, copies each image that the storage folder lacks from
// the installed set (InstallLayout::windowImageFolder()), making the storage folder when
// it is missing. An entry that is there under an image's name, whatever it is, stays as
// it is. False with error set when an image cannot be copied.
bool provideWindowImages(const QCommandLineParser& parser, QString& error);

} // namespace ZEVHost
