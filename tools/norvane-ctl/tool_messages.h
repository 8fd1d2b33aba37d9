#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norvane::ctl {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Prints "norvane-ctl: " and the message as one line on standard error.
void warn(std::string_view message);
// The same, for the error that ends the tool; returns kExitFailure.
int fail(std::string_view message);

// The line for an interface the user may not open, with the way to grant access.
std::string permissionMessage(const std::string& path);

// A command's result code in words: "result -101 (the keyboard behind the receiver cannot be
// reached)".
std::string describeResult(int result);

// The failure of a scan that found no keyboard: the permission message when a candidate was
// denied, otherwise that no keyboard is plugged in.
int failNoKeyboard(const std::vector<std::string>& deniedPaths);

}  // namespace norvane::ctl
