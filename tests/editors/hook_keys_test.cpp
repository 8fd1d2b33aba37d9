/*
 * Checks how Linux evdev key codes become desktop keys (virtual key, scan code, extended flag),
 * and how key and mouse button events become hook messages with their flags. The catalogue test
 * works the other way: each scan code produced must find a catalogue row, and each of the first
 * 113 rows must be reached by exactly one code. The keyboard translator keeps Alt and Ctrl state
 * between calls, so its steps must run in order, and reset clears that state.
 */
#include "editors/evdev_keys.h"
#include "editors/hook_events.h"
#include "editors/key_function_catalogue.h"

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace norvane {
namespace {

struct EvdevCase {
    const char* name;
    uint16_t evdevCode;
    DesktopKey key;
};

TEST(EvdevKeys, KeysGetTheirVirtualKeyAndSetOneScanCode)
{
    // Some keys share a scan code and differ only in the extended flag: Enter and keypad Enter
    // both use 0x1C, Delete and keypad . both use 0x53, and Num Lock and Pause both use 0x45.
    // Codes with no catalogue key give all zeros.
    const EvdevCase cases[] = {
        {"A", KEY_A, {'A', 0x1E, false}},
        {"1", KEY_1, {'1', 0x02, false}},
        {"Enter", KEY_ENTER, {0x0D, 0x1C, false}},
        {"keypad Enter", KEY_KPENTER, {0x0D, 0x1C, true}},
        {"left Ctrl", KEY_LEFTCTRL, {0xA2, 0x1D, false}},
        {"right Ctrl", KEY_RIGHTCTRL, {0xA3, 0x1D, true}},
        {"right Alt", KEY_RIGHTALT, {0xA5, 0x38, true}},
        {"left Win", KEY_LEFTMETA, {0x5B, 0x5B, true}},
        {"Print Screen", KEY_SYSRQ, {0x2C, 0x37, true}},
        {"Pause", KEY_PAUSE, {0x13, 0x45, false}},
        {"Num Lock", KEY_NUMLOCK, {0x90, 0x45, true}},
        {"Caps Lock", KEY_CAPSLOCK, {0x14, 0x3A, false}},
        {"Scroll Lock", KEY_SCROLLLOCK, {0x91, 0x46, false}},
        {"keypad /", KEY_KPSLASH, {0x6F, 0x35, true}},
        {"Delete", KEY_DELETE, {0x2E, 0x53, true}},
        {"keypad .", KEY_KPDOT, {0x6E, 0x53, false}},
        {"right arrow", KEY_RIGHT, {0x27, 0x4D, true}},
        {"ISO backslash", KEY_102ND, {0xE2, 0x56, false}},
        {"Ro", KEY_RO, {0xC1, 0x73, false}},
        {"Hangul", KEY_HANGEUL, {0x15, 0xF2, false}},
        {"volume up, no key of the catalogue", KEY_VOLUMEUP, {0, 0, false}},
        {"no key at all", 0, {0, 0, false}},
    };
    for (const EvdevCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktopKeyFromEvdev(c.evdevCode), c.key);
    }
}

// Recorders and key capture find a hooked key in the catalogue by its scan code: every catalogue
// key must come from exactly one evdev code, or a key could not be recorded or two would mix.
TEST(EvdevKeys, EveryCatalogueKeyWithAScanCodeComesFromOneEvdevCode)
{
    std::map<std::size_t, uint16_t> evdevCodeOfRow;
    // Every evdev code below KEY_MAX is tried; codes that map to scan code 0 have no catalogue key
    // and are skipped.
    for (uint16_t code = 0; code < KEY_MAX; ++code) {
        const DesktopKey key = desktopKeyFromEvdev(code);
        if (key.scanCode == 0) continue;
        const auto row = findKeyboardRowByScanCode(key.scanCode, key.extended);
        ASSERT_TRUE(row) << "evdev " << code;
        // emplace fails when the row already has a code, which would mean two evdev codes land on
        // one row.
        EXPECT_TRUE(evdevCodeOfRow.emplace(*row, code).second) << "row " << *row << " also from evdev " << code;
    }
    for (std::size_t row = 0; row < 113; ++row) EXPECT_TRUE(evdevCodeOfRow.count(row)) << keyboardTable()[row].nameKey;
}

struct KeyStep {
    uint16_t evdevCode;
    bool pressed;
    uint32_t message;
    uint32_t flags;
};

// With Alt down and no Ctrl, and for F10, keys are system keys; releasing the last Alt is not.
TEST(KeyboardHookTranslator, ChoosesKeyOrSystemKeyMessagesAsAltAndCtrlGoUpAndDown)
{
    // While Alt is down, keys become system keys. With right Alt still down, left Alt up stays a
    // system key-up, and releasing the last Alt gives a plain key-up without the Alt flag. F10
    // alone is a system key. Once right Ctrl is down, Alt and the keys after it give plain
    // key-downs that still carry the Alt flag.
    const KeyStep steps[] = {
        {KEY_A, true, WM_KEYDOWN, 0},
        {KEY_A, false, WM_KEYUP, LLKHF_UP},
        {KEY_LEFTALT, true, WM_SYSKEYDOWN, LLKHF_ALTDOWN},
        {KEY_TAB, true, WM_SYSKEYDOWN, LLKHF_ALTDOWN},
        {KEY_TAB, false, WM_SYSKEYUP, LLKHF_ALTDOWN | LLKHF_UP},
        {KEY_RIGHTALT, true, WM_SYSKEYDOWN, LLKHF_EXTENDED | LLKHF_ALTDOWN},
        {KEY_LEFTALT, false, WM_SYSKEYUP, LLKHF_ALTDOWN | LLKHF_UP},  // right Alt still down
        {KEY_RIGHTALT, false, WM_KEYUP, LLKHF_EXTENDED | LLKHF_UP},
        {KEY_F10, true, WM_SYSKEYDOWN, 0},
        {KEY_F10, false, WM_SYSKEYUP, LLKHF_UP},
        {KEY_RIGHTCTRL, true, WM_KEYDOWN, LLKHF_EXTENDED},
        {KEY_LEFTALT, true, WM_KEYDOWN, LLKHF_ALTDOWN},
        {KEY_DELETE, true, WM_KEYDOWN, LLKHF_EXTENDED | LLKHF_ALTDOWN},
        {KEY_F10, true, WM_KEYDOWN, LLKHF_ALTDOWN},
    };
    KeyboardHookTranslator translator;
    // Each event gets the next time, from 101 on, and its record must echo it.
    uint32_t time = 100;
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(testing::Message() << "evdev " << step.evdevCode << (step.pressed ? " down" : " up"));
        const KeyboardHookEvent event = translator.translate({step.evdevCode, step.pressed, ++time});
        EXPECT_EQ(event.message, step.message);
        EXPECT_EQ(event.record.flags, step.flags);
        EXPECT_EQ(event.record.time, time);
    }
    // A new capture did not see the Alt and Ctrl keys still down above go up.
    translator.reset();
    EXPECT_EQ(translator.translate({KEY_A, true, 0}).message, WM_KEYDOWN);
}

