#pragma once

#include "editors/colour_palette_file.h"
#include "ui/window.h"

#include <QSize>

#include <cstdint>

namespace norvane {

// The colour picker ("PalletDialog.xml", window class "ColorSelectWnd"): a small modal window in
// which the user picks one colour from a palette, twenty presets, twenty collected slots or typed
// red, green and blue. Presets and collected slots live in the palette file shared by all devices,
// which the window reads when it starts and writes whenever a preset is chosen or a slot filled.
//
// It closes with 1 when confirmed ("okbtn" with a palette in the skin; the colour is then
// currentColour()), 2 when "okbtn" has no palette to confirm, 0 otherwise.
class CColorSelectWnd : public ui::Window {
public:
    static constexpr QSize kWindowSize{800, 572};
    // The program's repaint message.
    static constexpr int kRepaintMessage = 3089;
    static constexpr int kConfirmed = 1;
    static constexpr int kNothingToConfirm = 2;

    explicit CColorSelectWnd(PaletteFile paletteFile);

    // Builds the window ("PalletDialog.xml", title "PalletDialog", 800 x 572 at the given dpi). A dpi
    // the windows do not accept is logged and 96 used.
    ui::SkinResult create(ui::Window* owner, int dpi);

    // The current colour (alpha 255): shown on "color_show_btn" (without image), selected in the
    // palette and written into the three edits.
    void setCurrentColour(uint32_t argb);
    uint32_t currentColour() const { return currentColour_; }
    // The option of a multicolour choice: the colour options of a device page that are chosen one
    // at a time open the picker without it ("7color" disabled and cleared, "7color_layout" hidden).
    void disableMultiColour();
    bool multiColour() const { return multiColour_; }

    int presetIndex() const { return presetIndex_; }
    int collectedIndex() const { return collectedIndex_; }

protected:
    void notify(const ui::Notification& notification) override;
    intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled) override;

private:
    void loadPalette();
    void choosePreset(int preset);
    void chooseCollected(int slot);
    void takeTypedColour();
    // The current colour goes into the selected collected slot (which is then saved); the colour
    // button shows it and the multicolour choice ends.
    void putIntoSelectedSlot();
    void showColour(uint32_t argb);
    void showMultiColour();
    void writeEdits();
    void savePresets();
    void saveCollection();
    void confirm();

    PaletteFile paletteFile_;
    uint32_t currentColour_ = 0xFF000000u;
    int presetIndex_ = 4;
    int collectedIndex_ = 0;
    bool multiColour_ = false;
    int dpi_ = 96;
};

}  // namespace norvane
