// Gives the keyboard focus back to a window's widget after a box or progress window.

#include "sync/FocusReturn.h"

namespace ZEVAPI {

FocusReturn::FocusReturn(QWidget& window)
    : focused(window.focusWidget())
{ }

FocusReturn::~FocusReturn()
{
    if (focused && focused->isVisible() && focused->isEnabled() && focused->window()->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
}

} // namespace ZEVAPI
