#pragma once

#include "device/macro_image.h"

#include <json/value.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace norvane {

// What a macro event moves. Other numbers read from a file are kept as they are.
enum class MacroEventType : int {
    MouseButton = 1,     // button: mouse button bit 1 left, 2 right, 4 middle, 8 back, 16 forward
    HorizontalMove = 4,  // button: distance 0..255; down moves left, up moves right
    VerticalMove = 5,    // button: distance 0..255; down moves up, up moves down
    ModifierKey = 9,     // button: modifier bit of a HID keyboard report
    Key = 10,            // button: HID keyboard usage id
};

// Pauses longer than a 16-bit millisecond count are cut to this.
inline constexpr uint16_t kMaxMacroDelay = 65535;

// One event of a macro: "Type", "Button", "Action" ("down" or "up") and "Delay", the pause in
// milliseconds after this event before the next one.
struct MacroEvent {
    MacroEventType type = MacroEventType{0};
    int button = 0;
    bool down = false;
    uint16_t delay = 0;

    friend bool operator==(const MacroEvent&, const MacroEvent&) = default;
};

// Reads one element of a macro file's "Events". Members of the wrong JSON type read as 0 (or "up");
// "Delay" may be a decimal string or a number and is clamped to 0..65535.
MacroEvent macroEventFromJson(const Json::Value& value);

// The file form: "Delay" as a decimal string, "Action" "down" or "up".
Json::Value macroEventToJson(const MacroEvent& event);

// A delay as the user or a file writes it: leading decimal digits after optional white space and
// sign; empty or no digits read as 0, negative values as 0, larger ones as 65535.
uint16_t parseMacroDelay(std::string_view text);

// The language key of the event's display name, from the key function catalogue; empty when the
// event's type or button has no name.
std::string_view macroEventNameKey(const MacroEvent& event);

// The events as the keyboard's macro memory holds them: the type's low 7 bits, the button's low
// 8 bits; one image event per event.
std::vector<MacroImageEvent> macroImageEvents(const std::vector<MacroEvent>& events);

}  // namespace norvane
