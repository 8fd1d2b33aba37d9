#pragma once

#include <cstdint>
#include <string_view>

namespace norvane {

// How a group of the lighting editor shows for a light mode.
enum class GroupState : uint8_t { Enabled, Disabled, Hidden };

// The texts of the two direction choices, as language keys: "deng_FXL_check" (Fx 1) and
// "deng_FXR_check" (Fx 0).
struct DirectionTexts {
    std::string_view forward;
    std::string_view backward;

    friend bool operator==(const DirectionTexts&, const DirectionTexts&) = default;
};

inline constexpr DirectionTexts kHorizontalDirectionTexts{"light_set_right_to_left_text", "light_set_left_to_right_text"};

// What the keyboard's lighting editor enables, shows and selects for one light mode (the mode's
// position in the mode list).
struct LightModeLayout {
    bool multiColour = false;     // "deng_7color_check"
    bool colour = false;          // "deng_color_layout"
    bool palette = false;         // "colorpallet_layout"
    bool brightness = false;      // "deng_light_layout"
    GroupState speed = GroupState::Disabled;  // "deng_speed_layout"
    bool direction = false;       // "deng_fx_layout"
    bool colourLayout = true;     // "light_color_layout"
    bool alternateLedList = false;  // "light_combo_ZZCCmodeSelectLayout" shown
    bool audioModeList = false;     // "light_combo_AudiomodeSelectLayout" shown
    bool customLayout = false;      // "lightcustom_layout" shown
    int colourPage = 0;             // page of "light_color_tablayout"
    DirectionTexts directionTexts = kHorizontalDirectionTexts;
    // "deng_same_mode": the mode has a counterpart on the other kinds of device, so the button is
    // offered while the same-mode permission is set.
    bool sameModeButton = false;

    friend bool operator==(const LightModeLayout&, const LightModeLayout&) = default;
};

// The keyboard's layout for a mode; modes the keyboard does not know disable every group.
LightModeLayout keyboardLightModeLayout(int mode);

}  // namespace norvane
