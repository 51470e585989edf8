// The plug-in object's thumbnails, previews and item files.

#include "plugin/LibraryWindowImplPlugin.h"

#include "core/HostText.h"
#include "host/APICommand.h"
#include "sample/APIStorage.h"
#include "sample/APIUtility.h"
#include "sample/FileSystemEntry.h"

namespace ZEVAPI {

namespace {

using PathLookup = bool (ZEVAPISample::APIStorage::*)(const QString&, QString&);

// Thumbnails and previews: the host reads the pictures embedded in its own files; a
// plain image file is the picture itself. A failed host read is final, since the file
// itself is not a picture. What exists but is no regular file (a folder, FIFO, socket or
// device) holds no picture, and the host is not asked: its read of a FIFO would block.
// A missing file is left to the host, as it knows its own files.
template <typename ReadEmbedded>
unsigned char* deliverPicture(const std::string& itemID, PathLookup lookup, unsigned int& size,
                              ReadEmbedded readEmbedded)
{
    QString path;
    if (!(ZEVAPISample::APIStorage::getInstance()->*lookup)(fromHostText(itemID), path))
        return nullptr;
    const ZEVAPISample::FileSystemEntry::Kind kind
        = ZEVAPISample::FileSystemEntry::at(path, ZEVAPISample::FileSystemEntry::LinkTarget).kind;
    if (kind != ZEVAPISample::FileSystemEntry::Missing && kind != ZEVAPISample::FileSystemEntry::RegularFile)
        return nullptr;
    UtilityAPIInterface* utility = APICommand::getInstance()->GetUtilityAPI();
    if (!utility)
        return nullptr;
    const std::string hostPath = toHostText(path);
    if (utility->HasEmbeddedPictures(hostPath))
        return readEmbedded(utility, hostPath, size);
    if (utility->IsDirectImageFile(hostPath))
        return FileLoadViaString(path, size);
    return nullptr;
}

} // namespace

unsigned char* LibraryWindowImplPlugin::GetPNGThumbnail(const std::string& itemID, unsigned int& size)
{
    return deliverPicture(itemID, &ZEVAPISample::APIStorage::GetIconThumbnailPathWithID, size,
                          [](UtilityAPIInterface* utility, const std::string& path, unsigned int& bytes) {
                              return utility->ReadEmbeddedThumbnail(path, bytes);
                          });
}

unsigned char* LibraryWindowImplPlugin::GetPreviewImage(const std::string& itemID, unsigned int& size)
{
    return deliverPicture(itemID, &ZEVAPISample::APIStorage::GetPreviewThumbnailPathWithID, size,
                          [](UtilityAPIInterface* utility, const std::string& path, unsigned int& bytes) {
                              return utility->ReadEmbeddedPreview(path, 0, bytes);
                          });
}

unsigned char* LibraryWindowImplPlugin::GetFile(const std::string& itemID, unsigned int& size)
{
    QString path;
    if (!ZEVAPISample::APIStorage::getInstance()->GetFilePathWithID(fromHostText(itemID), path))
        return nullptr;
    return FileLoadViaString(path, size);
}

} // namespace ZEVAPI
