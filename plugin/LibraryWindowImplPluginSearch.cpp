#include "plugin/LibraryWindowImplPlugin.h"

namespace ZEVAPI {

bool LibraryWindowImplPlugin::GetSearchItemList(const std::string&, unsigned int, unsigned int, ZEV_FINDER_SORT, bool,
                                                std::string&)
{
    return false;
}

} // namespace ZEVAPI
