#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace norvane {

// The folders the program works in. Each ends in "/", so a file name can be appended directly.
// They are looked up anew on every call (the environment decides), which lets tests redirect them.

// Sockets and lock files shared with other programs of the same user:
// $XDG_RUNTIME_DIR/norvane-rt-c350/, or, where XDG_RUNTIME_DIR is unset, a folder
// "norvane-rt-c350-<uid>" under $TMPDIR (default /tmp). Created with mode 0700 when missing.
// That folder is used only when it is a plain folder owned by this user and closed to everyone
// else (in a shared temporary folder anyone could have made it first), and when its path leaves
// room for a socket address. Otherwise the folder "norvane-rt-c350-runtime" in the user's cache
// folder ($XDG_CACHE_HOME, default ~/.cache) stands in for it, under the same checks, and one
// debug line says so. Empty when neither can be used.
std::optional<std::string> runtimeFolder();

// A file name of up to this many characters in the runtime folder still makes a path that fits a
// local socket address.
inline constexpr size_t kMaxRuntimeFileNameLength = 40;

// The user's data (profiles, macros, palettes): $XDG_DATA_HOME (default ~/.local/share) +
// "Norvane RT-C350/". Not created here. Empty when the user has no home folder.
std::optional<std::string> dataFolder();

// The user's stored choices: $XDG_CONFIG_HOME (default ~/.config) + "Norvane RT-C350/".
// Not created here. Empty when the user has no home folder.
std::optional<std::string> settingsFolder();

// The folder of the running executable (skins, default data, fonts, companion programs).
// Empty when /proc/self/exe cannot be read.
std::optional<std::string> programFolder();

}  // namespace norvane
