#pragma once

#include <string_view>

namespace norvane {

// The named mutex the running program holds for its whole run: a second start finds it held and
// hands over to the first, and norvane-ctl then leaves the keyboard to the program.
inline constexpr std::string_view kInstanceMutexName = "Norvane RT-C350";

}  // namespace norvane
