/*
 * Routes the keyboard settings page's controls to the selected keyboard: the polling-rate and
 * repeat-delay options by index suffix, the flag options by name, the repeat-rate slider, the
 * repeat test reset and the desktop settings buttons. Each setting change goes through change(),
 * which rewrites one field of the keyboard's settings record and saves the profile. It writes to
 * the keyboard only for the settings that reachesKeyboard accepts. The indexed option handlers act
 * only while their option is selected, so a notification from an unselected option changes
 * nothing.
 */
#include "shell/settings_commands.h"

#include "models/movantis_keyboard_device.h"
#include "shell/desktop_settings.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/main_wnd.h"
#include "ui/button.h"
#include "ui/progress.h"

#include <algorithm>

namespace norvane {
namespace {

// Binds an option control's name to the system setting that its state sets: 1 when the option is
// selected, 0 when it is not.
struct FlagControl {
    const char* name;
    SystemSetting setting;
};

constexpr FlagControl kFlagControls[] = {
    {"winlockflag_option", SystemSetting::WinFlag},
    {"wflag_option", SystemSetting::WFlag},
    {"6flag_option", SystemSetting::Key6Flag},
};

// Gives false both for a sender that is not an option and for an option that is not selected.
bool isSelectedOption(const ui::Notification& notification)
{
    const auto* option = dynamic_cast<const ui::Option*>(notification.sender);
    return option != nullptr && option->isSelected();
}

// Bounds the index from the control name's suffix before it is cast to uint16_t, so an index of -1
// or of kSystemOptionCount is dropped.
bool isSystemOption(int index)
{
    return index >= 0 && index < kSystemOptionCount;
}

}  // namespace

void SettingsCommands::addRoutes(NotificationRouter& router)
{
    router.options.addPrefix(QStringLiteral("polling_rate_option_"), [this](const ui::Notification& notification, int index) {
        if (!isSelectedOption(notification) || !isSystemOption(index)) return;
        // The page shows the choice first, and the setting is stored even when the device has no
        // page.
        if (CDevicePageUI* page = window_.deviceList().pageOf(window_.activeDevice())) {
            page->settingsPage().showPollingRate(index);
        }
        change(SystemSetting::PollingRate, static_cast<uint16_t>(index));
    });
    router.options.addPrefix(QStringLiteral("repeat_delay_check_"), [this](const ui::Notification& notification, int index) {
        if (!isSelectedOption(notification) || !isSystemOption(index)) return;
        if (CDevicePageUI* page = window_.deviceList().pageOf(window_.activeDevice())) {
            page->settingsPage().showRepeatDelay(index);
        }
        change(SystemSetting::RepeatDelay, static_cast<uint16_t>(index));
    });
    // The flag options act on both states, so unchecking writes 0, unlike the indexed options,
    // which ignore unselected notifications.
    for (const FlagControl& flag : kFlagControls) {
        router.options.addName(QLatin1String(flag.name), [this, setting = flag.setting](const ui::Notification& notification, int) {
            change(setting, isSelectedOption(notification) ? 1 : 0);
        });
    }
    router.fields.addName(QStringLiteral("repeat_rate_slider"), [this](const ui::Notification& notification, int) {
        const auto* slider = dynamic_cast<const ui::Slider*>(notification.sender);
        // Any other slider notification is ignored, and a negative value is clamped to 0 so the
        // uint16_t cast cannot wrap.
        if (notification.type != u"valuechanged" || slider == nullptr) return;
        change(SystemSetting::RepeatRate, static_cast<uint16_t>(std::max(0, slider->value())));
    });
    router.clicks.addName(QStringLiteral("reset_repeat_btn"), [this](const ui::Notification&, int) {
        if (CDevicePageUI* page = window_.deviceList().pageOf(window_.activeDevice())) page->settingsPage().clearRepeatTest();
    });
    // The suffix is passed on as a page number, and openDesktopSettings accepts only the keyboard
    // and mouse pages.
    router.clicks.addPrefix(QStringLiteral("windowdeviceset_"),
                            [this](const ui::Notification&, int page) { openDesktopSettings(page); });
}

void SettingsCommands::change(SystemSetting setting, uint16_t value)
{
    // No device, or a device that is not a keyboard, leaves everything unchanged.
    auto* keyboard = dynamic_cast<CMovantisKeyboardDevice*>(window_.activeDevice());
    if (keyboard == nullptr) return;
    keyboard->SetSystemSettings(withSystemSetting(keyboard->SystemSettings(), setting, value));
    // The profile is saved for every setting, but only the settings that reachesKeyboard accepts
    // are also written to the device.
    keyboard->SaveProfile();
    if (reachesKeyboard(setting)) keyboard->WriteSettings(0, 0);
}

void SettingsCommands::openDesktopSettings(int page)
{
    if (page != static_cast<int>(DesktopSettingsPage::Keyboard) && page != static_cast<int>(DesktopSettingsPage::Mouse)) {
        return;
    }
    // The qualified name reaches the free function of the same name, not this member, and a
    // failure is shown to the user as a notice.
    if (!norvane::openDesktopSettings(static_cast<DesktopSettingsPage>(page))) {
        prompts_.notice(QStringLiteral("windowdeviceset_missing_text"));
    }
}

}  // namespace norvane
