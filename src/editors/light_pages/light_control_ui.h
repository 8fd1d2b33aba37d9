#pragma once

#include "editors/light_colour_rules.h"
#include "editors/light_mode_layout.h"
#include "profiles/profile_records.h"
#include "ui/container.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvane {

// The lighting editor of a device page ("LightControl", children from
// "XML/CustomControlXML/LightControl.xml"; the page names it "LightControlItem"). It shows a
// light settings record and a music light record, and enables, shows or hides its groups for the
// device kind and the selected light mode. It changes no record itself: the main window reads
// what the user chose, applies it to the device and shows the result here again.
//
// Each control is looked up by name the first time it is used; a control the skin lacks makes
// the setters that need it do nothing and the readers give 0, empty text or opaque black.
class CLightControlUI : public ui::HorizontalLayout {
public:
    static constexpr const char* kClassName = "LightControl";
    // The device kind of the keyboard, whose layout table the editor knows.
    static constexpr int kKeyboardKind = 1;
    static constexpr uint32_t kNoColour = 0xFF000000u;
    // Height of an item of the mode list, in skin pixels.
    static constexpr int kModeItemHeight = 30;

    QString className() const override { return QString::fromLatin1(kClassName); }

    // The kind of the device whose page holds the editor (1 keyboard, 2 mouse, 3 mouse pad, 4 and 7
    // headset kinds, 5 other).
    void setDeviceKind(int kind) { deviceKind_ = kind; }
    int deviceKind() const { return deviceKind_; }

    // The mode list: one item per name (text and user data), hidden when its flag is clear (its
    // position still counts); the maxima of the brightness and speed sliders.
    void setModeList(const std::vector<std::string>& names, const std::vector<bool>& visible, int brightnessMaximum,
                     int speedMaximum);
    void showLightInfo(const LightInfo& light);
    void layoutForMode(int kind, int mode);
    // Whether the device may offer "deng_same_mode" (more than one device connected); lays the
    // editor out again for the selected mode.
    void setSameModeAvailable(bool available);
    bool sameModeAvailable() const { return sameModeAvailable_ != 0; }
    // The page shows a colour the user chose: edits, palette and colour button, multicolour off.
    void showChosenColour(const RgbColour& colour);
    // The direction choice shows Fx (1: "deng_FXL_check", 0: "deng_FXR_check").
    void showDirection(uint8_t fx);

    // Readers.
    int selectedMode();
    int brightness();
    int speed();
    QString editText(ColourComponent component);
    void setEditText(ColourComponent component, const QString& text);
    uint32_t paletteColour();
    bool multiColour();
    int alternateLedMode();
    int customGroup();
    uint32_t colourOptionColour(int option);
    uint32_t audioColourOptionColour(int option);
    uint32_t audioPaletteColour();
    // The text of an audio colour edit; none (logged) when the skin lacks the edit.
    std::optional<QString> audioEditText(ColourComponent component);

    // Shows a music light record and keeps it as the editor's copy. False (logged) when one of
    // the audio controls is missing; the action then ends.
    bool showAudioLightInfo(const AudioLightInfo& info);
    const AudioLightInfo& audioLightInfo() const { return audioLight_; }
    // The editor's copy with the user's choices of the audio page: the multicolour check, the
    // colour type from the two colour checks (the newly selected one wins) and, with takeColour,
    // the colour of "deng_audiocolordp_btn" in the colour being edited. None (logged) when one of
    // the audio controls is missing.
    std::optional<AudioLightInfo> readAudioLightInfo(bool takeColour);

private:
    ui::Control* control(const QString& name);
    template <class T>
    T* control(const QString& name)
    {
        return dynamic_cast<T*>(control(name));
    }
    void setShown(const QString& name, bool shown);
    void setEnabled(const QString& name, bool enabled);
    void applyKeyboardLayout(const LightModeLayout& layout);

    QHash<QString, ui::Control*> found_;
    int deviceKind_ = 0;
    uint8_t sameModeAvailable_ = 0;
    AudioLightInfo audioLight_;
};

// Registers "LightControl" with the control factory; registering again changes nothing.
void registerLightControlClass();

}  // namespace norvane
