#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace norvane {

enum class DeviceKind : uint16_t {
    Keyboard = 1,
    Mouse = 2,
    MousePad = 3,
    MouseReceiver = 6,
    Headset = 7,
    KeyboardReceiver = 9,
};

enum class InterfaceRole : uint16_t {
    Command = 0,  // the vendor collection that carries the 64-byte command reports
    Event = 255,  // the consumer collection whose input reports announce device-side changes
};

// One HID interface the program looks for; the scan sets connected and path at run time.
struct InterfaceSlot {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t interfaceNumber = 0;   // the value after "&mi_" in the path
    uint16_t collectionNumber = 0;  // the value after "&col" in the path
    DeviceKind kind = DeviceKind::Keyboard;
    InterfaceRole role = InterfaceRole::Command;
    bool connected = false;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    bool hasPartner = false;
    // The row of the same physical device over its other link (wired device and its receiver).
    uint16_t partnerRow = 0;
    std::string path;
};

inline constexpr size_t kSupportedInterfaceCount = 11;
using SupportedInterfaceTable = std::array<InterfaceSlot, kSupportedInterfaceCount>;

// The interfaces of the maker's devices, built once; the main window copies it into its slot list.
const SupportedInterfaceTable& supportedInterfaceTable();

}  // namespace norvane
