// What the sync window's boxes choose for a click, read once into the values the render and the upload take.

#pragma once

#include "sync/RenderPlan.h"
#include "sync/UploadJob.h"

namespace ZEVAPI {

class QtRender;

RenderChoices renderChoicesOf(const QtRender& window);
UploadChoices uploadChoicesOf(const QtRender& window);

} // namespace ZEVAPI
