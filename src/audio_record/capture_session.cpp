/*
 * Applies the main window's messages to the session's state. handle sorts a message by its id, and
 * handleCode moves state_ one step for each code. It also counts introductions, so the owner can
 * tell a new main window from an unchanged snapshot.
 */
#include "audio_record/capture_session.h"

#include "audio_record/audio_record_protocol.h"

namespace norvane::audio_record {

int64_t CaptureSession::handle(const WindowMessage& message)
{
    if (message.message == audioRecordMessage_) return handleCode(message.wParam);
    if (message.message == WM_COPYDATA) {
        // Both the dwData tag and the exact byte count must match; a colour of any other size is
        // answered 0, like any unknown copy.
        const bool styleColour = message.copyData.dwData == kStyleColourData && message.copyData.bytes.size() == kStyleColourBytes;
        return styleColour && state_ != CaptureState::Ending ? 1 : 0;
    }
    return 0;
}

int64_t CaptureSession::handleCode(uint64_t code)
{
    // Once Ending, every code is answered 0, even a repeated 5.
    if (state_ == CaptureState::Ending) return 0;
    switch (code) {
    case kIntroduce:
        state_ = CaptureState::Introduced;
        ++introductions_;
        return 1;
    case kPrepare:
        if (state_ == CaptureState::Waiting) return 0;
        if (state_ == CaptureState::Introduced) state_ = CaptureState::Prepared;
        return 1;
    case kStartSending:
        if (state_ != CaptureState::Prepared && state_ != CaptureState::Capturing) return 0;
        state_ = CaptureState::Capturing;
        return 1;
    case kStopSending:
        if (state_ == CaptureState::Capturing) state_ = CaptureState::Prepared;
        return 1;
    case kRelease:
        if (state_ == CaptureState::Prepared || state_ == CaptureState::Capturing) state_ = CaptureState::Introduced;
        return 1;
    case kEnd:
        state_ = CaptureState::Ending;
        return 1;
    case kRedSlider:
    case kGreenSlider:
    case kBlueSlider:
        return 1;
    default:
        return 0;
    }
}

}  // namespace norvane::audio_record
