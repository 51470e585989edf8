#pragma once

class QMainWindow;

namespace ZEVHost {

// The stand-in host's main window: a "menu_File" menu with Quit, and "menu_Setting" with
// its "menuPlug_In" submenu, where a host places its plug-ins' actions. The caller owns it.
QMainWindow* buildHostMainWindow();

} // namespace ZEVHost
