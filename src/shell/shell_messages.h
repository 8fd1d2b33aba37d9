#pragma once

#include "audio_record/audio_record_protocol.h"
#include "ui/window.h"

#include <cstdint>
#include <string_view>

namespace norvane {

// Names of the messages the program exchanges with other programs (and with a second start of
// itself). Between programs a message travels by its name; registering a name gives its id here.
inline constexpr std::string_view kInstanceMessageName = "Norvane RT-C350";
inline constexpr std::string_view kSetWndForwardMessageName = "{4695579F-999A-41d4-9FAF-EFFCE93EBF15}";
inline constexpr std::string_view kLightControlStateMessageName = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";
inline constexpr std::string_view kLightControlSetMessageName = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}";
inline constexpr std::string_view kWorktoolQueryMessageName = "{4695579F-999A-41d4-9FAF-EFFCE93EBF18}";
// MSG_AUDIO_RECORD is named in audio_record/audio_record_protocol.h, beside the capture program's
// other names.

// The ids of the registered messages in this process.
struct ShellMessages {
    uint32_t instance = 0;           // MSG_INSTANCE
    uint32_t setwndForward = 0;      // MSG_SETWND_FORWARD
    uint32_t lightControlState = 0;  // MSG_LIGHT_CONTROL_STATE
    uint32_t lightControlSet = 0;    // MSG_LIGHT_CONTROL_SET
    uint32_t worktoolQuery = 0;      // MSG_WORKTOOL_QUERY
    uint32_t audioRecord = 0;        // MSG_AUDIO_RECORD
};

// Registers the six names (again, which changes nothing once done) and gives their ids.
ShellMessages registerShellMessages();

// Private messages of the program's windows.
// The language was chosen anew: wParam the language index (the main window applies it; child
// windows only redraw).
inline constexpr int WM_LANGUAGE_RELOAD_MSG = ui::kUserMessage + 200;
// From the device scan: wParam the index of the slot just connected, or just freed again. Sent,
// so that the slot list changes only while the scan waits for the handler.
inline constexpr int WM_DEVICE_ADD_MSG = 3090;
inline constexpr int WM_DEVICE_REMOVE_MSG = 3091;
// From the device scan: an interface of a supported device is present but this user may not open
// it (no udev rule installed yet).
inline constexpr int WM_DEVICE_ACCESS_DENIED_MSG = ui::kUserMessage + 201;
// Key capture began where it sees only this program's windows: posted, so that the notice opens
// after the capture edit has taken the focus.
inline constexpr int WM_CAPTURE_SCOPE_NOTICE_MSG = ui::kUserMessage + 202;
// From the audio capture watchdog: the capture program could not be started. Sent, so that the
// watchdog waits while the message box is shown.
inline constexpr int WM_CAPTURE_START_FAILED_MSG = ui::kUserMessage + 203;
// From the window's endpoint: run the norvane-ctl request filed under the number in wParam
// (ctl_requests.h). Sent, so that the tool's answer is the handler's result.
inline constexpr int WM_CTL_REQUEST_MSG = ui::kUserMessage + 240;
// From the OpenRGB SDK server's thread (openrgb_link.h): a client wants the keyboards described
// anew; a client chose a light mode.
inline constexpr int WM_OPENRGB_REFRESH_MSG = ui::kUserMessage + 250;
inline constexpr int WM_OPENRGB_MODE_MSG = ui::kUserMessage + 251;

}  // namespace norvane
