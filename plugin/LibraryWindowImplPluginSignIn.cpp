#include "plugin/LibraryWindowImplPlugin.h"

namespace ZEVAPI {

bool LibraryWindowImplPlugin::Signin()
{
    return false;
}

} // namespace ZEVAPI
