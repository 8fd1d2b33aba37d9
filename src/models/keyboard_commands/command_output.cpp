/*
 * Gathers a command's standard output, error text and exit status into the strings of a
 * CommandOutput, and turns result codes and scan outcomes into message lines. The print, printf
 * and printJson methods append to out. warn appends one prefixed line to err, and fail and usage
 * build on warn, then set the status and return it. A later fail or usage overwrites the status an
 * earlier one set.
 */
#include "models/keyboard_commands/command_output.h"

#include "device/command_results.h"

#include <json/writer.h>

#include <cstdarg>
#include <cstdio>

namespace norvane::commands {

void CommandOutput::printf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The first vsnprintf only measures the text and uses up its argument list, so it is given a
    // copy and the original is kept for the write.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A length of 0 (empty text) or below 0 (a formatting error) appends nothing.
    if (length > 0) {
        // One byte more for the terminating zero vsnprintf writes; pop_back drops it again, so "%u
        // keys" with 104 needs 9 bytes and appends 8.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, arguments);
        text.pop_back();
        out += text;
    }
    va_end(arguments);
}

void CommandOutput::printJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    out += Json::writeString(builder, value) + "\n";
}

void CommandOutput::warn(std::string_view message)
{
    err += "norvane-ctl: ";
    err += message;
    err += "\n";
}

int CommandOutput::fail(std::string_view message)
{
    warn(message);
    status = kExitFailure;
    return status;
}

int CommandOutput::usage(std::string_view message)
{
    warn(message);
    status = kExitUsage;
    return status;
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
    // A code outside the listed cases keeps the default, e.g. 5 gives "result 5 (unknown result)".
    return "result " + std::to_string(result) + " (" + meaning + ")";
}

std::string noKeyboardMessage(const std::vector<std::string>& deniedPaths)
{
    // Only the first denied path is named, however many were denied.
    if (!deniedPaths.empty()) return permissionMessage(deniedPaths.front());
    return "no Norvane RT-C350 keyboard found, neither by cable nor through its receiver";
}

}  // namespace norvane::commands
