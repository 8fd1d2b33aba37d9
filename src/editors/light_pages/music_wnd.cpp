/*
 * Runs the music window. The four tab options pick a style, the three sliders show and change its
 * red, green and blue, and the four name edits hold the style names. Every change goes into
 * styles_, the window's own copy, at once. notify routes clicks, tab selection, slider moves and
 * loss of focus to start, showStyle, takeColour and takeName, and both buttons only close the
 * window with a result code. start runs on "windowinit", once the skin exists, because every
 * control is found by name.
 */
#include "editors/light_pages/music_wnd.h"

#include "platform/debug_log.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/progress.h"

#include <array>

namespace norvane {
namespace {

// Indexed by style: tab n and name edit n belong to styles_.colours[n] and styles_.names[n].
constexpr std::array<const char16_t*, kMusicStyleCount> kTabs = {u"audio_select_tab1", u"audio_select_tab2", u"audio_select_tab3",
                                                                 u"audio_select_tab4"};
constexpr std::array<const char16_t*, kMusicStyleCount> kNameEdits = {u"audio_edit_name1", u"audio_edit_name2", u"audio_edit_name3",
                                                                      u"audio_edit_name4"};
// Red, green, blue.
constexpr std::array<const char16_t*, 3> kSliders = {u"audio_r_slider", u"audio_g_slider", u"audio_b_slider"};
// The sliders run from 0 to 9, so a slider value always fits the uint8_t colour component it is
// written to.
constexpr int kSliderMaximum = 9;
constexpr const char* kMissingControl = "GetAudioLightInfo control is NULL";

// Finds the position of name in a table of control names, compared without case as notify compares
// the skin's names; -1 when it is absent.
int indexOf(const auto& names, const QString& name)
{
    for (size_t index = 0; index < names.size(); ++index) {
        if (name.compare(QString::fromUtf16(names[index]), Qt::CaseInsensitive) == 0) return static_cast<int>(index);
    }
    return -1;
}

// 0 picks red, 1 picks green, and every other value picks blue.
uint8_t& componentOf(MusicStyleSet::Colour& colour, size_t component)
{
    return component == 0 ? colour.red : component == 1 ? colour.green : colour.blue;
}

}  // namespace

MusicWnd::MusicWnd(MusicStyleSet styles) : styles_(std::move(styles)) {}

ui::SkinResult MusicWnd::create(ui::Window* owner, int dpi)
{
    if (!ui::isAcceptedDpi(dpi)) {
        debugLog("SET_WND DPI SET ERROR");
        dpi = 96;
    }
    dpi_ = dpi;
    const ui::SkinResult result = Window::create(QStringLiteral("music.xml"), QStringLiteral("  "), owner);
    setDpi(dpi_);
    // The window size scales with dpi: at 144 dpi, 369 x 276 is multiplied by 1.5 and becomes
    // about 554 x 414.
    resize(kWindowSize * (dpi_ / 96.0));
    return result;
}

void MusicWnd::notify(const ui::Notification& notification)
{
    // A notification without a sender gets an empty name, which matches none of the names below.
    const QString name = notification.sender != nullptr ? notification.sender->name() : QString();
    if (notification.type == u"windowinit") {
        start();
    } else if (notification.type == u"click" && name.compare(u"okbtn", Qt::CaseInsensitive) == 0) {
        close(kApplied);
    } else if (notification.type == u"click" && name.compare(u"closebtn", Qt::CaseInsensitive) == 0) {
        close(0);
    } else if (notification.type == u"selectchanged" && indexOf(kTabs, name) >= 0) {
        const auto* tab = dynamic_cast<const ui::Option*>(notification.sender);
        // Only a tab that is now selected loads its style into the sliders; a notice from a tab
        // left unselected changes nothing.
        if (tab != nullptr && tab->isSelected()) showStyle(static_cast<size_t>(currentStyle()));
    } else if (notification.type == u"valuechanged" && indexOf(kSliders, name) >= 0) {
        const auto* slider = dynamic_cast<const ui::Slider*>(notification.sender);
        // The slider's position in kSliders is the colour component it edits.
        if (slider != nullptr) takeColour(indexOf(kSliders, name), slider->value());
    } else if (notification.type == u"killfocus" && indexOf(kNameEdits, name) >= 0) {
        // A name is taken only when its edit loses focus, not on each keystroke.
        takeName(static_cast<size_t>(indexOf(kNameEdits, name)));
    }
}

void MusicWnd::start()
{
    // A missing slider stops start here, before any tab or name is shown.
    for (const char16_t* name : kSliders) {
        auto* slider = find<ui::Slider>(QString::fromUtf16(name));
        if (slider == nullptr) {
            debugLog(kMissingControl);
            return;
        }
        slider->setRange(0, kSliderMaximum);
    }
    // A selectedStyle outside 0..3 leaves every tab unselected and the sliders unset.
    if (styles_.selectedStyle < kMusicStyleCount) {
        auto* tab = find<ui::Option>(QString::fromUtf16(kTabs[styles_.selectedStyle]));
        if (tab == nullptr) {
            debugLog(kMissingControl);
            return;
        }
        // The tab is selected before showStyle runs, so currentStyle(), which takeColour uses for
        // slider changes, already names this style.
        tab->setSelected(true, false);
        showStyle(styles_.selectedStyle);
    }
    for (size_t style = 0; style < kMusicStyleCount; ++style) {
        if (ui::Control* edit = findControl(QString::fromUtf16(kNameEdits[style]))) edit->setText(QString::fromStdString(styles_.names[style]));
    }
}

int MusicWnd::currentStyle() const
{
    for (size_t style = 0; style < kTabs.size(); ++style) {
        const auto* tab = find<ui::Option>(QString::fromUtf16(kTabs[style]));
        if (tab != nullptr && tab->isSelected()) return static_cast<int>(style);
    }
    // With no tab selected, slider changes go to style 0.
    return 0;
}

void MusicWnd::showStyle(size_t style)
{
    // Recording the shown style here is what the owner later reads as the chosen one.
    styles_.selectedStyle = static_cast<uint8_t>(style);
    MusicStyleSet::Colour& colour = styles_.colours[style];
    for (size_t component = 0; component < kSliders.size(); ++component) {
        auto* slider = find<ui::Slider>(QString::fromUtf16(kSliders[component]));
        if (slider == nullptr) {
            debugLog(kMissingControl);
            return;
        }
        slider->setValue(componentOf(colour, component));
    }
}

void MusicWnd::takeColour(int component, int value)
{
    const size_t style = static_cast<size_t>(currentStyle());
    componentOf(styles_.colours[style], static_cast<size_t>(component)) = static_cast<uint8_t>(value);
}

void MusicWnd::takeName(size_t style)
{
    ui::Control* edit = findControl(QString::fromUtf16(kNameEdits[style]));
    if (edit == nullptr) return;
    std::string name = edit->text().toStdString();
    // An emptied name falls back to the style's default, and the edit shows that default, so no
    // style is left without a name.
    if (name.empty()) {
        name = std::string(defaultMusicStyleName(style));
        edit->setText(QString::fromStdString(name));
    }
    styles_.names[style] = std::move(name);
}

}  // namespace norvane
