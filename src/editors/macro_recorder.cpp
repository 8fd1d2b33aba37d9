/*
 * Turns low-level keyboard and mouse hook records into macro events and inserts them into
 * MacroRows at the recording's placement. recordKey and recordButton each drop repeats using
 * memory kept per placement, map the record to an event, then either give the selected row the new
 * key or button or pass the event to place. place chooses the index, sets the delays through
 * pauseOf and selects the new row. start sets the delay mode and the time base before recording,
 * and readFixedDelay sets the delay used in ConstantTime mode.
 */
#include "editors/macro_recorder.h"

#include "editors/key_function_catalogue.h"

#include <algorithm>

namespace norvane {
namespace {

// Gives each placement its own slot in the memory arrays, so the repeat checks of different
// placements never share state.
std::size_t memorySlotOf(RecordPlacement placement)
{
    switch (placement) {
    case RecordPlacement::Append: return 0;
    case RecordPlacement::Before: return 1;
    case RecordPlacement::After: return 2;
    case RecordPlacement::Replace: return 3;
    }
    return 0;
}

bool isKeyPress(uint32_t message)
{
    // Any other message, such as WM_KEYUP or WM_SYSKEYUP, counts as a release.
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

// The key of the catalogue that sends this scan code: a key with a usage id is recorded as that
// key, a modifier as its modifier bit.
std::optional<MacroEvent> keyEventOf(const KeyboardHookRecord& record, bool press)
{
    // The catalogue looks up a one-byte scan code, so larger codes are dropped; the extended flag
    // tells apart keys that share a scan code.
    if (record.scanCode > 0xFF) return std::nullopt;
    const std::optional<std::size_t> row =
        findKeyboardRowByScanCode(static_cast<uint8_t>(record.scanCode), (record.flags & LLKHF_EXTENDED) != 0);
    if (!row) return std::nullopt;
    const KeyCode code = keyboardRow(*row)->code;
    MacroEvent event;
    event.down = press;
    if (code.code2 != 0) {
        event.type = MacroEventType::Key;
        event.button = code.code2;
    } else {
        event.type = MacroEventType::ModifierKey;
        event.button = code.code1;
    }
    return event;
}

constexpr int kLeftButtonBit = 1;

// Buttons map to the bits 1, 2, 4, 8 and 16 (left, right, middle, X1, X2); other messages, such as
// moves or the wheel, give no event.
std::optional<MacroEvent> buttonEventOf(uint32_t message, const MouseHookRecord& record)
{
    MacroEvent event;
    event.type = MacroEventType::MouseButton;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: event.button = kLeftButtonBit; break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: event.button = 2; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: event.button = 4; break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP: {
        // For the X buttons, the high word of mouseData says which one was used.
        const uint32_t extraButton = record.mouseData >> 16;
        if (extraButton == XBUTTON1) {
            event.button = 8;
        } else if (extraButton == XBUTTON2) {
            event.button = 16;
        } else {
            return std::nullopt;
        }
        break;
    }
    default: return std::nullopt;
    }
    event.down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                 message == WM_XBUTTONDOWN;
    return event;
}

// A replace edit gives the selected row the new key or button; its action and delay stay.
RecordResult replaceSelected(const MacroEvent& event, MacroRows& rows)
{
    // Both callers return early for Replace without a selection, so this dereference has a row
    // behind it.
    const std::size_t index = *rows.selected();
    MacroEvent replaced = rows.at(index);
    replaced.type = event.type;
    replaced.button = event.button;
    rows.replace(index, replaced);
    return RecordResult::Replaced;
}

}  // namespace

RecorderMemory& processRecorderMemory()
{
    // Created on first use and shared by every caller in the process.
    static RecorderMemory memory;
    return memory;
}

void MacroRecorder::start(DelayMode mode, uint32_t nowMs)
{
    delayMode_ = mode;
    lastEventTime_ = nowMs;
}

// Reading stops at the first non-digit, so "12ab" reads as 12.
std::optional<std::string> MacroRecorder::readFixedDelay(std::string_view text)
{
    // Saturates one above the largest delay, so that any longer number still reads as too large.
    uint32_t value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') break;
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(digit - '0'), kMaxMacroDelay + 1u);
    }
    // The comparison happens before clamping, so an over-large entry never matches and always
    // returns the clamped text to write back into the edit.
    if (value == fixedDelay_) return std::nullopt;
    fixedDelay_ = static_cast<uint16_t>(std::min<uint32_t>(value, kMaxMacroDelay));
    return std::to_string(fixedDelay_);
}

