#pragma once

#include <json/value.h>

#include <string>
#include <string_view>
#include <vector>

namespace norvane::commands {

// Exit statuses of norvane-ctl.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What a command prints and how it ends, gathered so that it can be printed by the tool itself or
// handed back by the program that ran it.
struct CommandOutput {
    std::string out;  // standard output
    std::string err;  // standard error: traced exchanges, warnings, the error that ended the command
    int status = kExitOk;

    void print(std::string_view text) { out += text; }
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The value as indented JSON text and a line end.
    void printJson(const Json::Value& value);
    // "norvane-ctl: " and the message as one line of err.
    void warn(std::string_view message);
    // The same for the error that ends the command: status kExitFailure, which it returns.
    int fail(std::string_view message);
    // A command line or a name that means nothing: status kExitUsage, which it returns.
    int usage(std::string_view message);
};

// The line for an interface the user may not open, with the way to grant access.
std::string permissionMessage(const std::string& path);

// A command's result code in words: "result -101 (the keyboard behind the receiver cannot be
// reached)".
std::string describeResult(int result);

// Why a scan found no keyboard: the permission message when a candidate was denied, otherwise
// that no keyboard is plugged in.
std::string noKeyboardMessage(const std::vector<std::string>& deniedPaths);

}  // namespace norvane::commands
