// The names and numbers the host, the sync service and tools know the plug-in by. Each is
// written here once; the code that answers, sends or looks for them takes it from here.

#pragma once

#include "host/HostObjectNames.h"

namespace ZEVAPI {

// The name of the library tab.
constexpr char TAB_NAME[] = "Tandro";

// The menu action's caption as the exported entry point gives it, and as the plug-in
// object's member gives it; the two differ.
constexpr char ACTION_CAPTION[] = "Tandro SYNC";
constexpr char MEMBER_ACTION_CAPTION[] = "Tandro SYNC1";

// The object names of the host menu and submenu that receive the action, joined by " / ",
// and the action's position in that submenu.
constexpr char ACTION_MENU_PATH[] = ZEV_HOST_SETTING_MENU " / " ZEV_HOST_PLUGIN_MENU;
constexpr int ACTION_POSITION = 1;

// The command the menu action sends to the plug-in object; the favourite entry carries it
// as its item ID.
constexpr char SYNC_WINDOW_COMMAND[] = "BUTTON1";

// Where the sync request goes on the sync service's host.
constexpr int SYNC_SERVICE_PORT = 55862;
constexpr char SYNC_SERVICE_PATH[] = "/api/sync/sync-zev";

// The titles of UPLOAD's message boxes: a failed or refused sync (the trailing blank
// belongs to it), and what the user did or should know of a sync (a cancel after the
// request went out, files missing from a sync done).
constexpr char CONNECTION_ERROR_TITLE[] = "Connection error ";
constexpr char SYNC_NOTICE_TITLE[] = "Tandro SYNC";

// The object names of UPLOAD's windows, by which zevhost and other tools find them: the
// progress windows over the host's writes and over the wait for the sync service, and the
// message boxes with each of the two titles above.
constexpr char UPLOAD_PROGRESS_WINDOW_NAME[] = "uploadProgressWindow";
constexpr char WAIT_PROGRESS_WINDOW_NAME[] = "serviceWaitWindow";
constexpr char CONNECTION_ERROR_BOX_NAME[] = "connectionErrorBox";
constexpr char SYNC_NOTICE_BOX_NAME[] = "syncNoticeBox";

// The dynamic property that each of UPLOAD's message boxes carries, with what the sync
// service can be known to have done: it took the garment, it did not, or that is unknown.
constexpr char SYNC_OUTCOME_PROPERTY[] = "syncOutcome";
constexpr char SYNC_OUTCOME_DONE[] = "done";
constexpr char SYNC_OUTCOME_NOT_SYNCED[] = "notSynced";
constexpr char SYNC_OUTCOME_UNKNOWN[] = "unknown";

} // namespace ZEVAPI
