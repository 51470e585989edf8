// The plan of a render: which outputs of which colorways the host is to write where, made
// from the sync window's choices and the colorways the host tells, by one rule.

#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace ZEVAPI {

// What the sync window's boxes choose for a render, read once per click.
struct RenderChoices
{
    // The checked colorway rows, in row order.
    QVector<int> checkedRows;
    bool exportGlb = false;
    bool renderTurntable = false;
};

// What the host tells a render before it writes anything.
struct HostColorways
{
    // The turntable folder beside the open file, ending in '/'.
    QString turntableFolder;
    // The host's active colorway, which the render gives back at its end.
    int activeColorway = 0;
    // The colorways' names, as many as the host counts (and the window has rows for).
    QStringList names;
};

// One output the host is to write.
struct PlannedOutput
{
    enum class Kind { Glb, TurntableImage };
    // The colorway: the host's index of it, its name, and its number among the plan's
    // colorways (from 1), for "k of n".
    int colorway = 0;
    QString colorwayName;
    int colorwayNumber = 1;
    Kind kind = Kind::Glb;
    // Below the turntable folder: "NAME/NAME.glb" or "NAME/NAME.png".
    QString path;
    // False for a name that could reach outside the turntable folder or name the folder
    // itself (empty, absolute, or with a "." or ".." component): the output is planned and
    // counted, never written.
    bool nameIsSafe = true;
};

// A folder below the turntable folder that the outputs of the colorway with that number
// need: its own folder, then for a name holding "/" the folder of its outputs one level
// below ("a/b" writes "a/b/a/b.glb", so "a/b/a" is made too, since the host writes only
// where it is told).
struct PlannedFolder
{
    int colorwayNumber = 1;
    QString path;
};

// A render as values: the folders to make, in order, and the outputs, colorway by
// colorway in row order, each colorway's GLB before its turntable image.
struct RenderPlan
{
    QString turntableFolder;
    int activeColorway = 0;
    // The number of colorways with outputs planned (the n of "k of n").
    int colorways = 0;
    QVector<PlannedFolder> folders;
    QVector<PlannedOutput> outputs;
};

// The plan for the choices, with the colorways the host told: each checked row that names
// one of them gets the chosen outputs.
RenderPlan planRender(const RenderChoices& choices, const HostColorways& told);

// The number of outputs, and so of host writes, that planRender() plans for the choices
// when the host tells colorwaysTold colorways.
int plannedRenderWrites(const RenderChoices& choices, int colorwaysTold);

} // namespace ZEVAPI