RecordResult MacroRecorder::recordKey(RecordPlacement placement, uint32_t message, const KeyboardHookRecord& record,
                                      MacroRows& rows, uint32_t nowMs)
{
    // Checked before the memory is touched, so an ignored key leaves no trace.
    if (placement == RecordPlacement::Replace && !rows.selected()) return RecordResult::Ignored;
    const bool press = isKeyPress(message);
    const RecorderMemory::Key key{record.scanCode, (record.flags & LLKHF_EXTENDED) != 0};
    // Only a release of the remembered key clears it; releasing any other key leaves the memory
    // alone, and releases are recorded either way.
    RecorderMemory::Key& remembered = memory_.keys[memorySlotOf(placement)];
    if (press) {
        if (remembered == key) return RecordResult::Ignored;  // auto-repeat of the key held down
        remembered = key;
    } else if (remembered == key) {
        remembered = {};
    }

    const std::optional<MacroEvent> event = keyEventOf(record, press);
    if (!event) return RecordResult::Ignored;
    if (placement == RecordPlacement::Replace) return replaceSelected(*event, rows);
    return place(placement, *event, rows, nowMs);
}

RecordResult MacroRecorder::recordButton(RecordPlacement placement, uint32_t message, const MouseHookRecord& record,
                                         const ScreenRect& stopButton, MacroRows& rows, uint32_t nowMs)
{
    if (placement == RecordPlacement::Replace && !rows.selected()) return RecordResult::Ignored;
    const std::optional<MacroEvent> event = buttonEventOf(message, record);
    if (!event) return RecordResult::Ignored;
    uint32_t& remembered = memory_.mouseMessages[memorySlotOf(placement)];
    // The same message twice in a row, such as two left-downs, is recorded once.
    if (message == remembered) return RecordResult::Ignored;
    remembered = message;
    // Clicks on the stop button are not recorded, but they are still remembered above.
    if (event->button == kLeftButtonBit && stopButton.contains(record.x, record.y)) return RecordResult::Ignored;

    if (placement == RecordPlacement::Replace) return replaceSelected(*event, rows);
    return place(placement, *event, rows, nowMs);
}

uint16_t MacroRecorder::pauseOf(uint32_t nowMs)
{
    switch (delayMode_) {
    case DelayMode::ConstantTime: return fixedDelay_;
    case DelayMode::IgnoreTime: return 0;
    case DelayMode::RecordTime: break;
    }
    // Unsigned subtraction survives a tick counter wrap: last 0xFFFFFFF0 and now 0x10 give 32 ms.
    const uint32_t elapsed = nowMs - lastEventTime_;
    lastEventTime_ = nowMs;
    return static_cast<uint16_t>(std::min<uint32_t>(elapsed, kMaxMacroDelay));
}

RecordResult MacroRecorder::place(RecordPlacement placement, MacroEvent event, MacroRows& rows, uint32_t nowMs)
{
    // At kMaxRows, events are dropped rather than inserted.
    if (rows.size() >= kMaxRows) return RecordResult::Ignored;
    std::size_t index = rows.size();
    if (placement == RecordPlacement::Before || placement == RecordPlacement::After) {
        if (!rows.selected()) return RecordResult::Ignored;
        // Before inserts at the selected row and After one below it; Append keeps the end.
        index = *rows.selected() + (placement == RecordPlacement::After ? 1 : 0);
    }

    const uint16_t pause = pauseOf(nowMs);
    // A row's delay is the pause after it: the pause before this event belongs to the row above,
    // and only once an event was recorded is there a previous event to measure it from.
    const bool firstRow = index == 0;
    // The new row's own pause is not yet known. For example, in RecordTime mode with empty rows,
    // the first event goes in with delay 0, and a second event 300 ms later goes in with 0 while
    // setting row 0's delay to 300.
    event.delay = !firstRow && delayMode_ == DelayMode::ConstantTime ? fixedDelay_ : 0;
    rows.insert(index, event);
    if (!firstRow && eventRecorded_) rows.setDelay(index - 1, pause);
    eventRecorded_ = true;
    // Recording before the selected row keeps that row selected (the insert moved it down).
    if (placement != RecordPlacement::Before) rows.select(index);
    return RecordResult::Added;
}

}  // namespace norvane
