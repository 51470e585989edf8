#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace ZEVAPI {

// Shows the wait cursor over the whole application for as long as the object lives;
// the cursor shown before comes back when it is destroyed, whichever way the scope ends.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ZEVAPI
