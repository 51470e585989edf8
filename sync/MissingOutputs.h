// Which of a render's planned outputs are missing once the host has written them.

#pragma once

#include "sync/ColorwayRender.h"

#include <QStringList>

namespace ZEVAPI {

// The plan's outputs, by their paths below the turntable folder, that its execution did not
// leave in place: a GLB is there when a regular, non-empty file is at its path; a
// turntable image when the folder of its path holds at least one regular, non-empty file
// besides the GLB (what the host writes for a turntable path is its own concern). A link
// does not count, and an output that the execution skipped is missing whatever is there.
QStringList missingOutputs(const RenderPlan& plan, const RenderResult& executed);

} // namespace ZEVAPI
