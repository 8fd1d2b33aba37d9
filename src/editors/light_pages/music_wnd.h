#pragma once

#include "editors/music_styles.h"
#include "ui/window.h"

#include <QSize>

namespace norvane {

// The music window ("music.xml"): a small modal window in which the user edits the four music
// styles (a name and a red, green and blue of 0..9 each) and chooses one. It works on its own copy
// of the styles; the owner applies them when the window closes with kApplied ("okbtn") and drops
// them otherwise ("closebtn", or a close from outside).
class MusicWnd : public ui::Window {
public:
    static constexpr QSize kWindowSize{369, 276};
    static constexpr int kApplied = 1;

    explicit MusicWnd(MusicStyleSet styles);

    // Builds the window ("music.xml", title "  ", 369 x 276 at the given dpi). A dpi the windows do
    // not accept is logged and 96 used.
    ui::SkinResult create(ui::Window* owner, int dpi);

    const MusicStyleSet& styles() const { return styles_; }

protected:
    void notify(const ui::Notification& notification) override;

private:
    void start();
    // The first of the four tab options, in order, that is selected; 0 when none is.
    int currentStyle() const;
    void showStyle(size_t style);
    void takeColour(int component, int value);
    void takeName(size_t style);

    MusicStyleSet styles_;
    int dpi_ = 96;
};

}  // namespace norvane
