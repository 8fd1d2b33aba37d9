#pragma once

#include "profiles/profile_records.h"

#include <cstdint>

namespace norvane {

// The keyboard's system settings as its settings page edits them: which field of SystemStages a
// control stands for, the four-way choices of polling rate and repeat delay, and what a change
// must reach.

enum class SystemSetting {
    PollingRate,  // "polling_rate_option_" 0..3
    RepeatDelay,  // "repeat_delay_check_" 0..3
    RepeatRate,   // "repeat_rate_slider"
    Key6Flag,     // "6flag_option"
    WFlag,        // "wflag_option"
    WinFlag,      // "winlockflag_option"
};

// Polling rate and repeat delay are one of four options.
inline constexpr int kSystemOptionCount = 4;
// Repeat delay option i means (i + 1) x 250 ms.
inline constexpr int kRepeatDelayStepMs = 250;

// The option a stored choice shows: the value itself for 0..3, option 0 for anything else (the
// stored value stays as it is until the user picks an option).
int shownSystemOption(int storedValue);

// The repeat delay in milliseconds that a stored choice shows.
int repeatDelayMs(int storedValue);

// The record with one field replaced. Flags store 1 for any value other than 0; the options and
// the slider store the value as it is.
SystemStages withSystemSetting(SystemStages stages, SystemSetting setting, std::uint16_t value);

// Whether the keyboard's settings block carries the field, so that a change must be written to the
// keyboard; repeat rate and delay are only kept in the profile.
constexpr bool reachesKeyboard(SystemSetting setting)
{
    return setting != SystemSetting::RepeatRate && setting != SystemSetting::RepeatDelay;
}

}  // namespace norvane
