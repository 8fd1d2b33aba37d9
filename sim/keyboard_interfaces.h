#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "sim/keyboard_link.h"

namespace norvane::sim {

inline constexpr uint16_t kVendorId = 0x320F;
inline constexpr uint16_t kKeyboardProductId = 0x5055;
inline constexpr uint16_t kReceiverProductId = 0x50EC;

inline constexpr uint8_t kEventCollection = 3;
inline constexpr uint8_t kCommandCollection = 4;

// One path the simulated hardware presents. Interface 1 has four top-level collections, each with
// its own path like a hidraw node's; interface 0 (the boot keyboard) has one and no "&col" tag.
struct InterfacePath {
    Link link;
    uint8_t interfaceNumber;
    uint8_t collection;  // 0 for interface 0
    std::string_view path;
};

// Every path of the cable and of the receiver, cable first.
std::span<const InterfacePath> interfacePaths();

// Null for a path the simulator never presents.
const InterfacePath* findInterfacePath(std::string_view path);

// The path of a collection of interface 1 (1..4), or of interface 0 when collection is 0.
std::string_view pathOf(Link link, uint8_t collection);

}  // namespace norvane::sim
