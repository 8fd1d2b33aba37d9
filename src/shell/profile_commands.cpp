/*
 * Binds the main window's profile controls to actions on the active device. addRoutes adds click,
 * combo and page-tab rows to the router, and each row runs one member command. Every command first
 * resolves target(): the active device, its page and the page's profile control. A command returns
 * when a part it needs is missing. Commands that change the device go through writeProfileToDevice
 * or switchDeviceProfile and then showOutcome, which shows the macro notices and answers whether
 * the keys were written. markChangedKeys then rebuilds a keyboard's key page.
 */
#include "shell/profile_commands.h"

#include "models/movantis_keyboard_device.h"
#include "models/profile_write.h"
#include "profiles/json_file.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/main_wnd.h"
#include "ui/button.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace norvane {
namespace {

constexpr const char* kPaletteFileName = "color_option_info.config";

// The page tabs by page type 1..8.
constexpr std::array<const char*, 8> kPageTabs = {
    "deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab",
    "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab",
};

using Handler = std::function<void(const ui::Notification&, int)>;

// A handler that ignores the notification's details.
template <class Command>
Handler run(Command command)
{
    // The command is captured by value; the notification and index are ignored.
    return [command](const ui::Notification&, int) { command(); };
}

bool isImportableProfile(const Json::Value& document)
{
    // Needs a JSON object with both the name and the UUID members; their values are not checked.
    return document.isObject() && document.isMember("profilename") && document.isMember("profileUUID");
}

}  // namespace

void ProfileCommands::addRoutes(NotificationRouter& router)
{
    RouteTable& clicks = router.clicks;
    clicks.addName(QStringLiteral("device_add_btn"), run([this] { addProfile(); }));
    clicks.addName(QStringLiteral("device_sub_btn"), run([this] { deleteProfile(); }));
    clicks.addName(QStringLiteral("device_copy_btn"), run([this] { copyProfile(); }));
    clicks.addName(QStringLiteral("device_import_btn"), run([this] { importProfile(); }));
    clicks.addName(QStringLiteral("device_export_btn"), run([this] { exportProfile(); }));
    clicks.addName(QStringLiteral("device_profile_edit_save_btn"), run([this] { renameProfile(); }));
    clicks.addName(QStringLiteral("default_btn"), run([this] { restoreDefaults(); }));
    clicks.addName(QStringLiteral("device_reset_btn"), run([this] { resetProfile(); }));
    clicks.addName(QStringLiteral("key_butt_prosave"), run([this] { saveProfile(); }));
    // Only this name is compared with regard to case; the other rows ignore case.
    clicks.addName(QStringLiteral("profile_fun_spread_btn"), run([this] { toggleFunctions(); }), true);

    router.combos.addName(QStringLiteral("device_profile_combo"), run([this] {
        window_.applicationLinks().rememberHandChoice();
        // The profile does not switch here: kProfileSwitchTimer is started, and the switch waits
        // for that timer.
        window_.setTimer(kProfileSwitchTimer, kProfileSwitchDelayMs);
    }));

    for (size_t index = 0; index < kPageTabs.size(); ++index) {
        // Page types start at 1: index 0 is "deng_Op_tab", type 1, and "key_Op_tab" at index 1 is
        // type 2.
        const int pageType = static_cast<int>(index) + 1;
        router.options.addName(QLatin1String(kPageTabs[index]), [this, pageType](const ui::Notification& notification, int) {
            const auto* tab = dynamic_cast<const ui::Option*>(notification.sender);
            // Only a tab that is now selected shows its page; a notification from a tab left
            // unselected does nothing.
            if (tab != nullptr && tab->isSelected()) showPage(pageType);
        });
    }
}

ProfileCommands::Target ProfileCommands::target() const
{
    Target target;
    target.device = window_.activeDevice();
    // Without an active device, page and profiles stay null. A device without a page leaves
    // profiles null.
    if (target.device == nullptr) return target;
    target.page = window_.deviceList().pageOf(target.device);
    if (target.page != nullptr) target.profiles = target.page->profileControl();
    return target;
}

void ProfileCommands::addProfile()
{
    const Target active = target();
    // The confirmation is asked only when there is a profile control to add to.
    if (active.profiles != nullptr && prompts_.confirm(QStringLiteral("message_text_27"))) active.profiles->addProfile();
}

void ProfileCommands::deleteProfile()
{
    const Target active = target();
    if (active.profiles == nullptr || !prompts_.confirm(QStringLiteral("message_text_29"))) return;
    // The device must leave the removed profile: its next save would write the file again.
    if (active.profiles->deleteProfile()) loadSelectedProfile(active);
}

void ProfileCommands::copyProfile()
{
    const Target active = target();
    if (active.profiles != nullptr && prompts_.confirm(QStringLiteral("message_text_26"))) active.profiles->copyProfile();
}

void ProfileCommands::importProfile()
{
    const Target active = target();
    // With no profile selected (index -1), neither the dialog nor the import happens.
    if (active.profiles == nullptr || active.profiles->currentIndex() == -1) return;
    const std::string path = prompts_.openFileDialog(kProfileFileFilter);
    // Only a profile file is taken; anything else is left without a word.
    if (path.empty() || !isImportableProfile(readjsonFile(path))) return;
    active.profiles->importProfile(path);
}

