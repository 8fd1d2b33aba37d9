/*
 * Sends a parsed command to the runner for its kind and, when trace is set, puts the keyboard
 * exchanges from the debug lines logged during the run in front of the error text.
 * runKeyboardCommand calls run inside a thread capture of the debug log. exchangeLines then
 * filters the captured lines down to request and reply markers, each followed by its two packet
 * lines. Kinds the tool handles itself fall through to a usage error.
 */
#include "models/keyboard_commands/command_runner.h"

#include "models/keyboard_commands/info_command.h"
#include "models/keyboard_commands/keys_command.h"
#include "models/keyboard_commands/light_command.h"
#include "models/keyboard_commands/macros_command.h"
#include "models/keyboard_commands/profiles_command.h"
#include "platform/debug_log.h"

namespace norvane::commands {
namespace {

// The exchanges among the debug lines: each "命令" (request) or "返回" (reply) line and the two
// hex lines of the packet after it.
std::string exchangeLines(const std::vector<std::string>& lines)
{
    std::string text;
    // Counts the packet lines still to keep after a marker. For "x", "命令", "aa", "bb", "y" it
    // keeps "命令", "aa" and "bb" and drops "x" and "y". A marker among those two lines starts the
    // count again at 2.
    size_t packetLinesLeft = 0;
    for (const std::string& line : lines) {
        if (line == "命令" || line == "返回") {
            packetLinesLeft = 2;
        } else if (packetLinesLeft == 0) {
            continue;
        } else {
            --packetLinesLeft;
        }
        text += line + "\n";
    }
    return text;
}

void run(const KeyboardCommand& command, KeyboardHost& host, CommandOutput& output)
{
    switch (command.kind) {
    case CommandKind::Info:
        // When the host hands back no channel, nothing more is done here; the host is given output
        // for its own messages.
        if (CommandChannel* channel = host.commandChannel(output)) runInfo(*channel, command.json, output);
        return;
    case CommandKind::Keys:
    case CommandKind::KeysSet:
    case CommandKind::KeysReset: return runKeys(command, host, output);
    case CommandKind::Profiles:
    case CommandKind::ProfilesSelect:
    case CommandKind::Apply: return runProfiles(command, host, output);
    case CommandKind::LightList:
    case CommandKind::Light: return runLight(command, host, output);
    case CommandKind::MacrosList:
    case CommandKind::MacrosExport:
    case CommandKind::MacrosImport: return runMacros(command, host, output);
    case CommandKind::Help:
    case CommandKind::List:
    case CommandKind::SimulatedPlug:
    case CommandKind::SimulatedProfile:
    case CommandKind::SimulatedEvent:
    // These kinds break out of the switch into the usage error, status 2.
    case CommandKind::SimulatedLightKeys: break;
    }
    output.usage("help, list and sim are not commands of the keyboard");
}

}  // namespace

bool usesKeyboard(const KeyboardCommand& command)
{
    switch (command.kind) {
    case CommandKind::Help:
    case CommandKind::List:
    case CommandKind::SimulatedPlug:
    case CommandKind::SimulatedProfile:
    case CommandKind::SimulatedEvent:
    case CommandKind::SimulatedLightKeys: return false;
    // Every kind not listed above, including one added to the enum later, counts as reaching the
    // keyboard.
    default: return true;
    }
}

CommandOutput runKeyboardCommand(const KeyboardCommand& command, KeyboardHost& host)
{
    CommandOutput output;
    if (!command.trace) {
        run(command, host, output);
        return output;
    }
    std::string trace;
    {
        // The block keeps the capture alive through the run and while its lines are read, and ends
        // it before err is combined.
        const DebugLogThreadCapture capture;
        run(command, host, output);
        trace = exchangeLines(capture.lines());
    }
    // The trace comes before any warning or error the command itself wrote.
    output.err = trace + output.err;
    return output;
}

}  // namespace norvane::commands
