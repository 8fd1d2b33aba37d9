#pragma once

#include "editors/hook_mode.h"
#include "editors/hook_records.h"
#include "editors/macro_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// How a recording sets the pauses between the events it records.
enum class DelayMode : int32_t {
    RecordTime = 1,    // the time that passed between the events
    ConstantTime = 2,  // the fixed delay
    IgnoreTime = 3,    // none
};

// Where a recording puts what it records. The numbers are the hook modes it records with.
enum class RecordPlacement : int32_t {
    Append = kHookModeRecordAppend,    // after the last row
    Before = kHookModeRecordBefore,    // before the selected row
    After = kHookModeRecordAfter,      // after the selected row
    Replace = kHookModeRecordReplace,  // the key or button of the selected row
};

// What the recorders remember of the input they accepted, one set per placement: the last key
// pressed (to drop auto-repeat) and the last mouse message (to drop repeats of it). It outlives
// recordings; the program keeps one (processRecorderMemory) for its whole run.
struct RecorderMemory {
    struct Key {
        uint32_t scanCode = 0;
        bool extended = false;
        friend bool operator==(const Key&, const Key&) = default;
    };
    std::array<Key, 4> keys{};
    std::array<uint32_t, 4> mouseMessages{};
};
RecorderMemory& processRecorderMemory();

// A rectangle on the screen; right and bottom are outside it.
struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

enum class RecordResult {
    Ignored,   // dropped: a repeat, no such key or button, the stop button, no room or no selection
    Added,     // a new row; the page scrolls the selected row into view
    Replaced,  // the selected row took the key or button
};

// The rules by which key and mouse events become rows of a macro while a recording runs. Times
// are milliseconds of one monotonic clock, which may wrap.
class MacroRecorder {
public:
    // A recording adds no rows to a macro that has this many.
    static constexpr std::size_t kMaxRows = 4000;
    static constexpr uint16_t kInitialFixedDelay = 50;

    explicit MacroRecorder(RecorderMemory& memory = processRecorderMemory()) : memory_(memory) {}

    DelayMode delayMode() const { return delayMode_; }
    uint16_t fixedDelay() const { return fixedDelay_; }
    // Whether any event was recorded since the recorder was made.
    bool eventRecorded() const { return eventRecorded_; }

    // A recording (or a replace edit) begins now.
    void start(DelayMode mode, uint32_t nowMs);

    // Takes the fixed delay from the text of its edit: the leading decimal digits (none: 0). When
    // that differs from the fixed delay, it becomes the fixed delay, cut to 65535, and the result
    // is the text the edit is to show; otherwise none.
    std::optional<std::string> readFixedDelay(std::string_view text);

    // A keyboard hook message: WM_KEYDOWN / WM_SYSKEYDOWN press, any other release.
    RecordResult recordKey(RecordPlacement placement, uint32_t message, const KeyboardHookRecord& record, MacroRows& rows,
                           uint32_t nowMs);
    // A mouse hook message. A left-button event inside stopButton is the click that ends the
    // recording and is not recorded.
    RecordResult recordButton(RecordPlacement placement, uint32_t message, const MouseHookRecord& record,
                              const ScreenRect& stopButton, MacroRows& rows, uint32_t nowMs);

private:
    RecordResult place(RecordPlacement placement, MacroEvent event, MacroRows& rows, uint32_t nowMs);
    // The pause since the previous event, for the row above the new one.
    uint16_t pauseOf(uint32_t nowMs);

    RecorderMemory& memory_;
    DelayMode delayMode_ = DelayMode::RecordTime;
    bool eventRecorded_ = false;
    uint16_t fixedDelay_ = kInitialFixedDelay;
    uint32_t lastEventTime_ = 0;
};

}  // namespace norvane
