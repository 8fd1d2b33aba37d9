#pragma once

#include "shell/simulation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// The program's command line: "--simulate" runs it on the simulated keyboard with cable and
// receiver plugged in, "--simulate=wired", "--simulate=receiver" or "--simulate=both" choose the
// links; other arguments are left alone. The result holds the links when the program is to
// simulate, nothing when it runs on the hardware; false with the reason in error for a link it
// does not know.
bool parseSimulateOption(const std::vector<std::string_view>& arguments, std::optional<SimulatedLinks>& simulation,
                         std::string& error);

}  // namespace norvane
