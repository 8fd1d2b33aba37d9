/*
 * Decides whether the session is Wayland from the environment alone: either WAYLAND_DISPLAY is
 * non-empty or XDG_SESSION_TYPE is exactly "wayland".
 */
#include "platform/desktop_session.h"

#include <cstdlib>
#include <string_view>

namespace norvane {
namespace {

bool isSet(const char* variable, std::string_view value = {})
{
    const char* text = std::getenv(variable);
    // An empty value counts as unset.
    if (text == nullptr || *text == '\0') return false;
    return value.empty() || value == text;
}

}  // namespace

bool isWaylandSession()
{
    return isSet("WAYLAND_DISPLAY") || isSet("XDG_SESSION_TYPE", "wayland");
}

}  // namespace norvane
