#pragma once

#include "editors/hook_mode.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace norvane {

// The registered message the keyboard hook reports a key with in this mode; none for a mode
// without one (the key is still kept from the desktop).
std::optional<std::string_view> keyboardHookMessageName(HookMode mode);
// The registered message the mouse hook reports a button with in this mode; none for key capture
// and for modes without one.
std::optional<std::string_view> mouseHookMessageName(HookMode mode);

// Whether the id is one of the messages the hooks report keys and buttons with: their lParam is
// the address of a record in this process, so such a message coming from another program means
// nothing and must not be handled.
bool isHookRecordMessage(uint32_t message);

// Registers the twenty hook and mouse message names the main window admits (one name twice; most
// of them nobody here sends or handles) and the four game messages with which other programs ask
// for a light mode. Registering again changes nothing; each user gets an id from its name.
void registerHookMessages();

}  // namespace norvane
