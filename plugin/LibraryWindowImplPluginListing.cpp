#include "plugin/LibraryWindowImplPlugin.h"

namespace ZEVAPI {

std::string LibraryWindowImplPlugin::GetItemList(const std::string&, unsigned int, unsigned int, ZEV_FINDER_SORT, bool,
                                                 const std::string&)
{
    return "[\n\n]";
}

std::string LibraryWindowImplPlugin::GetSearchItemList(unsigned int, unsigned int, ZEV_FINDER_SORT, bool,
                                                       const std::string&)
{
    return std::string();
}

std::string LibraryWindowImplPlugin::GetFavoriteList()
{
    return "[\n\n]";
}

} // namespace ZEVAPI
