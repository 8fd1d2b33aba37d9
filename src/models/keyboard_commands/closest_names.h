#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::commands {

// Names typed on a command line are compared without regard to the case of ASCII letters and
// without spaces and underscores: "LeftCtrl", "left ctrl" and "Left_Ctrl" are one name.
std::string comparableName(std::string_view name);
bool sameName(std::string_view a, std::string_view b);

// Up to count candidates closest to the wanted name, closest first (ties in candidate order), each
// name once: by edit distance of their comparable forms, a candidate that begins with the wanted
// name counting as one edit away.
std::vector<std::string> closestNames(std::string_view wanted, const std::vector<std::string>& candidates,
                                      size_t count = 3);

// The text in double quotes as one line of an error may show it: control characters become "?",
// and a text of more than 200 bytes is cut there and ends in "...".
std::string quoted(std::string_view text);

// The one-line error for a name that names nothing: `unknown key "Capslok" (closest: CapsLock,
// ScrollLock, Backslash)`; without candidates, `unknown key "Capslok" (there is none)`.
std::string unknownNameMessage(std::string_view what, std::string_view wanted, const std::vector<std::string>& candidates);

}  // namespace norvane::commands
