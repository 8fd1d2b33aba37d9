/*
 * Lends light modes to games: a registered game message makes the active device show a chosen mode
 * while its own settings wait in kept_, for one borrower at a time. The restore timer writes those
 * settings back and saves the profile; endFor instead stops the timer and hands them to the
 * caller.
 */
#include "shell/game_light_events.h"

#include "editors/light_pages/light_control_ui.h"
#include "models/movantis_usb_device.h"
#include "platform/registered_messages.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/main_wnd.h"

#include <algorithm>

namespace norvane {
namespace {

constexpr std::array<const char*, 4> kGameMessages{"Game_Start", "Game_End", "Game_Kill", "Game_Death"};
// Highest wParam acted on; a larger or negative one is still reported handled but changes nothing.
constexpr intptr_t kLastGameEvent = 2;

}  // namespace

GameLightEvents::GameLightEvents(CMainWnd& window) : window_(window)
{
    for (size_t index = 0; index < kGameMessages.size(); ++index) messages_[index] = registerWindowMessage(kGameMessages[index]);
}

bool GameLightEvents::handleMessage(int message, intptr_t wParam, intptr_t lParam)
{
    // A message of 0 or less never matches, so no entry that holds 0 can catch it.
    if (message <= 0 || std::find(messages_.begin(), messages_.end(), static_cast<uint32_t>(message)) == messages_.end()) {
        return false;
    }
    CMovantisUSBDevice* device = window_.activeDevice();
    if (wParam < 0 || wParam > kLastGameEvent || device == nullptr) return true;

    device->commandChannel().setLightingPaused(false);
    // A second event while one is lent keeps the settings of before the first.
    if (borrower_ != device) {
        // A new device takes over: the previous borrower first gets its kept settings back.
        if (borrower_ != nullptr) show(*borrower_, kept_);
        borrower_ = device;
        kept_ = device->LightSettings();
    }
    LightInfo lent = kept_;
    // Only the light mode changes; for example lParam 0x1203 gives selectItem 3.
    lent.selectItem = static_cast<uint8_t>(lParam & 0xFF);
    show(*device, lent);
    // Set again on each event.
    window_.setTimer(kRestoreTimer, kLendMs);
    return true;
}

bool GameLightEvents::onTimer(int id)
{
    if (id != kRestoreTimer) return false;
    window_.killTimer(kRestoreTimer);
    if (borrower_ == nullptr) return true;
    CMovantisUSBDevice& device = *borrower_;
    borrower_ = nullptr;
    device.commandChannel().setLightingPaused(false);
    show(device, kept_);
    device.SaveProfile();
    return true;
}

std::optional<LightInfo> GameLightEvents::endFor(const CMovantisUSBDevice* device)
{
    if (device == nullptr || device != borrower_) return std::nullopt;
    borrower_ = nullptr;
    // Stopping the timer keeps a later restore from overwriting the caller's change.
    window_.killTimer(kRestoreTimer);
    return kept_;
}

void GameLightEvents::show(CMovantisUSBDevice& device, const LightInfo& light)
{
    device.SetLightSettings(light);
    device.ApplyLightSettings();
    device.WriteSettings(0, 0);
    if (CDevicePageUI* page = window_.deviceList().pageOf(&device)) {
        if (CLightControlUI* editor = page->lightEditor()) editor->showLightInfo(light);
    }
}

}  // namespace norvane
