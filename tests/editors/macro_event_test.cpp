/*
 * Checks how one macro event is read from and written to its JSON element, how it gets the key of
 * its display name, and how a list of events becomes image events. The parse helper turns literal
 * text into a Json::Value, so each case can feed macroEventFromJson a whole element or a bare
 * value. Table-driven tests run every row under SCOPED_TRACE, so a failing row is named by its
 * input.
 */
#include "editors/macro_event.h"

#include <gtest/gtest.h>

#include <json/reader.h>

#include <string>

namespace norvane {
namespace {

Json::Value parse(const std::string& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

struct DelayCase {
    const char* json;
    uint16_t delay;
};

TEST(MacroEvent, ReadsDelayAsStringOrNumberWithinSixteenBits)
{
    // Delay is accepted as a JSON string or number and kept in sixteen bits. Values above 65535
    // (70000, 1e300, an unsigned 64-bit maximum, a 23-digit string) read as 65535. Negative,
    // empty, non-numeric, boolean, array and null values read as 0. A fraction is cut, so 12.9
    // gives 12. Leading space and trailing letters are skipped, so " 42ms" gives 42.
    const DelayCase cases[] = {
        {R"("120")", 120},   {"120", 120},       {R"("70000")", 65535}, {"70000", 65535},
        {R"("")", 0},        {R"("-5")", 0},     {"-5", 0},             {"12.9", 12},
        {R"(" 42ms")", 42},  {R"("abc")", 0},    {"1e300", 65535},      {"18446744073709551615", 65535},
        {R"("99999999999999999999999")", 65535}, {"true", 0},           {"[1]", 0},
        {"null", 0},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.json);
        // Every other field of the element stays fixed, so only the Delay value decides the
        // result.
        const std::string element = std::string(R"({"Action":"down","Button":4,"Type":10,"Delay":)") + c.json + "}";
        EXPECT_EQ(macroEventFromJson(parse(element)).delay, c.delay);
    }
}

TEST(MacroEvent, WrongTypesReadAsZeroOrUpAndUnknownValuesAreKept)
{
    // Each field of the wrong kind falls back on its own. "press" is neither "down" nor "up" and
    // reads as up (false). The string "4" and the array [10] read as 0. The string "5" still gives
    // delay 5.
    const MacroEvent odd = macroEventFromJson(parse(R"({"Action":"press","Button":"4","Type":[10],"Delay":"5"})"));
    EXPECT_EQ(odd, (MacroEvent{MacroEventType{0}, 0, false, 5}));
    // Input that is not an object gives a default MacroEvent.
    EXPECT_EQ(macroEventFromJson(parse("[1,2]")), MacroEvent{});
    EXPECT_EQ(macroEventFromJson(parse(R"("text")")), MacroEvent{});

    // A type the program never makes, and a button no row names, survive a save.
    const MacroEvent kept = macroEventFromJson(parse(R"({"Action":"down","Button":300,"Type":3,"Delay":7})"));
    EXPECT_EQ(kept, (MacroEvent{MacroEventType{3}, 300, true, 7}));
    EXPECT_EQ(macroEventFromJson(macroEventToJson(kept)), kept);
    EXPECT_EQ(macroEventNameKey(kept), "");
}

TEST(MacroEvent, WritesTheFileLayout)
{
    // The delay is written as a string ("65535") while Button and Type stay numbers, and the Key
    // type is written as 10.
    const Json::Value value = macroEventToJson({MacroEventType::Key, 0x04, true, 65535});
    EXPECT_EQ(value, parse(R"({"Action":"down","Button":4,"Delay":"65535","Type":10})"));
}

struct NameCase {
    MacroEvent event;
    const char* nameKey;
};

TEST(MacroEvent, DisplayNamesComeFromTheCatalogue)
{
    // Key usages map to keyboard names, and 0x66 and 0 have none. Modifier buttons are single
    // bits: 0x10 gives RCtrl and 0x04 gives LAlt, while 0x03, which holds two bits, has no name.
    // Mouse bits 4 and 8 have names, while 3 has none. For moves, the down flag picks the
    // direction (true gives left or up, false gives right or down), and the distance of 10 plays
    // no part. Type 2 has no name.
    const NameCase cases[] = {
        {{MacroEventType::Key, 0x04, true, 0}, "keyboard_key_A"},
        {{MacroEventType::Key, 0x32, true, 0}, "keyboard_key_K42"},
        {{MacroEventType::Key, 0x66, true, 0}, ""},
        {{MacroEventType::Key, 0, true, 0}, ""},
        {{MacroEventType::ModifierKey, 0x10, false, 0}, "keyboard_key_RCtrl"},
        {{MacroEventType::ModifierKey, 0x04, false, 0}, "keyboard_key_LAlt"},
        {{MacroEventType::ModifierKey, 0x03, false, 0}, ""},
        {{MacroEventType::MouseButton, 4, true, 0}, "mouse_key_middle"},
        {{MacroEventType::MouseButton, 8, true, 0}, "mouse_key_back"},
        {{MacroEventType::MouseButton, 3, true, 0}, ""},
        {{MacroEventType::HorizontalMove, 10, true, 0}, "mouse_key_left_Swing"},
        {{MacroEventType::HorizontalMove, 10, false, 0}, "mouse_key_right_Swing"},
        {{MacroEventType::VerticalMove, 10, true, 0}, "mouse_key_up_Swing"},
        {{MacroEventType::VerticalMove, 10, false, 0}, "mouse_key_down_Swing"},
        {{MacroEventType{2}, 1, true, 0}, ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.nameKey);
        EXPECT_EQ(macroEventNameKey(c.event), c.nameKey);
    }
}

TEST(MacroEvent, ConvertsToImageEvents)
{
    // The second event has a type and a button wider than a byte, to show what the image keeps of
    // them.
    const std::vector<MacroEvent> events{
        {MacroEventType::Key, 0x04, true, 120},
        {MacroEventType{0x8A}, 0x1FF, false, 65535},
    };
    const std::vector<MacroImageEvent> image = macroImageEvents(events);
    ASSERT_EQ(image.size(), 2u);
    EXPECT_EQ(image[0].delay, 120);
    EXPECT_EQ(image[0].type, 10);
    EXPECT_TRUE(image[0].down);
    EXPECT_EQ(image[0].button, 0x04);
    EXPECT_EQ(image[1].delay, 65535);
    // Only the low eight bits of type and button reach the image: 0x8A gives 0x0A and 0x1FF gives
    // 0xFF. The delay of 65535 passes unchanged.
    EXPECT_EQ(image[1].type, 0x0A);
    EXPECT_FALSE(image[1].down);
    EXPECT_EQ(image[1].button, 0xFF);
}

}  // namespace
}  // namespace norvane
