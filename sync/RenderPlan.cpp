// The plan of a render: which outputs of which colorways the host is to write where, made
// from the sync window's choices and the colorways the host tells, by one rule.

#include "sync/RenderPlan.h"

namespace ZEVAPI {

namespace {

using Kind = PlannedOutput::Kind;

// The one rule: each checked row that names a colorway the host told gets each chosen
// output, its GLB first.
QVector<int> plannedRows(const RenderChoices& choices, int colorwaysTold)
{
    QVector<int> rows;
    for (int j : choices.checkedRows) {
        if (j < colorwaysTold)
            rows.append(j);
    }
    return rows;
}

QVector<Kind> plannedKinds(const RenderChoices& choices)
{
    QVector<Kind> kinds;
    if (choices.exportGlb)
        kinds.append(Kind::Glb);
    if (choices.renderTurntable)
        kinds.append(Kind::TurntableImage);
    return kinds;
}

// A colorway name comes from the garment file and becomes folder and file names inside
// the turntable folder. "/" inside a name makes nested folders; a name that could reach
// outside the folder or name the folder itself is not used.
bool isSafeColorwayName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    const QStringList components = name.split(QLatin1Char('/'));
    return !components.contains(QStringLiteral(".")) && !components.contains(QStringLiteral(".."));
}

} // namespace

int plannedRenderWrites(const RenderChoices& choices, int colorwaysTold)
{
    return plannedRows(choices, colorwaysTold).size() * plannedKinds(choices).size();
}

RenderPlan planRender(const RenderChoices& choices, const HostColorways& told)
{
    RenderPlan plan;
    plan.turntableFolder = told.turntableFolder;
    plan.activeColorway = told.activeColorway;
    const QVector<int> rows = plannedRows(choices, told.names.size());
    const QVector<Kind> kinds = plannedKinds(choices);
    plan.colorways = rows.size();
    for (int k = 0; k < rows.size(); ++k) {
        const int j = rows.at(k);
        const QString& name = told.names.at(j);
        const bool nameIsSafe = isSafeColorwayName(name);
        if (nameIsSafe) {
            plan.folders.append({k + 1, name});
            const int lastSlash = name.lastIndexOf(QLatin1Char('/'));
            if (lastSlash > 0)
                plan.folders.append({k + 1, name + QLatin1Char('/') + name.left(lastSlash)});
        }
        for (Kind kind : kinds) {
            const QString extension = kind == Kind::Glb ? QStringLiteral(".glb") : QStringLiteral(".png");
            plan.outputs.append({j, name, k + 1, kind, name + QLatin1Char('/') + name + extension, nameIsSafe});
        }
    }
    return plan;
}

} // namespace ZEVAPI
