#pragma once

#include <QPointer>
#include <QWidget>

namespace ZEVAPI {

// Gives the keyboard focus back to the widget of a window that had it when this object was
// made, once this object goes: for the boxes and progress windows shown over the window,
// which would otherwise leave no widget of it focused when they close (UPLOAD, say, was
// disabled under them). Nothing happens when that widget is gone, hidden or disabled by
// then, or its window is hidden.
class FocusReturn
{
public:
    explicit FocusReturn(QWidget& window);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> focused;
};

} // namespace ZEVAPI
