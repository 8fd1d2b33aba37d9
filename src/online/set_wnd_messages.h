#pragma once

#include "ui/window.h"

namespace norvane {

// Messages of the main window about the settings window.
// Opens the settings window, centred.
inline constexpr int WM_SHOW_SETWND_MSG = ui::kUserMessage + 220;
// From the settings window: everything is up to date, the badge of "setbtn" goes.
inline constexpr int WM_UPDATE_BADGE_OFF_MSG = ui::kUserMessage + 221;
// Shows "setting_progress".
inline constexpr int WM_SETTING_PROGRESS_MSG = ui::kUserMessage + 222;

}  // namespace norvane
