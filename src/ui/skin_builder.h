#pragma once

#include "ui/skin_document.h"
#include "ui/skin_result.h"

#include <QHash>
#include <QSize>

#include <memory>
#include <vector>

namespace norvane::ui {

class Control;
class Window;

// What the root element <Window> of a window skin says about the window.
struct WindowSkinInfo {
    QSize size;
    QSize minimumSize;
    int captionHeight = 0;
    QString title;
};

// Builds controls from skin files. With a window, the window's own classes, styles and fonts are
// used and new styles and fonts are stored in it.
class SkinBuilder {
public:
    explicit SkinBuilder(Window* window) : window_(window) {}

    // A window skin: <Window> with fonts, styles, includes and exactly one root control.
    SkinResult buildWindow(const QString& skin, WindowSkinInfo& info, std::unique_ptr<Control>& root);
    // A sub-skin: a single control, or <Skin> holding styles, fonts and controls.
    SkinResult buildControls(const QString& skin, std::vector<std::unique_ptr<Control>>& controls);

private:
    SkinResult load(const QString& skin, SkinElement& root, QString& displayName);
    SkinResult buildChildren(const SkinElement& parent, const QString& file,
                             std::vector<std::unique_ptr<Control>>& out, int depth);
    SkinResult buildElement(const SkinElement& element, const QString& file,
                            std::vector<std::unique_ptr<Control>>& out, int depth);
    SkinResult buildControl(const SkinElement& element, const QString& file,
                            std::unique_ptr<Control>& control, int depth);
    SkinResult applyAttributes(Control& control, const SkinElement& element, const QString& file);
    SkinResult defineStyle(const SkinElement& element, const QString& file);
    SkinResult defineFont(const SkinElement& element, const QString& file);
    std::unique_ptr<Control> createControl(const QString& className);
    const AttributeList* findStyle(const QString& name) const;

    Window* window_;
    QHash<QString, AttributeList> localStyles_;
};

}  // namespace norvane::ui
