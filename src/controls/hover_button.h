#pragma once

#include "ui/button.h"

namespace norvane {

// A button that tells its window when the mouse enters it ("msenter", only while it is enabled)
// and leaves it ("msleave"), so that the window can show what the button is about.
class HoverButton : public ui::Button {
protected:
    void handleEvent(ui::ControlEvent& event) override;
};

}  // namespace norvane
