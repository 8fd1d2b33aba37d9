#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace norvane::ui {

class Window;

// A window background: a colour, or an image (a skin image name or a file path).
struct SkinChangedParam {
    bool useColour = false;
    uint32_t colour = 0;  // ARGB
    QString image;
    bool operator==(const SkinChangedParam&) const = default;
};

// Something that shows the background and follows its changes.
class SkinChangedReceiver {
public:
    virtual ~SkinChangedReceiver() = default;
    virtual void onSkinChanged(const SkinChangedParam& param) = 0;
};

// Hands every change of the background to the receivers registered with it. Made on first use;
// used on the user-interface thread only.
class SkinObserver {
public:
    static SkinObserver& instance();

    void addReceiver(SkinChangedReceiver* receiver);
    void removeReceiver(SkinChangedReceiver* receiver);
    // Gives the change to every receiver, in the order they registered, and keeps it as current.
    void broadcast(const SkinChangedParam& param);
    // The last change broadcast; none before the first (the skins' own backgrounds show).
    const std::optional<SkinChangedParam>& current() const { return current_; }
    // Forgets the current background: windows opened later show their skins' own.
    void forgetCurrent() { current_.reset(); }

private:
    std::vector<SkinChangedReceiver*> receivers_;
    std::optional<SkinChangedParam> current_;
};

// The receiver of a window whose background is one control (the main window's "root"): a colour
// sets the control's background colour and clears its image; an image sets the image and clears
// the colour. Registered for its whole life; a window opened after a change shows that change
// from the start.
class BackgroundReceiver : public SkinChangedReceiver {
public:
    BackgroundReceiver(Window& window, QString controlName);
    ~BackgroundReceiver() override;
    BackgroundReceiver(const BackgroundReceiver&) = delete;
    BackgroundReceiver& operator=(const BackgroundReceiver&) = delete;

    // Shows the current background, if there was a change; for windows built after the receiver.
    void showCurrent();
    void onSkinChanged(const SkinChangedParam& param) override;

private:
    Window& window_;
    QString controlName_;
};

}  // namespace norvane::ui
