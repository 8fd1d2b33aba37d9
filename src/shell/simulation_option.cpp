/*
 * Scans the arguments for --simulate, with an optional =wired, =receiver or =both, and sets which
 * links to plug. A later occurrence overrides an earlier one, and without the option the result
 * stays empty.
 */
#include "shell/simulation_option.h"

namespace norvane {

bool parseSimulateOption(const std::vector<std::string_view>& arguments, std::optional<SimulatedLinks>& simulation,
                         std::string& error)
{
    constexpr std::string_view kOption = "--simulate";
    simulation.reset();
    for (const std::string_view argument : arguments) {
        // The match is on the prefix only, so an argument such as --simulatex reaches the error
        // branch and fails the parse.
        if (!argument.starts_with(kOption)) continue;
        const std::string_view rest = argument.substr(kOption.size());
        if (rest.empty() || rest == "=both") {
            simulation = SimulatedLinks{true, true};
        } else if (rest == "=wired") {
            simulation = SimulatedLinks{true, false};
        } else if (rest == "=receiver") {
            simulation = SimulatedLinks{false, true};
        } else {
            error = "unknown option " + std::string(argument) + " (--simulate[=wired|receiver|both])";
            return false;
        }
    }
    return true;
}

}  // namespace norvane
