// Feeds arbitrary bytes to the decoder of norvane-ctl's requests, as the main window's endpoint
// takes them from another program, and a request it accepts to the command line parser the
// window then runs: an accepted request must encode back to the very same bytes, and a command
// line that parses must come back from its arguments as the same command line.

#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/ctl_request.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane::commands;
    const std::span<const uint8_t> bytes(data, size);
    const auto request = decodeCtlRequest(bytes);
    if (!request) return 0;
    const std::vector<uint8_t> encoded = encodeCtlRequest(*request);
    if (encoded.size() != size || !std::equal(encoded.begin(), encoded.end(), bytes.begin())) std::abort();

    KeyboardCommand command;
    std::string error;
    if (!parseCommandLine(request->arguments, command, error)) return 0;
    const std::vector<std::string> arguments = commandArguments(command);
    KeyboardCommand again;
    if (!parseCommandLine(arguments, again, error) || commandArguments(again) != arguments) std::abort();
    return 0;
}
