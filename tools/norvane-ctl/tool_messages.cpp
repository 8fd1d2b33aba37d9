/*
 * Writes the tool's error lines to standard error and builds the texts of its failures. fail
 * prints a line through warn and returns kExitFailure, so a caller can return its result as the
 * exit status. describeResult and permissionMessage only build strings, and failNoKeyboard chooses
 * between the permission text and the no-keyboard text.
 */
#include "tool_messages.h"

#include <cstdio>

#include "device/command_results.h"

namespace norvane::ctl {

void warn(std::string_view message)
{
    // The precision argument bounds the output, since a string_view need not end in a null
    // character.
    std::fprintf(stderr, "norvane-ctl: %.*s\n", static_cast<int>(message.size()), message.data());
}

int fail(std::string_view message)
{
    warn(message);
    return kExitFailure;
}

std::string permissionMessage(const std::string& path)
{
    return "no permission to open " + path +
           "; run \"sudo bash scripts/install-udev-rule.sh\", then unplug and replug the keyboard";
}

std::string describeResult(int result)
{
    const char* meaning = "unknown result";
    switch (result) {
    case kCommandOk: meaning = "success"; break;
    case kCommandNoReply: meaning = "no reply from the keyboard"; break;
    case kCommandWriteFailed: meaning = "the request could not be written"; break;
    case kCommandReceiverUnreachable: meaning = "the keyboard behind the receiver cannot be reached"; break;
    case kCommandDeviceFailed: meaning = "the keyboard answered with status 0xFF"; break;
    case kCommandDeviceRejected: meaning = "the keyboard answered with status 0xFE"; break;
    case kCommandWrongProfile: meaning = "key table of a profile other than 0"; break;
    }
    // A code with no case keeps the default, so 42 becomes "result 42 (unknown result)".
    return "result " + std::to_string(result) + " (" + meaning + ")";
}

int failNoKeyboard(const std::vector<std::string>& deniedPaths)
{
    // Only the first denied path is named, even when several were denied.
    if (!deniedPaths.empty()) return fail(permissionMessage(deniedPaths.front()));
    return fail("no Norvane RT-C350 keyboard found, neither by cable nor through its receiver");
}

}  // namespace norvane::ctl
