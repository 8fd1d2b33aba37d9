#pragma once

#include "ui/label.h"

namespace norvane::ui {

// A push button: "click" when released over it, or when Space, Return or Enter is pressed while it
// has the focus. Tab and Backtab reach it; clicking does not focus it. Its look follows its state:
// normal, hot (mouse over), pushed, disabled, each with its own image, background and text colour;
// focus from the keyboard shows the "focusedimage", or else an outline along its edge.
class Button : public Label {
public:
    Button();
    QString className() const override { return QStringLiteral("Button"); }

    bool isHot() const { return hot_; }
    bool isPushed() const { return pushed_; }
    // What a click does: notify "click". Options also change their selection.
    virtual void activate();

    bool setAttribute(const QString& name, const QString& value) override;
    void listImages(QStringList& images) const override;

protected:
    void handleEvent(ControlEvent& event) override;
    void paintBkColor(QPainter& painter) override;
    void paintStatusImage(QPainter& painter) override;
    void paintText(QPainter& painter) override;
    void paintBorder(QPainter& painter) override;
    // The background and text colours for the current state.
    virtual uint32_t stateBkColor() const;
    virtual uint32_t stateTextColor() const;

    bool hot_ = false;
    bool pushed_ = false;
    bool captured_ = false;

    QString normalImage_;
    QString hotImage_;
    QString pushedImage_;
    QString focusedImage_;
    QString disabledImage_;
    QString hotForeImage_;
    uint32_t hotBkColor_ = 0;
    uint32_t pushedBkColor_ = 0;
    uint32_t disabledBkColor_ = 0;
    uint32_t hotTextColor_ = 0;
    uint32_t pushedTextColor_ = 0;
    uint32_t focusBorderColor_ = 0xFF22B8FFu;  // the accent of the shipped skins

private:
    void paintFocusOutline(QPainter& painter);
};

// A button with a selected state. Options of one group (in one window) keep exactly one selected
// once one is chosen; clicking the selected one changes nothing.
class Option : public Button {
public:
    QString className() const override { return QStringLiteral("Option"); }

    bool isSelected() const { return selected_; }
    // Sets the state; in a group, selecting deselects the others. With `notify`, the option whose
    // state changed to the chosen one sends "selectchanged" (wParam 1 selected, 0 not); the
    // others of the group change silently.
    virtual void setSelected(bool selected, bool notify = true);
    const QString& group() const { return group_; }
    void setGroup(const QString& group);

    void activate() override;
    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void paintStatusImage(QPainter& painter) override;
    uint32_t stateBkColor() const override;
    uint32_t stateTextColor() const override;

    bool selected_ = false;
    QString group_;
    QString selectedImage_;
    QString selectedHotImage_;
    QString selectedForeImage_;
    uint32_t selectedBkColor_ = 0;
    uint32_t selectedTextColor_ = 0;
};

// An option that toggles on every click and belongs to no group. Without images it draws a box.
class CheckBox : public Option {
public:
    CheckBox() { setDefaultTextAlignment(Qt::AlignLeft | Qt::AlignVCenter); }
    QString className() const override { return QStringLiteral("CheckBox"); }
    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void paintStatusImage(QPainter& painter) override;
    void paintText(QPainter& painter) override;

private:
    bool drawsBox() const;
};

}  // namespace norvane::ui
