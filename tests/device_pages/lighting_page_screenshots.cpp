// Saves pictures of the lighting page of the keyboard in the main window's skin and of the colour
// picker, at 96 and 144 dpi, into the folder given as the only argument: a wave mode with its
// colour, the music mode with its colours, the custom colour mode with three keys chosen and lit,
// the same page in Chinese, the picker with a chosen slot (and with the focus in a field), and the music window (also in Chinese). It reads the skins of the source
// tree, the shipped default data and the fonts staged beside the program.
#include "page_screenshot_support.h"

#include "controls/device_key_button_ui.h"
#include "editors/light_pages/colour_select_wnd.h"
#include "editors/light_pages/light_control_ui.h"
#include "editors/light_pages/music_wnd.h"
#include "models/colour_frame.h"
#include "models/movantis_keyboard_device.h"
#include "shell/device_pages/device_model_pages.h"
#include "shell/device_pages/device_page_ui.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/language_manager.h"

#include <QWidget>

#include <cstdio>

namespace norvane {
namespace {

// Lights every key of the picture in one colour at the brightness of level 4.
void lightKeys(CMovantisKeyboardDevice& device, CDevicePageUI& page, const RgbColour& colour)
{
    for (size_t key = 0; key < 132; ++key) {
        if (page.keyButton(key) != nullptr) device.SetKeyColour(key, packFrameColour({colour.red, colour.green, colour.blue, 255}));
    }
    device.RenderFrame();
}

bool shootPageAt(int dpi, const QString& folder, HidBackend& backend, const DeviceFolders& folders)
{
    ui::Window::setGlobalDpi(96);
    ui::Window window;
    if (!window.create(QStringLiteral("XML_MAIN")).ok()) return false;
    ui::SkinResult result;
    std::optional<DeviceModelPages> keyboard = createModelPages(window, 1, InterfaceSlot{}, backend, folders, &result);
    if (!keyboard) {
        std::printf("pages not made: %s\n", result.describe().toStdString().c_str());
        return false;
    }
    screenshots::showModelPage(window, *keyboard, dpi);
    bool saved = true;
    const auto save = [&](const char* name) {
        saved = screenshots::savePicture(window, folder, QString::fromLatin1(name), dpi) && saved;
    };
    auto& device = static_cast<CMovantisKeyboardDevice&>(*keyboard->device);
    CDevicePageUI& page = *keyboard->devicePage;
    CLightControlUI& editor = *page.lightEditor();
    editor.setSameModeAvailable(true);

    LightInfo wave{1, 4, 3, 0, 0, 0x22, 0xB8, 0xFF};
    editor.showLightInfo(wave);
    lightKeys(device, page, {0x22, 0xB8, 0xFF});
    save("lighting-wave");

    LightInfo breathing{5, 3, 2, 1, 1, 0xFF, 0x40, 0x80};
    editor.showLightInfo(breathing);
    save("lighting-breathing-same-mode");

    editor.showLightInfo(LightInfo{29, 4, 2, 1, 1, 0xFF, 0x00, 0x00});
    editor.showAudioLightInfo(AudioLightInfo{2, 0x10, 0x10, 0x40, 0xFF, 0x60, 0x00, 0, 1});
    save("lighting-music");

    editor.showLightInfo(LightInfo{20, 4, 2, 0, 0, 0x00, 0xFF, 0x80});
    lightKeys(device, page, {0x30, 0x30, 0x38});
    for (size_t key : {43, 44, 45}) {
        page.keyButton(key)->setSelectionMark(1);
        device.SetKeyColour(key, packFrameColour({0x00, 0xFF, 0x80, 255}));
    }
    device.RenderFrame();
    save("lighting-custom-keys");

    if (dpi == 96 && screenshots::language().english()) {
        ui::LanguageManager::instance().load(QStringLiteral("lan_cn.xml"));
        window.reloadTexts();
        editor.showLightInfo(LightInfo{3, 4, 2, 1, 1, 0xFF, 0x00, 0x00});
        save("lighting-chinese");
        ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml"));
        window.reloadTexts();
    }
    removeModelPages(window, *keyboard);
    return saved;
}

bool shootPickerAt(int dpi, const QString& folder, const DeviceFolders& folders)
{
    ui::Window::setGlobalDpi(96);
    CColorSelectWnd picker(PaletteFile(folders.userData, folders.program + "DefaultData/"));
    if (!picker.create(nullptr, dpi).ok()) return false;
    picker.setCurrentColour(0xFF22B8FFu);
    picker.disableMultiColour();
    picker.show();
    screenshots::settle();
    picker.find<ui::Button>(QStringLiteral("collect_color_option_2"))->activate();
    picker.find<ui::Button>(QStringLiteral("color_option_6"))->activate();
    picker.find<ui::Button>(QStringLiteral("collect_color_option_3"))->activate();
    bool saved = screenshots::savePicture(picker, folder, QStringLiteral("colour-picker"), dpi);
    // The keyboard focus in the green field, as Tab from the red one leaves it.
    picker.widget()->activateWindow();
    picker.find<ui::Edit>(QStringLiteral("color_edit_g"))->setFocus();
    saved = screenshots::savePicture(picker, folder, QStringLiteral("colour-picker-focus"), dpi) && saved;
    picker.close(0);
    return saved;
}

bool shootMusicWindowAt(int dpi, const QString& folder)
{
    ui::Window::setGlobalDpi(96);
    MusicStyleSet styles;
    styles.selectedStyle = 1;
    styles.names = {"Calm", "Party", "第三组", "第四组"};
    styles.colours[1] = {9, 3, 6};
    bool saved = true;
    for (const char* language : {"lan_en.xml", "lan_cn.xml"}) {
        ui::LanguageManager::instance().load(QString::fromLatin1(language));
        MusicWnd music(styles);
        if (!music.create(nullptr, dpi).ok()) return false;
        music.show();
        const QString name = language == std::string("lan_en.xml") ? QStringLiteral("music-window") : QStringLiteral("music-window-chinese");
        saved = screenshots::savePicture(music, folder, name, dpi) && saved;
        music.close(0);
    }
    ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml"));
    return saved;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv)
{
    using namespace norvane;
    return screenshots::runPagePictures(argc, argv, [](int dpi, const QString& folder, HidBackend& backend, const DeviceFolders& folders) {
        bool saved = shootPageAt(dpi, folder, backend, folders);
        saved = shootPickerAt(dpi, folder, folders) && saved;
        return shootMusicWindowAt(dpi, folder) && saved;
    });
}
