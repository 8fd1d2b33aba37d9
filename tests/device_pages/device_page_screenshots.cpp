// Saves pictures of the main window's skin showing the keyboard page at 96 and 144 dpi into the
// folder given as the only argument: as the page is attached (every key lit white) and with a
// colour wave, the marks of changed and chosen keys and a rubber-band selection; the key page with
// the key editor open on a key assigned to Shift + A; with the profile functions open over the first
// profile alone and over a few profiles (also scrolled down to the editor), with buttons hovered and
// pressed and the keyboard focus in the profile name; and the keyboard settings page. It reads the skins of the source tree and the fonts
// staged beside the program. scripts/screenshots.sh runs it.
#include "page_screenshot_support.h"

#include "controls/device_key_button_ui.h"
#include "controls/device_option_ui.h"
#include "controls/mp_device_power_ui.h"
#include "models/colour_frame.h"
#include "models/movantis_keyboard_device.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/device_pages/device_model_pages.h"
#include "shell/device_pages/device_page_ui.h"
#include "ui/edit.h"
#include "ui/window.h"

#include <QColor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace norvane {
namespace {

// A wave of colour from left to right, and one key of each mark.
void showDemo(CMovantisKeyboardDevice& device, CDevicePageUI& page)
{
    for (size_t key = 0; key < 132; ++key) {
        const CDeviceKeyButtonUI* button = page.keyButton(key);
        if (button == nullptr) continue;
        const QColor colour = QColor::fromHsvF(std::min(0.99, button->floatPosition().center().x() / 900.0), 0.85, 1.0);
        device.SetKeyColour(key, packFrameColour({static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                                                  static_cast<uint8_t>(colour.blue()), 230}));
    }
    device.RenderFrame();
    std::vector<KeyEntry> keys(126);
    keys[44].assignment.code2 = 0x04;  // W changed
    device.SetKeyList(keys);
    device.SelectKey(64);  // A chosen
    page.keyButton(65)->setSetImageHidden(0);  // S changed in the second layer
    for (size_t key : {85, 86, 87}) page.keyButton(key)->setSelectionMark(1);  // Z X C caught by a band
}

// The key page with key A opened in the key editor, A being Shift + A.
void showKeyEditor(CMovantisKeyboardDevice& device, CDevicePageUI& page)
{
    std::vector<KeyEntry> keys(126);
    keys[64] = KeyEntry{64, KeyCode{0x20, 0x02, 0x04}, KeyCode{0x20, 0x00, 0x04}};
    device.SetKeyList(keys);
    page.profileControl()->selectTab(2);
    device.ShowFunctionPage(2);
    device.SelectKey(64);
}

// The profile functions open over the first profile alone.
void showFirstProfileOnly(CDevicePageUI& page)
{
    page.profileControl()->showMenu(true);
}

// Three profiles, the second one chosen, and the profile functions open.
void showProfileFunctions(CDevicePageUI& page)
{
    CDeviceProfileUI& profiles = *page.profileControl();
    while (profiles.list().profileCount() < 3) profiles.addProfile();
    profiles.selectProfile(1, false);
    profiles.showMenu(true);
}

// The pointer over "Apply", "Save to profile" held down, and the profile name field with the
// keyboard focus; undone by the returned function, without a click.
std::function<void()> showButtonStates(ui::Window& window)
{
    QWidget* hovered = window.findControl(QStringLiteral("key_butt_keysave"))->widget();
    QWidget* pressed = window.findControl(QStringLiteral("key_butt_prosave"))->widget();
    const QPointF inside(10, 10);
    QEnterEvent enter(inside, hovered->mapToGlobal(inside), hovered->mapToGlobal(inside));
    QCoreApplication::sendEvent(hovered, &enter);
    QMouseEvent press(QEvent::MouseButtonPress, inside, pressed->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pressed, &press);
    window.find<ui::Edit>(QStringLiteral("device_profile_name_edit"))->setFocus();
    return [hovered, pressed] {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(hovered, &leave);
        const QPointF outside(-10, -10);
        QMouseEvent release(QEvent::MouseButtonRelease, outside, pressed->mapToGlobal(outside), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(pressed, &release);
    };
}

// The settings page with a few switches on and a stored choice of each kind.
void showSettingsPage(CMovantisKeyboardDevice& device, CDevicePageUI& page)
{
    page.profileControl()->showMenu(false);
    device.ShowFunctionPage(4);
    page.profileControl()->selectTab(4);
    SystemStages stages;
    stages.pollingRate = 0;
    stages.repeatDelay = 1;
    stages.repeat = 7;
    stages.winFlag = 1;
    page.showSettings(DevicePageSettings{device.LightSettings(), device.GetColourRecord(), stages, AudioLightInfo{}});
}

bool shootAt(int dpi, const QString& folder, HidBackend& backend, const DeviceFolders& folders)
{
    ui::Window::setGlobalDpi(96);
    ui::Window window;
    if (!window.create(QStringLiteral("XML_MAIN")).ok()) return false;
    ui::SkinResult result;
    std::optional<DeviceModelPages> mouse = createModelPages(window, 0, InterfaceSlot{}, backend, folders, &result);
    std::optional<DeviceModelPages> keyboard = createModelPages(window, 1, InterfaceSlot{}, backend, folders, &result);
    if (!mouse || !keyboard) {
        std::printf("pages not made: %s\n", result.describe().toStdString().c_str());
        return false;
    }
    screenshots::showModelPage(window, *keyboard, dpi);
    auto& device = static_cast<CMovantisKeyboardDevice&>(*keyboard->device);

    bool saved = true;
    const auto save = [&](const QString& name) { saved = screenshots::savePicture(window, folder, name, dpi) && saved; };
    save(QStringLiteral("keyboard-page"));
    showDemo(device, *keyboard->devicePage);
    save(QStringLiteral("keyboard-page-lit"));
    showKeyEditor(device, *keyboard->devicePage);
    save(QStringLiteral("keyboard-key-editor"));
    showFirstProfileOnly(*keyboard->devicePage);
    save(QStringLiteral("keyboard-profile-functions-first-only"));
    showProfileFunctions(*keyboard->devicePage);
    save(QStringLiteral("keyboard-profile-functions"));
    // Scrolled down as far as the page goes: the key editor whole under the profile functions.
    window.find<ui::VerticalLayout>(QStringLiteral("device_key_page"))->setScrollPosition(10000);
    save(QStringLiteral("keyboard-profile-functions-scrolled"));
    const std::function<void()> undoStates = showButtonStates(window);
    save(QStringLiteral("keyboard-button-states"));
    undoStates();
    showSettingsPage(device, *keyboard->devicePage);
    save(QStringLiteral("keyboard-settings-page"));

    removeModelPages(window, *keyboard);
    removeModelPages(window, *mouse);
    return saved;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv)
{
    return norvane::screenshots::runPagePictures(argc, argv, norvane::shootAt);
}
