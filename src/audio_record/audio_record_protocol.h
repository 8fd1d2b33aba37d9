#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace norvane::audio_record {

// What passes between the main window and the capture program "AudioRecord", which captures what
// the desktop plays and sends the main window one audio frame after another.

// The capture program's own names: its window (class name and title) and the mutex it holds for
// its whole life, which the main window's watchdog looks for.
inline constexpr std::string_view kCaptureClassName = "Norvane RT-C350AudioRecord";
inline constexpr std::string_view kCaptureTitle = "Norvane RT-C350AUDIORECORD";
inline constexpr std::string_view kCaptureMutexName = "Norvane RT-C350AudioRecord";

// The main window's window, to which the frames go.
inline constexpr std::string_view kMainWindowClassName = "MainWnd";
inline constexpr std::string_view kMainWindowTitle = "Norvane RT-C350";

// MSG_AUDIO_RECORD, sent by the main window. Its last group ends in "EBE19".
inline constexpr std::string_view kAudioRecordMessageName = "{4695579F-999A-41d4-9FAF-EFFCE93EBE19}";

// wParam of MSG_AUDIO_RECORD. The main window opens with 0 (lParam its own window handle, a
// number without meaning here), 3, 1 and closes with 2, 4, 5.
// The program records sound only while frames flow.
enum AudioRecordCode : uint64_t {
    kIntroduce = 0,       // the main window introduces itself
    kStartSending = 1,    // frames start to flow (after 3)
    kStopSending = 2,     // frames stop
    kPrepare = 3,         // ready to start (after 0)
    kRelease = 4,         // no longer ready: starting again needs 3
    kEnd = 5,             // the program ends
    kRedSlider = 6,       // lParam: the main window's red slider
    kGreenSlider = 7,     // lParam: the main window's green slider
    kBlueSlider = 8,      // lParam: the main window's blue slider
};

// WM_COPYDATA dwData values.
inline constexpr uint64_t kAudioFrameData = 1;     // to the main window: one audio frame
inline constexpr uint64_t kStyleColourData = 10;   // from the main window: the music style's colour
inline constexpr size_t kStyleColourBytes = 40;    // red, green, blue as three int32 LE, then 28 zero bytes

// The audio frame (dwData 1): 500 signed 32-bit little-endian values, 2000 bytes.
//
//   values 5b .. 5b+3  (b = 0..24)  the levels of the four sub-bands of band b
//   value  5b+4                     the level of band b as a whole
//   values 125 .. 499               0 (reserved)
//
// The 25 bands divide 40 Hz .. 16 kHz into equal steps of pitch (a ratio of 400^(1/25), about a
// third of an octave, each): band b spans 40 Hz * 400^(b/25) .. 40 Hz * 400^((b+1)/25), and its
// four sub-bands split it the same way into quarters. A level is the band's power in decibels
// against a full-scale sine, mapped linearly from kLevelFloorDb .. 0 dB onto 0 .. kLevelFullScale
// and clamped to that range: silence is 0, a full-scale sine gives kLevelFullScale in its band,
// and each decibel is kLevelFullScale / -kLevelFloorDb (about 28) steps. At the low end, where a
// sub-band is narrower than the analysis resolution (about 12 Hz), it takes the level of the
// nearest frequency line, so neighbouring sub-bands may carry the same value.
//
// The main window reads each band as the mean of the changes of its first four values from one
// frame to the next, in 0 .. kLevelFullScale: the sound's rise and fall in that band.
inline constexpr size_t kFrameValueCount = 500;
inline constexpr size_t kFrameBytes = kFrameValueCount * 4;
inline constexpr size_t kBandCount = 25;
inline constexpr size_t kSubBandsPerBand = 4;
inline constexpr size_t kValuesPerBand = kSubBandsPerBand + 1;
inline constexpr double kLowestFrequencyHz = 40.0;
inline constexpr double kHighestFrequencyHz = 16000.0;
inline constexpr int32_t kLevelFullScale = 2000;
inline constexpr double kLevelFloorDb = -72.0;

}  // namespace norvane::audio_record
