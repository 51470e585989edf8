// What the sync window's boxes choose for a click, read once into the values the render and the upload take.

#include "sync/SyncWindowChoices.h"

#include "sync/Qt3.h"

#include <QCheckBox>
#include <QLineEdit>

namespace ZEVAPI {

RenderChoices renderChoicesOf(const QtRender& window)
{
    RenderChoices choices;
    for (int j = 0; j < int(window.maxColorwayRows); ++j) {
        if (window.colorwayBoxes[j]->isChecked())
            choices.checkedRows.append(j);
    }
    choices.exportGlb = window.exportGlbBox->isChecked();
    choices.renderTurntable = window.renderTurntableBox->isChecked();
    return choices;
}

UploadChoices uploadChoicesOf(const QtRender& window)
{
    UploadChoices choices;
    choices.render = renderChoicesOf(window);
    choices.colorwayRows = int(window.maxColorwayRows);
    choices.shownColorwayRows = int(qMin(window.colorwayCount, window.maxColorwayRows));
    choices.createNewVersion = window.newVersionBox->isChecked();
    if (choices.createNewVersion)
        choices.versionName = window.versionNameEdit->text();
    return choices;
}

} // namespace ZEVAPI
