#pragma once

#include <QString>

namespace ZEVAPI {

// A tooltip that shows text as it is written. A tooltip shows text that looks like
// markup as rich text; such text is escaped, its line breaks and blanks kept.
QString plainToolTip(const QString& text);

} // namespace ZEVAPI
