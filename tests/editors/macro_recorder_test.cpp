/*
 * Drives MacroRecorder with low-level keyboard and mouse hook records and checks the rows it adds,
 * replaces or ignores. A fixture holds the recorder's memory, the rows it writes into, a
 * millisecond clock the tests advance by hand, and the screen rectangle of the stop button. Tests
 * first call start with a delay mode, then feed presses, releases and button messages with a
 * placement (Append, Before, After or Replace). The fixed delay, the row limit and a separate
 * last-key memory per placement are also covered.
 */
#include "editors/macro_recorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace norvane {
namespace {

// Expected rows show that kScanA is recorded as key usage 0x04 and kScanB as 0x05.
constexpr uint32_t kScanA = 0x1E;
constexpr uint32_t kScanB = 0x30;

// The extended flag sets LLKHF_EXTENDED, which the recorder uses to tell apart keys that share a
// scan code.
KeyboardHookRecord key(uint32_t scanCode, bool extended = false)
{
    KeyboardHookRecord record;
    record.scanCode = scanCode;
    record.flags = extended ? LLKHF_EXTENDED : 0;
    return record;
}

// The extra-button number goes into the high word of mouseData, which is where XBUTTON1 and
// XBUTTON2 are read from.
MouseHookRecord pointAt(int32_t x, int32_t y, uint32_t extraButton = 0)
{
    MouseHookRecord record;
    record.x = x;
    record.y = y;
    record.mouseData = extraButton << 16;
    return record;
}

MacroEvent event(MacroEventType type, int button, bool down, uint16_t delay)
{
    return MacroEvent{type, button, down, delay};
}

MacroEvent keyA(bool down, uint16_t delay)
{
    return event(MacroEventType::Key, 0x04, down, delay);
}

// A recorder with memory of its own, over rows of its own, and a clock the test sets.
class MacroRecorderTest : public testing::Test {
protected:
    // Every helper passes the shared rows and the current value of now, so a test sets the clock
    // before each call.
    RecordResult press(uint32_t scanCode, RecordPlacement placement = RecordPlacement::Append, bool extended = false)
    {
        return recorder.recordKey(placement, WM_KEYDOWN, key(scanCode, extended), rows, now);
    }
    RecordResult release(uint32_t scanCode, RecordPlacement placement = RecordPlacement::Append)
    {
        return recorder.recordKey(placement, WM_KEYUP, key(scanCode), rows, now);
    }
    RecordResult button(uint32_t message, const MouseHookRecord& record, RecordPlacement placement = RecordPlacement::Append)
    {
        return recorder.recordButton(placement, message, record, stopButton, rows, now);
    }