void ProfileCommands::exportProfile()
{
    const Target active = target();
    if (active.profiles == nullptr || active.profiles->currentIndex() == -1) return;
    const std::string path = prompts_.saveFileDialog(kProfileFileFilter);
    // An empty path, meaning no file was chosen, writes nothing.
    if (!path.empty()) active.profiles->exportProfile(path);
}

void ProfileCommands::renameProfile()
{
    const Target active = target();
    if (active.profiles == nullptr) return;
    const QString name = active.profiles->nameEditText();
    // An empty edit text returns before renaming, so no notice is shown.
    if (name.isEmpty()) return;
    switch (active.profiles->renameProfile(name)) {
    case ProfileRenameResult::NameTaken:
        prompts_.notice(QStringLiteral("message_text_5"), false);
        break;
    case ProfileRenameResult::BlankName:
        prompts_.notice(QStringLiteral("message_text_25"), false);
        break;
    case ProfileRenameResult::Renamed:
        break;
    }
}

void ProfileCommands::restoreDefaults()
{
    CMovantisUSBDevice* device = window_.activeDevice();
    if (device == nullptr || !prompts_.confirm(QStringLiteral("message_text_22"))) return;
    // The defaults are restored on the device object first, then the keys and the settings are
    // written from them.
    device->RestoreDefaults();
    device->WriteCurrentKeys(0);
    device->WriteSettings(0, 0);
}

void ProfileCommands::resetProfile()
{
    const Target active = target();
    if (active.profiles == nullptr || !prompts_.confirm(QStringLiteral("message_text_22"))) return;
    // The palette of collected colours goes with the reset, and only when the user accepts it.
    std::error_code ignored;
    // The error_code overload keeps a missing palette file from throwing.
    std::filesystem::remove(window_.folders().userData + kPaletteFileName, ignored);

    active.profiles->resetProfile();
    // profiles is set only when target() found a device and a page, so both are present here.
    CMovantisUSBDevice& device = *active.device;
    device.LoadProfile();
    device.RefreshPage();
    device.WriteSettings(0, 0);
    window_.audio().restoreDefaults();
    // Only a keyboard's page hides the key editor panel.
    if (dynamic_cast<CMovantisKeyboardDevice*>(&device) != nullptr) active.page->hideKeyEditorPanel();
    // The key page is rebuilt only when the keys were written.
    if (writeProfileToDevice(device)) markChangedKeys(active);
}

void ProfileCommands::saveProfile()
{
    const Target active = target();
    // Nothing is saved when the keys could not be written.
    if (active.device == nullptr || !writeProfileToDevice(*active.device)) return;
    active.device->SaveProfile();
    markChangedKeys(active);
    window_.setEditState(false, true);
}

void ProfileCommands::toggleFunctions()
{
    const Target active = target();
    if (active.profiles != nullptr) active.profiles->showMenu(!active.profiles->menuVisible());
}

void ProfileCommands::showPage(int pageType)
{
    const Target active = target();
    if (active.device == nullptr) return;
    active.device->ShowFunctionPage(pageType);
    if (active.profiles != nullptr) active.profiles->selectTab(pageType);
}

void ProfileCommands::switchProfile()
{
    const Target active = target();
    if (active.profiles == nullptr) return;
    // Selects the combo's current entry again, then loads that profile onto the device.
    active.profiles->selectProfile(active.profiles->currentIndex(), false);
    loadSelectedProfile(active);
}

void ProfileCommands::loadSelectedProfile(const Target& target)
{
    // The macro notices are shown; whether the keys were written is not used here.
    showOutcome(switchDeviceProfile(*target.device, target.profiles->currentProfileId()));
}

bool ProfileCommands::writeProfileToDevice(CMovantisUSBDevice& device)
{
    // The qualified name calls the free function of the same name, not this member again.
    return showOutcome(norvane::writeProfileToDevice(device));
}

bool ProfileCommands::showOutcome(const ProfileWriteOutcome& outcome)
{
    switch (outcome.macros) {
    case ProfileWriteOutcome::Macros::DoNotFit:
        prompts_.noticeWithNumber(QStringLiteral("message_text_16"), outcome.eventsToRemove);
        break;
    case ProfileWriteOutcome::Macros::Failed:
        prompts_.notice(QStringLiteral("message_text_7"));
        break;
    case ProfileWriteOutcome::Macros::Written:
        break;
    }
    // Callers go on only when keysWritten is true; the macro notices are shown either way.
    return outcome.keysWritten();
}

void ProfileCommands::markChangedKeys(const Target& target)
{
    const auto* keyboard = dynamic_cast<const CMovantisKeyboardDevice*>(target.device);
    if (keyboard != nullptr && target.page != nullptr) {
        // Rebuilt from both layers' key lists.
        target.page->rebuildKeyPage(keyboard->KeyList(), keyboard->SecondLayerKeyList());
    }
}

}  // namespace norvane
