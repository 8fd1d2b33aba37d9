#pragma once

#include <string>

namespace norvane::ctl {

enum class ToolCommand { List, Info, Help };

// Which links of the simulated keyboard are plugged in.
enum class Simulation { Off, Wired, Receiver, Both };

struct ToolOptions {
    ToolCommand command = ToolCommand::Help;
    Simulation simulation = Simulation::Off;
};

// False with the reason in error when the arguments do not make a command line.
bool parseCommandLine(int argc, const char* const* argv, ToolOptions& options, std::string& error);

extern const char* const kUsage;

}  // namespace norvane::ctl
