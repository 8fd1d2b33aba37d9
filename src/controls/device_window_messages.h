#pragma once

namespace norvane {

// Messages the device controls send to the main window.
// A device behind its receiver became unreachable or reachable again: wParam the index of its
// selector item in "device_select_layout", lParam 0 unreachable / 1 reachable.
inline constexpr int WM_WIRELESS_STATE_MSG = 3331;
// Byte 4 of a device's status record, for the window showing its page: wParam the value.
inline constexpr int WM_DEVICE_PAGE_VALUE_MSG = 3329;
// A device was synchronised after its link opened (plugged in, or its link switched): wParam the
// index of its selector item. Posted.
inline constexpr int WM_DEVICE_SYNCHRONISED_MSG = 3332;

}  // namespace norvane
