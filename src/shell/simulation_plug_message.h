#pragma once

#include <cstdint>
#include <string_view>

namespace norvane {

// The registered message through which another program (norvane-ctl sim ...) plugs the simulated
// keyboard's cable or receiver in and out of a program running with --simulate, presses its profile
// key or its light keys, or has it send an event report. A program on the hardware never registers
// the name, so its window never receives the message and a send of it is answered 0.
inline constexpr std::string_view kSimulatedPlugMessageName = "NorvaneSimulatedPlug";
// The endpoint of the main window, which takes the message: its class name and title.
inline constexpr std::string_view kMainWindowClassName = "MainWnd";
inline constexpr std::string_view kMainWindowTitle = "Norvane RT-C350";

// wParam of the message.
inline constexpr int kSimulatedUnplug = 0;
inline constexpr int kSimulatedPlug = 1;
// The keyboard's profile key: lParam is the onboard profile (0..3) that becomes active.
inline constexpr int kSimulatedOnboardProfile = 2;
// An event report of the keyboard: lParam is its 16-bit code (0x0401, 0x0402, 0x10xx, ...).
inline constexpr int kSimulatedEvent = 3;
// The keyboard's own light keys: its active onboard profile takes a light mode code, brightness
// and speed (lParam, below), and the keyboard reports the change (0x0401) as after a key press.
inline constexpr int kSimulatedLightKeys = 4;
// What the keyboard shows of the light frames streamed to it: lParam an LED index; the answer is
// kSimulatedFrameColour plus the LED's colour in the last frame (red << 16 | green << 8 | blue),
// or refused for an index past the frame.
inline constexpr int kSimulatedStreamedColour = 5;
inline constexpr int kSimulatedFrameColour = 1 << 24;
// lParam of a plug or an unplug.
inline constexpr int kSimulatedCable = 0;
inline constexpr int kSimulatedReceiver = 1;

// lParam of the light keys: mode code in bits 0-7, brightness 0..4 in bits 8-15, speed 0..4 in
// bits 16-23.
constexpr int64_t simulatedLightSetting(uint8_t modeCode, uint8_t brightness, uint8_t speed)
{
    return modeCode | brightness << 8 | speed << 16;
}
// The answer: done, or values the program does not know.
inline constexpr int kSimulatedPlugDone = 1;
inline constexpr int kSimulatedPlugRefused = 0;

}  // namespace norvane
