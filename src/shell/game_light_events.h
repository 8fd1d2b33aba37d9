#pragma once

#include "profiles/profile_records.h"

#include <array>
#include <cstdint>
#include <optional>

namespace norvane {

class CMainWnd;
class CMovantisUSBDevice;

// Light modes lent to games: another program posts "Game_Start", "Game_End", "Game_Kill" or
// "Game_Death" with a light mode in the low byte of lParam (wParam 0, 1 or 2); the active device
// shows that mode for five seconds (timer 1066) and then gets back the light settings it kept.
// The lent mode reaches the device but not its profile.
class GameLightEvents {
public:
    static constexpr int kRestoreTimer = 1066;
    static constexpr int kLendMs = 5000;

    explicit GameLightEvents(CMainWnd& window);

    // One of the game messages: true when the message is one (handled, whatever it asked).
    bool handleMessage(int message, intptr_t wParam, intptr_t lParam);
    // Timer 1066: the device gets its own settings back. True when the timer is this one.
    bool onTimer(int id);
    // The user changes the device's lighting while a game's mode shows: the lending ends and the
    // settings the device kept are given for the change. None when nothing is lent to it.
    std::optional<LightInfo> endFor(const CMovantisUSBDevice* device);

private:
    // Writes the record to the device and shows it on its lighting page.
    void show(CMovantisUSBDevice& device, const LightInfo& light);

    CMainWnd& window_;
    std::array<uint32_t, 4> messages_{};
    // The device showing a lent mode, and the settings it had before.
    CMovantisUSBDevice* borrower_ = nullptr;
    LightInfo kept_;
};

}  // namespace norvane