    RecorderMemory memory;
    // memory is declared before recorder, so it is built first and already exists when the
    // recorder is constructed with it.
    MacroRecorder recorder{memory};
    MacroRows rows;
    uint32_t now = 1000;
    // The point (120, 210) lies inside this rectangle and (400, 300) lies outside it.
    ScreenRect stopButton{100, 200, 180, 234};
};

TEST_F(MacroRecorderTest, RecordedTimeGoesToTheRowAboveAndAutoRepeatIsDropped)
{
    // Trace: start at 1000, press at 1300, three repeats at 1330, 1360 and 1390, release at 1420.
    // The 120 ms from press to release is stored on the press row, the last row gets 0, and the
    // 300 ms before the first press is dropped.
    recorder.start(DelayMode::RecordTime, now);
    now += 300;
    EXPECT_EQ(press(kScanA), RecordResult::Added);
    // Holding the key: the desktop repeats the press, which adds nothing.
    for (int repeat = 0; repeat < 3; ++repeat) {
        now += 30;
        EXPECT_EQ(press(kScanA), RecordResult::Ignored);
    }
    now += 30;
    EXPECT_EQ(release(kScanA), RecordResult::Added);

    // The first row of a list has no pause before it; the first event since the recorder was made
    // leaves the pause from the start nowhere.
    EXPECT_EQ(rows.events(), (std::vector<MacroEvent>{keyA(true, 120), keyA(false, 0)}));
    // The row added last becomes the selected one.
    EXPECT_EQ(rows.selected(), 1u);

    // A second recording appended: the time from its start to its first event lands in the row
    // that was last.
    recorder.start(DelayMode::RecordTime, now += 5000);
    now += 250;
    press(kScanB);
    EXPECT_EQ(rows.at(1).delay, 250);
    EXPECT_EQ(rows.at(2), event(MacroEventType::Key, 0x05, true, 0));
}

TEST_F(MacroRecorderTest, TheFirstRecordingIntoAFilledMacroLeavesItsLastRowAlone)
{
    // The macro already holds rows, and 777 is the value that must survive.
    rows.reset({keyA(true, 10), keyA(false, 777)});
    recorder.start(DelayMode::RecordTime, now);
    now += 400;
    press(kScanB);
    // Even 400 ms after start, the first recording since the recorder was made does not write a
    // delay into the existing last row.
    EXPECT_EQ(rows.at(1).delay, 777);
}

TEST_F(MacroRecorderTest, ConstantTimeGivesEveryRowTheFixedDelayReadFromItsEdit)
{
    // Reading "80" changes the fixed delay from its default of 50, so the text is returned.
    EXPECT_EQ(recorder.readFixedDelay("80"), "80");
    recorder.start(DelayMode::ConstantTime, now);
    press(kScanA);
    // The 1234 ms gap is not used: under ConstantTime both rows get 80.
    now += 1234;
    release(kScanA);
    EXPECT_EQ(rows.events(), (std::vector<MacroEvent>{keyA(true, 80), keyA(false, 80)}));
}

TEST_F(MacroRecorderTest, FixedDelayIsCutTo65535AndRewrittenOnlyWhenItChanges)
{
    // In these cases the return gives the text the edit should show. "50" at the default of 50
    // returns nothing. "70000" is cut to "65535". The 20-digit input also returns "65535", though
    // 65535 is already held, because its text differs. "12ms" gives "12", and empty text gives "0"
    // with a fixed delay of 0.
    EXPECT_EQ(recorder.fixedDelay(), 50);
    EXPECT_EQ(recorder.readFixedDelay("50"), std::nullopt);
    EXPECT_EQ(recorder.readFixedDelay("70000"), "65535");
    EXPECT_EQ(recorder.fixedDelay(), 65535);
    EXPECT_EQ(recorder.readFixedDelay("99999999999999999999"), "65535");
    EXPECT_EQ(recorder.readFixedDelay("12ms"), "12");
    EXPECT_EQ(recorder.readFixedDelay(""), "0");
    EXPECT_EQ(recorder.fixedDelay(), 0);
}

TEST_F(MacroRecorderTest, KeysAreFoundByScanCodeAndExtendedFlag)
{
    // IgnoreTime leaves every delay at 0, so only type and button are compared.
    recorder.start(DelayMode::IgnoreTime, now);
    press(0x1D);        // left Ctrl
    press(0x1D, RecordPlacement::Append, true);  // right Ctrl: the same code with E0
    press(0x4B, RecordPlacement::Append, true);  // Left arrow (not keypad 4)
    // A scan code with no key, and 0x11E, whose low byte equals kScanA, both add nothing, so the
    // code is not cut to a byte.
    EXPECT_EQ(press(0x7F), RecordResult::Ignored);  // no key sends it
    EXPECT_EQ(recorder.recordKey(RecordPlacement::Append, WM_KEYDOWN, key(0x11E), rows, now), RecordResult::Ignored);
    EXPECT_EQ(rows.events(), (std::vector<MacroEvent>{event(MacroEventType::ModifierKey, 0x01, true, 0),
                                                      event(MacroEventType::ModifierKey, 0x10, true, 0),
                                                      event(MacroEventType::Key, 0x50, true, 0)}));
}

TEST_F(MacroRecorderTest, MouseButtonsMapToTheirBitsAndTheStopButtonClickIsNotRecorded)
{
    recorder.start(DelayMode::IgnoreTime, now);
    const MouseHookRecord onStop = pointAt(120, 210);
    const MouseHookRecord elsewhere = pointAt(400, 300);
    // A left press and release inside the stop button are not recorded, so the click that ends
    // recording leaves no rows.
    EXPECT_EQ(button(WM_LBUTTONDOWN, onStop), RecordResult::Ignored);
    EXPECT_EQ(button(WM_LBUTTONUP, onStop), RecordResult::Ignored);
    EXPECT_EQ(button(WM_RBUTTONDOWN, onStop), RecordResult::Added);  // only the left button stops
    // A repeated right-button-down is ignored like key auto-repeat, wherever the pointer is.
    EXPECT_EQ(button(WM_RBUTTONDOWN, elsewhere), RecordResult::Ignored);  // the same message again
    EXPECT_EQ(button(WM_RBUTTONUP, elsewhere), RecordResult::Added);
    EXPECT_EQ(button(WM_MBUTTONDOWN, elsewhere), RecordResult::Added);
    EXPECT_EQ(button(WM_XBUTTONDOWN, pointAt(0, 0, XBUTTON1)), RecordResult::Added);
    EXPECT_EQ(button(WM_XBUTTONUP, pointAt(0, 0, XBUTTON2)), RecordResult::Added);
    // mouseData holding 3 is neither XBUTTON1 nor XBUTTON2 and is ignored.
    EXPECT_EQ(button(WM_XBUTTONDOWN, pointAt(0, 0, 3)), RecordResult::Ignored);
    EXPECT_EQ(button(0x0200, elsewhere), RecordResult::Ignored);  // a move is no button
    EXPECT_EQ(button(WM_LBUTTONDOWN, elsewhere), RecordResult::Added);

    // Bits: left 1, right 2, middle 4, XBUTTON1 8, XBUTTON2 16.
    const auto mouse = [](int bit, bool down) { return event(MacroEventType::MouseButton, bit, down, 0); };
    EXPECT_EQ(rows.events(), (std::vector<MacroEvent>{mouse(2, true), mouse(2, false), mouse(4, true), mouse(8, true),
                                                      mouse(16, false), mouse(1, true)}));
}

TEST_F(MacroRecorderTest, PlacementsBeforeAndAfterNeedASelectedRow)
{
    const std::vector<MacroEvent> start{keyA(true, 5), keyA(false, 6)};
    struct Case {
        RecordPlacement placement;
        std::optional<std::size_t> selected;
        std::optional<std::size_t> insertedAt;  // none: nothing recorded
        std::optional<std::size_t> selectedAfter;
    };
    // Before and After with no selection record nothing. Before selected row 1 inserts at 1 and
    // the selection follows the old row to 2. Before row 0 inserts at 0 and selects 1. After row 0
    // inserts at 1 and selects it. Append ignores the selection and adds at the end, index 2.
    const Case cases[] = {
        {RecordPlacement::Before, std::nullopt, std::nullopt, std::nullopt},
        {RecordPlacement::After, std::nullopt, std::nullopt, std::nullopt},
        {RecordPlacement::Before, 1, 1, 2},
        {RecordPlacement::Before, 0, 0, 1},
        {RecordPlacement::After, 0, 1, 1},
        {RecordPlacement::Append, std::nullopt, 2, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.placement));
        // Each case uses a new memory and recorder, so no held key carries over from the previous
        // case.
        RecorderMemory fresh;
        MacroRecorder recorder(fresh);
        rows.reset(start);
        rows.select(test.selected);
        recorder.start(DelayMode::IgnoreTime, now);
        const RecordResult result = recorder.recordKey(test.placement, WM_KEYDOWN, key(kScanB), rows, now);
        if (!test.insertedAt) {
            EXPECT_EQ(result, RecordResult::Ignored);
            EXPECT_EQ(rows.events(), start);
            continue;
        }
        EXPECT_EQ(result, RecordResult::Added);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows.at(*test.insertedAt).button, 0x05);
        EXPECT_EQ(rows.selected(), test.selectedAfter);
    }
}

