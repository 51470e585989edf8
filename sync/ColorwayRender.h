#pragma once

// The render of the checked colorways' outputs into the turntable folder, shared by RENDER and UPLOAD.

#include <QVector>

namespace ZEVAPI {

class QtRender;
class UploadRun;

// What the sync window's boxes choose for a render, read once per click.
struct RenderChoices
{
    // The checked colorway rows, in row order.
    QVector<int> checkedRows;
    bool exportGlb = false;
    bool renderTurntable = false;
};

RenderChoices renderChoicesOf(const QtRender& window);

// The host writes the render makes for the choices when the host tells colorwaysTold
// colorways: the one rule for planning an upload's writes.
int plannedRenderWrites(const RenderChoices& choices, int colorwaysTold);

// Has the host write the chosen outputs of the checked colorways. Within an upload, run
// is told each write and the user may cancel between writes; it is null otherwise.
void renderColorways(QtRender& window, const RenderChoices& choices, UploadRun* run);

} // namespace ZEVAPI
