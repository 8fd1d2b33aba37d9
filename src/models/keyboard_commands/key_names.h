#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace norvane::commands {

// The names the command line gives the keys: one English word per key number of the keyboard page
// (letters and digits as printed, "CapsLock", "LeftCtrl", "Num7", "LeftArrow", ...). Key numbers
// whose factory code names no key of their own (the empty places of the page) have none.
struct KeyName {
    size_t keyNumber;
    std::string_view name;
};

// Every named key, by key number.
std::span<const KeyName> keyNames();

// The key number of a name, compared as command-line names are (comparableName); none for a name
// no key bears.
std::optional<size_t> findKeyNumber(std::string_view name);

// The name of a key number; empty when it has none.
std::string_view keyNameOf(size_t keyNumber);

}  // namespace norvane::commands
