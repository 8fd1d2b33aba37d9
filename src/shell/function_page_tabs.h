#pragma once

#include "shell/notification_router.h"

#include <functional>

namespace norvane {

class CMovantisUSBDevice;

// The function tabs of a device page: choosing "deng_Op_tab", "key_Op_tab", "macro_Op_tab",
// "system_Op_tab", "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab" or "Virtual7.1_Op_tab"
// shows page type 1 … 8 on the active device (as the main window's option table routes them).
void addFunctionPageTabRoutes(NotificationRouter& router, std::function<CMovantisUSBDevice*()> activeDevice);

}  // namespace norvane
