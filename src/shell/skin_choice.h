#pragma once

#include "shell/skin_settings.h"
#include "ui/skin_observer.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace norvane {

class CSkinFrame;
class NotificationRouter;

namespace ui {
class Window;
}

// The main window's part in the choice of background: its own background ("root") follows every
// change, "skinbtn" opens the skin window under itself, the image chosen in an earlier run comes
// back at the start, and "skin_Custom" lets the user pick an image file of their own.
class SkinChoice {
public:
    // Asks the user for an image file; an empty path when the user cancelled.
    using ImageFilePicker = std::function<QString(QWidget* parent)>;

    static constexpr const char* kBackgroundControl = "root";
    static constexpr const char* kSkinButton = "skinbtn";

    // userDataFolder: where "main.ini" lives (ends in "/"). Without a picker the desktop's file
    // dialog asks.
    SkinChoice(ui::Window& window, const std::string& userDataFolder, ImageFilePicker picker = {});
    ~SkinChoice();
    SkinChoice(const SkinChoice&) = delete;
    SkinChoice& operator=(const SkinChoice&) = delete;

    void addRoutes(NotificationRouter& router);
    // Shows the image chosen in an earlier run, when it can still be read; otherwise the skin's
    // own background stays.
    void restoreSavedBackground();

    // Opens the skin window under "skinbtn" (closing one that is open).
    void openFrame();
    void closeFrame();
    // The open skin window; null when none is open.
    CSkinFrame* frame() const { return frame_; }
    void setImageFilePicker(ImageFilePicker picker) { picker_ = std::move(picker); }

private:
    void chooseCustomImage();

    ui::Window& window_;
    SkinSettings settings_;
    ImageFilePicker picker_;
    ui::BackgroundReceiver background_;
    CSkinFrame* frame_ = nullptr;
};

}  // namespace norvane
