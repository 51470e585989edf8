// Which of a render's planned outputs are missing once the host has written them.

#pragma once

#include "sync/ColorwayRender.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace ZEVAPI {

// The planned outputs, by their paths below the turntable folder, that the host's writes
// did not leave in place: a GLB is there when a regular, non-empty file is at its path; a
// turntable image when the folder of its path holds at least one regular, non-empty file
// besides the GLB (what the host writes for a turntable path is its own concern). A link
// does not count, and an output that the guards skipped is missing whatever is there.
QStringList missingOutputs(const QString& turntableFolder, const QVector<PlannedOutput>& planned);

} // namespace ZEVAPI
