#pragma once

#include "shell/skin_settings.h"
#include "ui/window.h"

#include <functional>

namespace norvane {

// The small window in which the user picks the main window's background ("skin.xml"): thumbnails
// of the offered images ("skin_image_btn"), colour swatches ("skin_color_btn") on the two pages of
// "skin_tab", the default ("skin_reset") and an image file of the user's own ("skin_Custom"). Each
// choice reaches every window that shows the background through the skin observer. It is a
// popup: it opens under the skin button and closes as soon as the user clicks anywhere outside it
// or turns to another program.
class CSkinFrame : public ui::Window {
public:
    static constexpr const char* kSkin = "skin.xml";
    static constexpr const char* kTitle = "skinframe";

    // chooseCustomImage: asked for after the frame has closed, to let the user pick a file.
    CSkinFrame(SkinSettings settings, std::function<void()> chooseCustomImage);

    // Builds the popup and shows it with its top-right corner at the bottom-right corner of the
    // anchor (the owner's skin button).
    ui::SkinResult open(ui::Window& owner, const ui::Control& anchor);
    // Called once when the frame closes, for whoever keeps a pointer to it.
    void setClosedHandler(std::function<void()> closed) { closed_ = std::move(closed); }

protected:
    void notify(const ui::Notification& notification) override;
    void onDestroy() override;

private:
    void showPage(int page);

    SkinSettings settings_;
    std::function<void()> chooseCustomImage_;
    std::function<void()> closed_;
};

}  // namespace norvane
