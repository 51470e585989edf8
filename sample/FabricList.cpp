#include "sample/FabricList.h"

myzfab* materials = nullptr;
