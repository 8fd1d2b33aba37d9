#pragma once

#include <string_view>

namespace norvane {

// The registered message through which another program (norvane-ctl sim ...) plugs the simulated
// keyboard's cable or receiver in and out of a program running with --simulate, presses its profile
// key or has it send an event report. A
// program on the hardware never registers the name, so its window never receives the message and
// a send of it is answered 0.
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
// lParam of a plug or an unplug.
inline constexpr int kSimulatedCable = 0;
inline constexpr int kSimulatedReceiver = 1;
// The answer: done, or values the program does not know.
inline constexpr int kSimulatedPlugDone = 1;
inline constexpr int kSimulatedPlugRefused = 0;

}  // namespace norvane