TEST_F(MacroRecorderTest, AFullMacroTakesNoMoreRows)
{
    // The rows are filled to kMaxRows before recording starts.
    rows.reset(std::vector<MacroEvent>(MacroRecorder::kMaxRows, keyA(true, 0)));
    recorder.start(DelayMode::RecordTime, now);
    EXPECT_EQ(press(kScanB), RecordResult::Ignored);
    EXPECT_EQ(button(WM_RBUTTONDOWN, pointAt(0, 0)), RecordResult::Ignored);
    EXPECT_EQ(rows.size(), MacroRecorder::kMaxRows);
    // A refused event does not count as recorded.
    EXPECT_FALSE(recorder.eventRecorded());
}

TEST_F(MacroRecorderTest, ReplaceChangesOnlyTheKeyOrButtonOfTheSelectedRow)
{
    rows.reset({keyA(true, 40), keyA(false, 60)});
    recorder.start(DelayMode::IgnoreTime, now);
    // Replace needs a selected row. Without one, the press is ignored.
    EXPECT_EQ(press(kScanB, RecordPlacement::Replace), RecordResult::Ignored);  // nothing selected

    rows.select(1);
    EXPECT_EQ(press(kScanB, RecordPlacement::Replace), RecordResult::Replaced);
    // The row keeps its up direction and its 60 ms delay, and only type and button change.
    EXPECT_EQ(rows.at(1), event(MacroEventType::Key, 0x05, false, 60));
    EXPECT_EQ(button(WM_RBUTTONDOWN, pointAt(0, 0), RecordPlacement::Replace), RecordResult::Replaced);
    EXPECT_EQ(rows.at(1), event(MacroEventType::MouseButton, 2, false, 60));
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.selected(), 1u);
    // Replacing rows does not count as recording an event, and neither the row count nor the
    // selection moves.
    EXPECT_FALSE(recorder.eventRecorded());
}

TEST_F(MacroRecorderTest, EachPlacementRemembersItsOwnLastKey)
{
    recorder.start(DelayMode::IgnoreTime, now);
    press(kScanA);
    rows.select(0);
    // A held A seen first by the append recorder is new to the after recorder.
    EXPECT_EQ(press(kScanA, RecordPlacement::After), RecordResult::Added);
    EXPECT_EQ(press(kScanA), RecordResult::Ignored);
    release(kScanA);
    // Once Append sees the release of A, a new press of A is recorded again.
    EXPECT_EQ(press(kScanA), RecordResult::Added);
}

}  // namespace
}  // namespace norvane
