#pragma once

#include "platform/window_message.h"

#include <cstdint>

namespace norvane::audio_record {

// Where the capture program stands with the main window.
enum class CaptureState {
    Waiting,     // no main window has introduced itself yet
    Introduced,  // a main window has introduced itself (code 0)
    Prepared,    // ready to capture (code 3)
    Capturing,   // frames flow to the main window (code 1)
    Ending,      // the program ends (code 5)
};

// The rules of the main window's messages, apart from sockets and sound. The opening sequence is
// 0, 3, 1 and the closing sequence 2, 4, 5; each code moves one step along it:
//
//   code  from                    to           answer
//   0     any but Ending          Introduced   1   (a second 0 starts over)
//   3     Introduced              Prepared     1   (Prepared, Capturing: unchanged, 1)
//   1     Prepared, Capturing     Capturing    1
//   2     Capturing               Prepared     1   (elsewhere but Ending: unchanged, 1)
//   4     Prepared, Capturing     Introduced   1   (elsewhere but Ending: unchanged, 1)
//   5     any but Ending          Ending       1
//   6..8  any but Ending          unchanged    1   (the main window's sliders)
//
// Every other code, or one out of its order (3 before 0, 1 before 3, anything after 5), changes
// nothing and is answered 0. Stopping is always allowed, starting only in order.
// WM_COPYDATA with the style colour (dwData 10, 40 bytes) is answered 1 and changes nothing: the
// analysis does not depend on colours. Any other message is answered 0.
class CaptureSession {
public:
    // audioRecordMessage: the id of MSG_AUDIO_RECORD in this process.
    explicit CaptureSession(uint32_t audioRecordMessage) : audioRecordMessage_(audioRecordMessage) {}

    // Applies one message; its answer for the sender.
    int64_t handle(const WindowMessage& message);

    CaptureState state() const { return state_; }

    // How many times a main window has introduced itself; a new count means the main window is to
    // be looked up (again).
    uint64_t introductions() const { return introductions_; }

private:
    int64_t handleCode(uint64_t code);

    uint32_t audioRecordMessage_;
    CaptureState state_ = CaptureState::Waiting;
    uint64_t introductions_ = 0;
};

}  // namespace norvane::audio_record
