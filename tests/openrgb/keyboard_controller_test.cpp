/*
 * Tests describeKeyboard, which turns a keyboard's key and LED maps, its mode list and its current
 * light settings into a controller description with one key matrix and a mode list. They also test
 * lightSettingsForMode, which turns a mode chosen from that list back into the light settings the
 * editor stores, and keyColoursOf, which places per-LED colours on key numbers. The fixtures come
 * from shippedModes and facts, and mode names come from the English texts, which are loaded once.
 */
#include "models/lighting/key_layout_tables.h"
#include "models/openrgb/keyboard_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace norvane::openrgb {
namespace {

const commands::LanguageTexts& english()
{
    // The static local loads the file on first use only; the first test asserts that it is not
    // empty.
    static const commands::LanguageTexts texts = commands::LanguageTexts::fromFile(NORVANE_SOURCE_DIR "/skin/lan_en.xml");
    return texts;
}

// Modes 0..30 as the shipped mode list has them: all shown but 0 and 19.
LightModeList shippedModes()
{
    // names, visible and codes are parallel and indexed by mode number, and each code equals its
    // mode number.
    LightModeList modes;
    for (int mode = 0; mode <= 30; ++mode) {
        modes.names.push_back("light_mode_name_" + std::to_string(mode));
        modes.visible.push_back(mode != 0 && mode != 19);
        modes.codes.push_back(static_cast<uint8_t>(mode));
    }
    return modes;
}

// Every key of the grid has an LED but Fn (110), and key 16 is not on the keyboard.
KeyboardFacts facts(uint8_t mode)
{
    KeyboardFacts facts;
    facts.location = "HID: /dev/hidraw3";
    facts.modes = shippedModes();
    // The light fields get distinct values so the active mode's speed (1), brightness (3) and
    // colour (10, 20, 30) can be traced back to them.
    facts.light.selectItem = mode;
    facts.light.light = 3;
    facts.light.speed = 1;
    facts.light.fx = 1;
    facts.light.red = 10;
    facts.light.green = 20;
    facts.light.blue = 30;
    // Identity maps for every key below kFirstVirtualKey, before the exceptions are set.
    for (size_t key = 0; key < lighting::kFirstVirtualKey; ++key) {
        facts.maps.keyIndex[key] = static_cast<uint8_t>(key);
        facts.maps.ledIndex[key] = static_cast<uint8_t>(key);
    }
    // Fn keeps its key position but loses its LED, so it must be left out of ledKeyNumbers; key 16
    // is removed from both maps.
    facts.maps.ledIndex[110] = kNoKeyPosition;
    facts.maps.keyIndex[16] = kNoKeyPosition;
    facts.maps.ledIndex[16] = kNoKeyPosition;
    return facts;
}

// Returns a pointer into description.modes, valid only while that description lives, or nullptr if
// no mode has the name.
const ModeDescription* modeNamed(const ControllerDescription& description, std::string_view name)
{
    const auto found = std::find_if(description.modes.begin(), description.modes.end(),
                                    [&](const ModeDescription& mode) { return mode.name == name; });
    return found == description.modes.end() ? nullptr : &*found;
}

TEST(KeyboardControllerTest, OneMatrixZoneHoldsEveryKeyWithAnLedRowByRow)
{
    ASSERT_GT(english().size(), 0u);
    const KeyboardController controller = describeKeyboard(facts(6), english());
    const ControllerDescription& description = controller.description;
    EXPECT_EQ(description.type, kDeviceTypeKeyboard);
    EXPECT_EQ(description.name, "Norvane RT-C350");
    EXPECT_EQ(description.location, "HID: /dev/hidraw3");

    ASSERT_EQ(description.zones.size(), 1u);
    const ZoneDescription& zone = description.zones[0];
    EXPECT_EQ(zone.type, kZoneTypeMatrix);
    // The same 124 must hold for the zone, the LEDs, the colours and ledKeyNumbers.
    EXPECT_EQ(zone.ledCount, 124u);
    EXPECT_EQ(description.leds.size(), 124u);
    EXPECT_EQ(description.colours.size(), 124u);
    EXPECT_EQ(controller.ledKeyNumbers.size(), 124u);
    // 6 rows of 23 columns; the matrix is stored row after row.
    ASSERT_EQ(zone.matrixHeight, 6u);
    ASSERT_EQ(zone.matrixWidth, 23u);

    // Each LED in exactly one cell, at its key's place on the grid, counted row by row.
    std::set<uint32_t> cells;
    // Along each row, every LED index must be one more than the last, so LED numbers follow
    // reading order.
    uint32_t previous = 0;
    for (size_t row = 0; row < 6; ++row) {
        for (size_t column = 0; column < 23; ++column) {
            const uint32_t cell = zone.matrix[row * 23 + column];
            if (cell == kNoLedCell) continue;
            EXPECT_TRUE(cells.empty() || cell == previous + 1);
            previous = cell;
            cells.insert(cell);
            // KeyGrid is indexed by column first and row second, the reverse of the matrix.
            EXPECT_EQ(controller.ledKeyNumbers[cell], lighting::KeyGrid[column][row]);
            EXPECT_EQ(description.leds[cell].value, lighting::KeyGrid[column][row]);
        }
    }
    EXPECT_EQ(cells.size(), 124u);
    // The top row starts with Esc in the grid's third column; names come from the key catalogue.
    EXPECT_EQ(zone.matrix[2], 0u);
    EXPECT_EQ(description.leds[0].name, "Key: Esc");
    EXPECT_EQ(description.leds[1].name, "Key: F1");
    const auto space = std::find(controller.ledKeyNumbers.begin(), controller.ledKeyNumbers.end(), 108);
    ASSERT_NE(space, controller.ledKeyNumbers.end());
    EXPECT_EQ(description.leds[static_cast<size_t>(space - controller.ledKeyNumbers.begin())].name, "Key: Space");
    // Fn has no LED, so no LED maps to key 110.
    EXPECT_EQ(std::count(controller.ledKeyNumbers.begin(), controller.ledKeyNumbers.end(), 110), 0);
}

TEST(KeyboardControllerTest, DirectComesFirstAndTheEditorsModesFollowWithTheirSettings)
{
    const ControllerDescription description = describeKeyboard(facts(5), english()).description;
    ASSERT_GE(description.modes.size(), 2u);
    const ModeDescription& direct = description.modes[0];
    EXPECT_EQ(direct.name, "Direct");
    // Direct carries mode code 30, the mode it drives.
    EXPECT_EQ(direct.value, 30);
    EXPECT_EQ(direct.colourMode, kColourModePerLed);
    EXPECT_EQ(direct.flags & kModeHasPerLedColour, kModeHasPerLedColour);
    // Every shown mode but 30 (which Direct drives), and not the hidden 0 and 19.
    EXPECT_EQ(description.modes.size(), 1u + 28u);
    for (const ModeDescription& mode : description.modes) EXPECT_NE(mode.value, 0);
    EXPECT_EQ(std::count_if(description.modes.begin(), description.modes.end(), [](const ModeDescription& mode) { return mode.value == 30; }), 1);

    // activeMode is an index into modes, not a mode code.
    const ModeDescription& active = description.modes[static_cast<size_t>(description.activeMode)];
    EXPECT_EQ(active.value, 5);
    EXPECT_EQ(active.name, "Breathing");
    // Speed, brightness and the single colour come from the facts' speed 1, light 3 and colour
    // (10, 20, 30).
    EXPECT_EQ(active.flags & (kModeHasSpeed | kModeHasBrightness | kModeHasModeSpecificColour | kModeHasRandomColour),
              kModeHasSpeed | kModeHasBrightness | kModeHasModeSpecificColour | kModeHasRandomColour);
    EXPECT_EQ(active.speed, 1u);
    EXPECT_EQ(active.brightness, 3u);
    EXPECT_EQ(active.colours, std::vector<Rgb>{Rgb(10, 20, 30)});
    EXPECT_EQ(active.colourMode, kColourModeModeSpecific);

    // Each mode offers only its own settings: Spectrum Cycle no colour choice, Static no speed,
    // and Rising wave an up/down direction that starts Up.
    const ModeDescription* spectrum = modeNamed(description, "Spectrum Cycle");
    ASSERT_NE(spectrum, nullptr);
    EXPECT_EQ(spectrum->flags & (kModeHasModeSpecificColour | kModeHasRandomColour), 0u);
    EXPECT_EQ(spectrum->colourMode, kColourModeNone);
    const ModeDescription* staticMode = modeNamed(description, "Static");
    ASSERT_NE(staticMode, nullptr);
    EXPECT_EQ(staticMode->flags & kModeHasSpeed, 0u);
    const ModeDescription* wave = modeNamed(description, "Rising wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->flags & kModeHasDirectionUpDown, kModeHasDirectionUpDown);
    EXPECT_EQ(wave->direction, kDirectionUp);

    // A hidden mode that is the current one is listed, so that the active mode is always true.
    const ControllerDescription hidden = describeKeyboard(facts(19), english()).description;
    EXPECT_EQ(hidden.modes[static_cast<size_t>(hidden.activeMode)].value, 19);
    const ControllerDescription streaming = describeKeyboard(facts(30), english()).description;
    // When code 30 is current, Direct at index 0 is the active mode.
    EXPECT_EQ(streaming.activeMode, 0);
}

TEST(KeyboardControllerTest, AChosenModeBecomesTheLightSettingsTheEditorWouldStore)
{
    const KeyboardFacts current = facts(5);
    const ControllerDescription description = describeKeyboard(current, english()).description;

    struct Case {
        const char* mode;
        uint32_t speed;
        uint32_t brightness;
        uint32_t direction;
        uint32_t colourMode;
        std::vector<Rgb> colours;
        LightInfo expected;
    };
    // Each expected value is the current settings with only the fields the choice should change.
    // Breathing stores speed 4, light 0, colour (1, 2, 3) and multiColor 0. Rising wave with
    // direction Down stores selectItem 12, fx 0 and speed 2. Trail with direction Up and a random
    // colour stores selectItem 21, fx 0 and multiColor 1. Direct stores selectItem 30 and light 4.
    LightInfo breathing = current.light;
    breathing.speed = 4;
    breathing.light = 0;
    breathing.red = 1;
    breathing.green = 2;
    breathing.blue = 3;
    breathing.multiColor = 0;
    LightInfo waveDown = current.light;
    waveDown.selectItem = 12;
    waveDown.fx = 0;
    waveDown.speed = 2;
    LightInfo trailUp = current.light;
    trailUp.selectItem = 21;
    trailUp.fx = 0;
    trailUp.multiColor = 1;
    LightInfo direct = current.light;
    direct.selectItem = 30;
    direct.light = 4;
    const std::vector<Case> cases{
        {"Breathing", 4, 0, 0, kColourModeModeSpecific, {Rgb{1, 2, 3}}, breathing},
        {"Rising wave", 2, 3, kDirectionDown, kColourModeNone, {}, waveDown},
        {"Trail", 1, 3, kDirectionUp, kColourModeRandom, {Rgb{10, 20, 30}}, trailUp},
        {"Direct", 0, 4, 0, kColourModePerLed, {}, direct},
    };
    for (const Case& c : cases) {
        const ModeDescription* mode = modeNamed(description, c.mode);
        ASSERT_NE(mode, nullptr) << c.mode;
        // The advertised mode is copied and only the fields a client can set are overridden.
        ModeDescription chosen = *mode;
        chosen.speed = c.speed;
        chosen.brightness = c.brightness;
        chosen.direction = c.direction;
        chosen.colourMode = c.colourMode;
        chosen.colours = c.colours;
        EXPECT_EQ(lightSettingsForMode(current.light, chosen), c.expected) << c.mode;
    }
}

TEST(KeyboardControllerTest, LedColoursLandOnTheirKeys)
{
    // There are more colours than keys, and key 200 gets no colour. Apart from keys 0 and 108,
    // every entry keeps a default Rgb.
    const std::vector<uint8_t> keys{0, 108, 200};
    const std::vector<Rgb> colours{Rgb{1, 1, 1}, Rgb{2, 2, 2}, Rgb{3, 3, 3}, Rgb{4, 4, 4}};
    const auto byKey = keyColoursOf(colours, keys);
    EXPECT_EQ(byKey[0], (Rgb{1, 1, 1}));
    EXPECT_EQ(byKey[108], (Rgb{2, 2, 2}));
    EXPECT_EQ(std::count(byKey.begin(), byKey.end(), Rgb{}), static_cast<long>(keyNumberCount - 2));
}

}  // namespace
}  // namespace norvane::openrgb
