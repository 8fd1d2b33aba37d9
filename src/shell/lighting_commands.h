#pragma once

#include "editors/audio_light_rules.h"
#include "editors/colour_palette_file.h"
#include "editors/light_colour_rules.h"
#include "profiles/profile_records.h"
#include "shell/notification_router.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace norvane {

class CColorSelectWnd;
class CDevicePageUI;
class CLightControlUI;
class CMainWnd;
class CMovantisUSBDevice;
class GameLightEvents;
class SharedLighting;

// The main window's handling of the lighting page of the active device: every choice of the
// lighting editor changes one field of the device's light settings (or music light settings),
// which the device stores in its profile, writes to the device and applies (applyLightInfo); the
// keys chosen on the keyboard picture (by rubber band, or one click at a time) take the bright
// colour or go dark in the custom colour mode; the colour button opens the colour picker.
class LightingCommands {
public:
    // The lighting page is page type 1 ("deng_Op_tab").
    static constexpr int kLightingPageType = 1;
    static constexpr uint8_t kCustomColourMode = 20;

    LightingCommands(CMainWnd& window, SharedLighting& shared, GameLightEvents& gameLight, PaletteFile paletteFile);

    void addRoutes(NotificationRouter& router);

    // A key of the picture clicked ("key_" n): on the lighting page in the custom colour mode it
    // joins or leaves the chosen keys. True when the lighting page is shown (the click is then
    // the lighting page's, whatever the mode).
    bool onKeyClicked(int keyNumber);

    // The light settings of the active device changed by `change`: the device stops following
    // the shared effect, stores the record in its profile, writes it to the device and restarts its
    // lighting; its editor shows it. Nothing without an active device with a lighting editor.
    void applyLightInfo(const std::function<void(LightInfo&)>& change);
    // The same for the music light settings of the active keyboard.
    void applyAudioLightInfo(const AudioLightInfo& info);

    // The lighting pages' colour presets "color_option_" n show the palette file's presets.
    void showPalettePresets();
    // Closes the colour picker when it is open.
    void closeColourPicker();
    bool isColourPickerOpen() const { return picker_ != nullptr; }

private:
    struct Target {
        CMovantisUSBDevice& device;
        CDevicePageUI& page;
        CLightControlUI& editor;
    };
    std::optional<Target> activeEditor() const;

    void chooseMode(int mode);
    void chooseCustomGroup(int group);
    void chooseDirection(const ui::Notification& notification, uint8_t fx);
    void chooseColour(const RgbColour& colour);
    void takeEditedComponent(ColourComponent component);
    void setChosenKeys(bool bright);
    void openColourPicker();

    void takeAudioChoices(bool takeColour);
    void takeAudioColour(const RgbColour& colour, AudioColourSource source);
    void takeAudioComponent(ColourComponent component);

    CMainWnd& window_;
    SharedLighting& shared_;
    GameLightEvents& gameLight_;
    PaletteFile paletteFile_;
    // The colour picker while it is open.
    CColorSelectWnd* picker_ = nullptr;
};

}  // namespace norvane
