#pragma once

#include <functional>

namespace ZEVAPI {

class QtRender;

// Gives the sync window its keys: Return or Enter in the version field or on a focused
// UPLOAD clicks UPLOAD (a held key does not click again); Escape ends the wait for the
// sync service when endWait() says it did, else closes (hides) the window, and Ctrl+M
// minimises it, as the title-bar icons do; checking NEW VERSION moves the focus to the
// version field. Everything it makes is a non-widget child of the window and lives as
// long as the window. Call once, after the window's widgets exist and NEW VERSION is
// connected to checkBoxNVSlot().
void installSyncWindowKeyboard(QtRender& window, std::function<bool()> endWait);

} // namespace ZEVAPI
