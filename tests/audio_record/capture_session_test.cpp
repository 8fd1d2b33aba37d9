/*
 * Table-driven checks of CaptureSession with no window, process or sound involved. Each case
 * builds a new session, feeds it WindowMessage values through handle(), and compares the answers
 * and the final state() with the row. The tests cover three things: the order of the control
 * codes, the counting of introductions, and which copy-data payloads are taken.
 */
#include "audio_record/audio_record_protocol.h"
#include "audio_record/capture_session.h"

#include <gtest/gtest.h>

#include <vector>

namespace norvane::audio_record {
namespace {

// The session is built with this message id; a message under any other id is answered 0 and
// changes nothing, as the last row of the copy-data test shows.
constexpr uint32_t kAudioRecord = 0xC123;

// A control message: the session's id, the code in wParam, an optional value in lParam and no copy
// data.
WindowMessage code(uint64_t wParam, int64_t lParam = 0)
{
    return WindowMessage{kAudioRecord, wParam, lParam, {}};
}

// A WM_COPYDATA message whose payload is `bytes` zeroed bytes, tagged with the kind in dwData.
WindowMessage copyData(uint64_t dwData, size_t bytes)
{
    return WindowMessage{WM_COPYDATA, 0, 0, {dwData, std::vector<uint8_t>(bytes)}};
}

// Each row: the codes the main window sends, the answers it gets and where the program ends up.
TEST(CaptureSessionTest, OpeningAndClosingSequencesInAndOutOfOrder)
{
    struct Case {
        const char* what;
        std::vector<uint64_t> codes;
        std::vector<int64_t> answers;
        CaptureState state;
    };
    // By the row names, 0 introduces, 3 prepares, 1 starts the frames, 2 stops them, 4 releases
    // and 5 ends; 6 to 8 are slider codes. A refused code is answered 0 and leaves the state as it
    // was. Stop and release are answered 1 even in Waiting. After an end, every code, including 5
    // again, is answered 0.
    const Case cases[] = {
        {"opening", {0, 3, 1}, {1, 1, 1}, CaptureState::Capturing},
        {"opening and closing", {0, 3, 1, 2, 4, 5}, {1, 1, 1, 1, 1, 1}, CaptureState::Ending},
        {"closing stops the frames first", {0, 3, 1, 2}, {1, 1, 1, 1}, CaptureState::Prepared},
        {"frames resume", {0, 3, 1, 2, 1}, {1, 1, 1, 1, 1}, CaptureState::Capturing},
        {"release from capturing", {0, 3, 1, 4}, {1, 1, 1, 1}, CaptureState::Introduced},
        {"start before anyone introduced itself", {1, 3}, {0, 0}, CaptureState::Waiting},
        {"start before prepare", {0, 1}, {1, 0}, CaptureState::Introduced},
        {"closing with nothing open", {2, 4}, {1, 1}, CaptureState::Waiting},
        {"sliders change nothing", {0, 3, 1, 6, 7, 8}, {1, 1, 1, 1, 1, 1}, CaptureState::Capturing},
        {"unknown codes", {0, 9, 10000}, {1, 0, 0}, CaptureState::Introduced},
        {"end without closing", {0, 3, 1, 5}, {1, 1, 1, 1}, CaptureState::Ending},
        {"nothing after the end", {5, 0, 3, 1, 2, 5, 6}, {1, 0, 0, 0, 0, 0, 0}, CaptureState::Ending},
        {"a new introduction starts over", {0, 3, 1, 0}, {1, 1, 1, 1}, CaptureState::Introduced},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new session per row, so no state carries over from the previous row.
        CaptureSession session(kAudioRecord);
        std::vector<int64_t> answers;
        for (uint64_t wParam : test.codes) answers.push_back(session.handle(code(wParam)));
        EXPECT_EQ(answers, test.answers);
        EXPECT_EQ(session.state(), test.state);
    }
}

TEST(CaptureSessionTest, EveryIntroductionIsCounted)
{
    CaptureSession session(kAudioRecord);
    EXPECT_EQ(session.introductions(), 0u);
    // A second introduction after a prepare still counts, with whatever lParam it carries.
    session.handle(code(kIntroduce, 0x1234));
    session.handle(code(kPrepare));
    session.handle(code(kIntroduce, 0x5678));
    EXPECT_EQ(session.introductions(), 2u);
}

// The style colour is taken (and needs nothing of the analysis); other payloads and messages are
// not this program's.
TEST(CaptureSessionTest, OnlyTheStyleColourIsTakenAmongOtherMessages)
{
    struct Case {
        WindowMessage message;
        int64_t answer;
    };
    // The style colour payload must be exactly kStyleColourBytes long; one byte more or less is
    // refused. A frame payload is not taken here. The state stays Waiting in every row, so taking
    // the colour does not depend on any opening sequence.
    const Case cases[] = {
        {copyData(kStyleColourData, kStyleColourBytes), 1},
        {copyData(kStyleColourData, kStyleColourBytes - 1), 0},
        {copyData(kStyleColourData, kStyleColourBytes + 1), 0},
        {copyData(kAudioFrameData, kFrameBytes), 0},
        {WindowMessage{kAudioRecord + 1, kIntroduce, 0, {}}, 0},
    };
    for (const Case& test : cases) {
        CaptureSession session(kAudioRecord);
        EXPECT_EQ(session.handle(test.message), test.answer);
        EXPECT_EQ(session.state(), CaptureState::Waiting);
    }
}

}  // namespace
}  // namespace norvane::audio_record
