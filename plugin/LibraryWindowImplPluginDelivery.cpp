#include "plugin/LibraryWindowImplPlugin.h"

namespace ZEVAPI {

unsigned char* LibraryWindowImplPlugin::GetPNGThumbnail(const std::string&, unsigned int&)
{
    return nullptr;
}

unsigned char* LibraryWindowImplPlugin::GetPreviewImage(const std::string&, unsigned int&)
{
    return nullptr;
}

unsigned char* LibraryWindowImplPlugin::GetFile(const std::string&, unsigned int&)
{
    return nullptr;
}

} // namespace ZEVAPI
