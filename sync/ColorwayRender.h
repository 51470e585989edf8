#pragma once

// The render of the checked colorways' outputs into the turntable folder, shared by RENDER and UPLOAD.

#include <QString>
#include <QVector>

namespace ZEVAPI {

class UploadProgress;

// What the sync window's boxes choose for a render, read once per click.
struct RenderChoices
{
    // The checked colorway rows, in row order.
    QVector<int> checkedRows;
    bool exportGlb = false;
    bool renderTurntable = false;
};

// The host writes the render makes for the choices when the host tells colorwaysTold
// colorways: the one rule for planning an upload's writes.
int plannedRenderWrites(const RenderChoices& choices, int colorwaysTold);

// One output that a render was to have the host write for a checked colorway: its path
// below the turntable folder, and whether the plug-in's own guards kept the host from
// writing it (a name that could leave the folder, a link or another file in the way).
struct PlannedOutput
{
    enum class Kind { Glb, TurntableImage };
    Kind kind = Kind::Glb;
    QString path;
    bool skipped = false;
};

// How a render ended: the host writes it made, whether the user cancelled it, and the
// outputs it was to make, in order (up to the cancel).
struct RenderResult
{
    int writes = 0;
    bool cancelled = false;
    QVector<PlannedOutput> outputs;
};

// Has the host write the chosen outputs of the checked colorways, of the first colorwayRows
// colorways at most (the rows the window has). Within an upload, progress is told each
// write and the user may cancel between writes; it is null otherwise.
RenderResult renderColorways(const RenderChoices& choices, int colorwayRows, UploadProgress* progress);

// Has the host write a GLB file of its active colorway at path; false, writing nothing,
// without the host's export interface or a path.
bool writeGlb(const QString& path);

} // namespace ZEVAPI
