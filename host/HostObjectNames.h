#pragma once

// The object names of the host main window's menus, by which a plug-in finds them: the File
// menu, and the Settings menu with its Plug-In submenu, where plug-ins place their actions.
// Macros, so that a name can be joined into a longer literal ("menu_Setting / menuPlug_In")
// and passed to QStringLiteral.
#define ZEV_HOST_FILE_MENU "menu_File"
#define ZEV_HOST_SETTING_MENU "menu_Setting"
#define ZEV_HOST_PLUGIN_MENU "menuPlug_In"
