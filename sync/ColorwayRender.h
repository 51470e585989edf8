// The render of the checked colorways' outputs into the turntable folder, shared by RENDER
// and UPLOAD: what the host tells for its plan, and the plan carried out through the host.

#pragma once

#include "sync/RenderPlan.h"

#include <QVector>

#include <optional>

namespace ZEVAPI {

class UploadProgress;

// What the host tells a render: the open file's turntable folder, its active colorway and
// the names of its colorways, of the first colorwayRows at most (the rows the window has).
// Nothing, and no host call, without the host's utility interface.
std::optional<HostColorways> hostColorways(int colorwayRows);

// How the execution of a plan ended.
struct RenderResult
{
    // The host writes made.
    int writes = 0;
    // The user cancelled: no write started after the one under way.
    bool cancelled = false;
    // One for each of the plan's outputs, in its order: true when the host was not asked
    // to write it, as the plug-in's own guards kept it from the host (a link on the way,
    // another file in the way, a name that could leave the folder) or the render was
    // cancelled before it.
    QVector<bool> skipped;
};

// Carries the plan out: makes the turntable folder and the planned folders, then has the
// host write each output that the guards let through, switching the active colorway for a
// GLB, and gives the host's active colorway back at the end. Within an upload, progress is
// told each write and the user may cancel between writes; it is null otherwise.
RenderResult executeRender(const RenderPlan& plan, UploadProgress* progress);

// Has the host write a GLB file of its active colorway at path; false, writing nothing,
// without the host's export interface or a path.
bool writeGlb(const QString& path);

} // namespace ZEVAPI