struct ButtonCase {
    MouseButton button;
    bool pressed;
    uint32_t message;
    uint32_t mouseData;
};

TEST(MouseHookTranslation, ButtonsBecomeTheirMessagesWithTheExtraButtonInTheHighWord)
{
    // Back and Forward both give the extra-button messages and differ only by 1 or 2 in the high
    // word of mouseData; the other buttons leave mouseData 0.
    const ButtonCase cases[] = {
        {MouseButton::Left, true, WM_LBUTTONDOWN, 0},      {MouseButton::Left, false, WM_LBUTTONUP, 0},
        {MouseButton::Right, true, WM_RBUTTONDOWN, 0},     {MouseButton::Right, false, WM_RBUTTONUP, 0},
        {MouseButton::Middle, true, WM_MBUTTONDOWN, 0},    {MouseButton::Middle, false, WM_MBUTTONUP, 0},
        {MouseButton::Back, true, WM_XBUTTONDOWN, 1u << 16}, {MouseButton::Back, false, WM_XBUTTONUP, 1u << 16},
        {MouseButton::Forward, true, WM_XBUTTONDOWN, 2u << 16}, {MouseButton::Forward, false, WM_XBUTTONUP, 2u << 16},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message);
        // The position, negative x included, is copied into the record unchanged.
        const MouseHookEvent event = translateButton({c.button, c.pressed, -20, 1080});
        EXPECT_EQ(event.message, c.message);
        EXPECT_EQ(event.record.mouseData, c.mouseData);
        EXPECT_EQ(event.record.x, -20);
        EXPECT_EQ(event.record.y, 1080);
    }
}

}  // namespace
}  // namespace norvane
