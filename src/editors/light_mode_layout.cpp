/*
 * Maps a keyboard light mode number to the lighting-editor groups it enables, shows and labels.
 * Each mode sits in at most one row of a constant table. rowOf finds that row by testing the
 * mode's bit, and keyboardLightModeLayout copies the row into a LightModeLayout, turning the extra
 * flags into booleans and choosing the colour tab page. Negative modes, modes above 31 and modes
 * in no row fall to the last row, which switches every group off.
 */
#include "editors/light_mode_layout.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace norvane {
namespace {

constexpr GroupState On = GroupState::Enabled;
constexpr GroupState Off = GroupState::Disabled;
constexpr GroupState Hidden = GroupState::Hidden;

// Each pair is the forward text, then the backward text. The upward and downward pairs hold the
// same two keys in swapped order.
constexpr DirectionTexts kRotationTexts{"light_set_clockwise_text", "light_set_anticlockwise_text"};
constexpr DirectionTexts kUpwardTexts{"light_set_down_to_up_text", "light_set_up_to_down_text"};
constexpr DirectionTexts kDownwardTexts{"light_set_up_to_down_text", "light_set_down_to_up_text"};
constexpr DirectionTexts kRingTexts{"light_set_outside_to_inside_text", "light_set_inside_to_outside_text"};

// Flags for a row's extras field, combined with bitwise or. kColourLayoutOff is the only flag that
// clears a group; the others switch something on.
enum Extra : unsigned {
    kNone = 0,
    kColourLayoutOff = 1u << 0,
    kSameMode = 1u << 1,
    kAlternateLedList = 1u << 2,
    kAudioModeList = 1u << 3,
    kCustomLayout = 1u << 4,
};

// A set of modes 0..31 as bits.
constexpr uint32_t modes(std::initializer_list<int> list)
{
    // Every listed mode must lie in 0..31, because shifting a 32-bit value by 32 or more is
    // undefined. An empty list gives 0, which no mode can match.
    uint32_t bits = 0;
    for (int mode : list) bits |= 1u << mode;
    return bits;
}

struct Row {
    uint32_t modes;
    bool multiColour;
    bool colour;
    bool palette;
    bool brightness;
    GroupState speed;
    bool direction;
    unsigned extras;
    DirectionTexts texts;
};

// One row per group of modes: multicolour, colour, palette, brightness, speed, direction.
constexpr std::array<Row, 18> kRows{{
    {modes({1, 2}), true, true, true, true, On, true, kNone, kHorizontalDirectionTexts},
    {modes({3, 24}), true, true, true, true, On, true, kNone, kRotationTexts},
    {modes({4}), false, false, false, true, On, false, kColourLayoutOff | kSameMode, kHorizontalDirectionTexts},
    {modes({5, 23}), true, true, true, true, On, false, kSameMode, kHorizontalDirectionTexts},
    {modes({6}), true, true, true, true, Off, false, kSameMode, kHorizontalDirectionTexts},
    {modes({7, 8, 9, 10, 13, 14, 15, 22, 25}), true, true, true, true, On, false, kNone, kHorizontalDirectionTexts},
    {modes({11, 26}), false, false, false, true, On, false, kColourLayoutOff, kHorizontalDirectionTexts},
    {modes({12}), false, false, false, true, On, true, kNone, kUpwardTexts},
    {modes({16}), true, true, true, true, Off, false, kNone, kHorizontalDirectionTexts},
    {modes({17}), false, false, false, true, Hidden, false, kAlternateLedList | kColourLayoutOff, kHorizontalDirectionTexts},
    {modes({18}), false, false, false, true, Off, true, kColourLayoutOff, kRingTexts},
    {modes({20}), false, true, true, true, Hidden, false, kCustomLayout, kHorizontalDirectionTexts},
    {modes({21}), true, true, true, true, On, true, kNone, kDownwardTexts},
    {modes({27}), false, false, false, true, On, false, kNone, kHorizontalDirectionTexts},
    {modes({28}), false, false, false, false, Off, false, kSameMode, kHorizontalDirectionTexts},
    {modes({29}), true, true, true, true, Hidden, true, kAudioModeList, kHorizontalDirectionTexts},
    {modes({30}), false, false, false, true, Off, false, kColourLayoutOff, kHorizontalDirectionTexts},
    // 0, 19 and every mode from 31 on: everything off.
    {modes({}), false, false, false, false, Off, false, kNone, kHorizontalDirectionTexts},
}};

const Row& rowOf(int mode)
{
    // The range test comes first so the shift below stays under 32 bits.
    if (mode < 0 || mode > 31) return kRows.back();
    for (const Row& row : kRows) {
        // The first row holding the mode's bit wins. For example, mode 24 has bit 24 set in the
        // second row and gets the rotation texts. Mode 19 matches no row and falls through to the
        // empty last row.
        if ((row.modes >> mode & 1u) != 0) return row;
    }
    return kRows.back();
}

}  // namespace

LightModeLayout keyboardLightModeLayout(int mode)
{
    const Row& row = rowOf(mode);
    LightModeLayout layout;
    layout.multiColour = row.multiColour;
    layout.colour = row.colour;
    layout.palette = row.palette;
    layout.brightness = row.brightness;
    layout.speed = row.speed;
    layout.direction = row.direction;
    // The flag is inverted: the colour layout stays enabled unless the row switches it off, as
    // rows for modes 4, 11, 17, 18, 26 and 30 do.
    layout.colourLayout = (row.extras & kColourLayoutOff) == 0;
    layout.alternateLedList = (row.extras & kAlternateLedList) != 0;
    layout.audioModeList = (row.extras & kAudioModeList) != 0;
    layout.customLayout = (row.extras & kCustomLayout) != 0;
    // Only the row for mode 29 sets audioModeList, so only that mode opens the second colour page.
    layout.colourPage = layout.audioModeList ? 1 : 0;
    layout.directionTexts = row.texts;
    layout.sameModeButton = (row.extras & kSameMode) != 0;
    return layout;
}

}  // namespace norvane
