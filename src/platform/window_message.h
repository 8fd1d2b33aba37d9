#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

// The message id under which a copy-data payload arrives, as on the desktop the program comes from.
inline constexpr uint32_t WM_COPYDATA = 0x004A;

// The payload of a WM_COPYDATA message: a number saying what the bytes are, and the bytes.
struct CopyData {
    uint64_t dwData = 0;
    std::vector<uint8_t> bytes;
};

// One message between windows of different programs: a registered message (by its id in this
// process) or WM_COPYDATA with its payload. Handles have no meaning between processes, so a
// wParam or lParam that held a window handle there is just a number here.
struct WindowMessage {
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    CopyData copyData;  // WM_COPYDATA only
    // Set by the receiving endpoint: the process that sent the message, as the connection's
    // credentials give it; 0 where it is not known. Not sent.
    int32_t senderProcess = 0;
};

// A window that other programs can reach: the path of its endpoint socket. Empty: no window.
struct WindowHandle {
    std::string path;

    bool valid() const { return !path.empty(); }
};

}  // namespace norvane
