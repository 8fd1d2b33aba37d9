/*
 * Converts macro events between their JSON file form, the keyboard's memory image and the language
 * key of their display name. Reading is lenient: members of the wrong JSON type become 0, delays
 * are clamped to 0..65535 whether they arrive as text or as a number, and unknown type numbers are
 * kept. Display names are looked up in the key function catalogue's keyboard and mouse button
 * tables.
 */
#include "editors/macro_event.h"

#include "editors/key_function_catalogue.h"
#include "platform/json_scalar_access.h"

#include <climits>
#include <optional>
#include <string>

namespace norvane {
namespace {

uint16_t clampDelay(long long value)
{
    if (value < 0) return 0;
    if (value > kMaxMacroDelay) return kMaxMacroDelay;
    return static_cast<uint16_t>(value);
}

uint16_t delayFromJson(const Json::Value& value)
{
    // A delay written as text goes through the same parser as the user's input; a number is
    // clamped to 0..kMaxMacroDelay.
    if (value.isString()) return parseMacroDelay(readText(value));
    return static_cast<uint16_t>(readClampedInteger(value, 0, kMaxMacroDelay));
}

// A whole number within int; anything else reads as 0.
int intFromJson(const Json::Value& value)
{
    const std::optional<std::int64_t> number = readExactInteger(value);
    return number && *number >= INT_MIN && *number <= INT_MAX ? static_cast<int>(*number) : 0;
}

// The plain keys start after the eight modifier rows of the keyboard table.
constexpr std::size_t kFirstPlainKeyRow = 8;

std::string_view keyName(int usage)
{
    // The first plain row with kKeyboardKeyFunction, code1 0 and code2 equal to the usage gives
    // the name; if no row matches, the key is empty.
    const auto rows = keyboardTable();
    for (std::size_t row = kFirstPlainKeyRow; row < rows.size(); ++row) {
        const KeyCode code = rows[row].code;
        if (code.code0 == kKeyboardKeyFunction && code.code1 == 0 && code.code2 == usage) return rows[row].nameKey;
    }
    return {};
}

std::string_view modifierName(int bit)
{
    // Modifiers are looked up only among the first eight rows, by their bit in code1 with code2 0.
    const auto rows = keyboardTable().first(kFirstPlainKeyRow);
    for (const KeyFunctionRow& row : rows) {
        if (row.code.code1 == bit && row.code.code2 == 0) return row.nameKey;
    }
    return {};
}

std::string_view mouseButtonName(int bit)
{
    for (const KeyFunctionRow& row : mouseButtonTable()) {
        if (row.code.code1 == bit) return row.nameKey;
    }
    return {};
}

// Indices into the move-burst direction names (up, down, left, right).
constexpr std::size_t kMoveUp = 0;
constexpr std::size_t kMoveDown = 1;
constexpr std::size_t kMoveLeft = 2;
constexpr std::size_t kMoveRight = 3;

}  // namespace

uint16_t parseMacroDelay(std::string_view text)
{
    std::size_t position = text.find_first_not_of(" \t\r\n\v\f");
    if (position == std::string_view::npos) return 0;
    bool negative = false;
    if (text[position] == '+' || text[position] == '-') {
        negative = text[position] == '-';
        ++position;
    }
    long long value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        value = value * 10 + (text[position] - '0');
        // Holding the value at 65536 keeps long runs of digits from overflowing while still
        // clamping to 65535. For example, "99999999999" gives 65535, "  -12ms" gives 0 and "+250x"
        // gives 250.
        if (value > kMaxMacroDelay) value = kMaxMacroDelay + 1;  // stays bounded on long digit runs
    }
    return clampDelay(negative ? -value : value);
}

MacroEvent macroEventFromJson(const Json::Value& value)
{
    MacroEvent event;
    if (!value.isObject()) return event;
    // Type numbers outside the enum are kept, so they survive a save.
    event.type = static_cast<MacroEventType>(intFromJson(value["Type"]));
    event.button = intFromJson(value["Button"]);
    // Anything other than exactly "down" reads as up.
    event.down = readText(value["Action"]) == "down";
    event.delay = delayFromJson(value["Delay"]);
    return event;
}

Json::Value macroEventToJson(const MacroEvent& event)
{
    Json::Value value(Json::objectValue);
    value["Action"] = event.down ? "down" : "up";
    value["Button"] = event.button;
    // The delay is written as text, the form that parseMacroDelay reads back.
    value["Delay"] = std::to_string(event.delay);
    value["Type"] = static_cast<int>(event.type);
    return value;
}

std::string_view macroEventNameKey(const MacroEvent& event)
{
    const auto directions = moveBurstDirectionNames();
    switch (event.type) {
    case MacroEventType::Key: return keyName(event.button);
    case MacroEventType::ModifierKey: return modifierName(event.button);
    case MacroEventType::MouseButton: return mouseButtonName(event.button);
    // down means left on a horizontal move and up on a vertical move.
    case MacroEventType::HorizontalMove: return directions[event.down ? kMoveLeft : kMoveRight];
    case MacroEventType::VerticalMove: return directions[event.down ? kMoveUp : kMoveDown];
    }
    return {};
}

std::vector<MacroImageEvent> macroImageEvents(const std::vector<MacroEvent>& events)
{
    std::vector<MacroImageEvent> image;
    image.reserve(events.size());
    for (const MacroEvent& event : events) {
        // Type 0x8A is stored as 10, and button 300 as 44, because only their low bits fit.
        image.push_back({event.delay, static_cast<uint8_t>(static_cast<int>(event.type) & 0x7F), event.down,
                         static_cast<uint8_t>(event.button)});
    }
    return image;
}

}  // namespace norvane
