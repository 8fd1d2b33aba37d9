#pragma once

#include "ui/attribute_values.h"
#include "ui/timer_set.h"

#include <QFont>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QTimer;
class QWidget;

namespace norvane::ui {

class Container;
class ControlWidget;
class ListItem;
class Window;

// A font as skins and the language settings describe it; size in pixels at 96 dpi.
struct FontSpec {
    QString family;  // empty: the default family
    int size = 12;
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

// A user action on a control, in the control's own coordinates, as custom controls see it.
struct ControlEvent {
    enum class Type {
        MouseEnter, MouseLeave, ButtonDown, ButtonUp, DoubleClick, MouseMove,
        ContextMenu, KeyDown, Wheel, SetFocus, KillFocus,
    };
    Type type = Type::MouseMove;
    QPoint pos;
    QPoint globalPos;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int key = 0;
    bool autoRepeat = false;  // a key held down, repeating
    int wheelDelta = 0;
    // A mouse or key event left unaccepted goes on to the parent control (and at the top to the
    // window, whose caption area drags it).
    bool accepted = false;
};

// One control of a skin: the object the program's logic holds. It owns its widget; containers own
// their children. Sizes and positions are kept as the skin gives them (at 96 dpi) and scaled by
// the owning window's dpi when laid out and painted.
class Control {
public:
    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The class name as written in skins ("Button", "DeviceKeyButton").
    virtual QString className() const { return QStringLiteral("Control"); }
    // True for the class name and for any further interface the control answers to.
    virtual bool hasInterface(QStringView interfaceName) const;

    QWidget* widget() const;
    Window* window() const { return window_; }
    Container* parent() const { return parent_; }

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // The shown text: the raw text resolved as a language key when the text is a key (an unknown
    // key shows as itself).
    virtual QString text() const;
    const QString& rawText() const { return rawText_; }
    virtual void setText(const QString& text);
    bool textIsKey() const { return textIsKey_; }
    void setTextIsKey(bool isKey);

    QString toolTip() const;
    const QString& rawToolTip() const { return rawToolTip_; }
    void setToolTip(const QString& toolTip);

    const QString& userData() const { return userData_; }
    void setUserData(const QString& userData) { userData_ = userData; }
    intptr_t tag() const { return tag_; }
    void setTag(intptr_t tag) { tag_ = tag; }

    // The control's own flags; an ancestor that is hidden or disabled also hides or disables it.
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isMouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool enabled);

    // Fixed size in skin pixels (0: take the space the layout gives).
    int fixedWidth() const { return fixedWidth_; }
    int fixedHeight() const { return fixedHeight_; }
    void setFixedWidth(int width);
    void setFixedHeight(int height);
    int minWidth() const { return minWidth_; }
    int minHeight() const { return minHeight_; }
    int maxWidth() const { return maxWidth_; }
    int maxHeight() const { return maxHeight_; }
    // Absolute position within the parent, in skin pixels; such a control is outside the layout.
    bool isFloat() const { return float_; }
    QRect floatPosition() const { return floatPos_; }
    void setFloatPosition(const QRect& position);
    QMargins padding() const { return padding_; }
    void setPadding(const QMargins& padding);

    uint32_t bkColor() const { return bkColor_; }
    void setBkColor(uint32_t argb);
    const QString& bkImage() const { return bkImage_; }
    void setBkImage(const QString& image);
    const QString& foreImage() const { return foreImage_; }
    void setForeImage(const QString& image);
    uint32_t textColor() const { return textColor_; }
    void setTextColor(uint32_t argb);

    // Any attribute a skin may give, by name and value text. False when the control does not know
    // the attribute or cannot read the value; the control is then unchanged.
    virtual bool setAttribute(const QString& name, const QString& value);

    // Place within the window, in window pixels.
    QRect rectInWindow() const;

    // Timers of this control: each tick calls onTimer(id), which by default notifies "timer" with
    // wParam = id. Setting an id again restarts it with the new period.
    void setTimer(int id, int periodMs);
    void killTimer(int id);
    void killAllTimers();
    bool hasTimer(int id) const { return timers_ && timers_->contains(id); }

    // Notifies the owning window (nothing happens outside a window). Custom controls use it for
    // their own types ("dbclick", "click_select_end").
    void sendNotify(const QString& type, intptr_t wParam = 0, intptr_t lParam = 0);

    // Children, for containers; plain controls have none.
    virtual int childCount() const { return 0; }
    virtual Control* childAt(int /*index*/) const { return nullptr; }
    // This control or the first descendant with the name; null when there is none.
    Control* findControl(const QString& name);
    // Visits this control and every descendant, parents first.
    void forEach(const std::function<void(Control&)>& visit);
    template <class T>
    T* find(const QString& controlName)
    {
        return dynamic_cast<T*>(findControl(controlName));
    }

    // The virtual window name of this control or its nearest ancestor that has one.
    QString virtualWindow() const;

    virtual ListItem* asListItem() { return nullptr; }

    // Adds the image strings the control draws as it first shows (for decoding them ahead).
    virtual void listImages(QStringList& images) const;

    // Repaint, and lay out again (after a change of size, visibility or content). A control that
    // another one draws passes the repaint on to it.
    virtual void invalidate();
    void relayout();

    double scale() const;
    int scaled(int skinPixels) const;
    QFont font() const;

protected:
    // Called once, when the control first belongs to a window (after the skin around it is built).
    virtual void init() {}
    // Texts, fonts or dpi changed: controls with native widgets apply them again.
    virtual void refresh();
    virtual void handleEvent(ControlEvent& event);
    virtual void onTimer(int id);
    // Positions children inside the widget's rectangle (containers).
    virtual void layoutChildren() {}

    // Painting in steps, so a custom control can replace one of them.
    virtual void paint(QPainter& painter);
    virtual void paintBkColor(QPainter& painter);
    virtual void paintBkImage(QPainter& painter);
    virtual void paintStatusImage(QPainter& painter);
    virtual void paintText(QPainter& painter);
    virtual void paintBorder(QPainter& painter);

    // Helpers for painting.
    QRect paintRect() const;
    // Fills the control's rectangle (with its rounded corners) in a colour; transparent does nothing.
    void fillBackground(QPainter& painter, uint32_t argb);
    // Limits painting to the control's shape (its rounded corners).
    void clipToShape(QPainter& painter);
    bool drawImage(QPainter& painter, const QString& image, const QRect& target);
    bool drawImage(QPainter& painter, const QString& image) { return drawImage(painter, image, paintRect()); }
    void drawText(QPainter& painter, const QRect& rect, const QString& text, uint32_t color);
    uint32_t effectiveTextColor() const;
    // The text colour of the control while enabled, or while disabled.
    uint32_t textColorWhen(bool enabled) const;
    QMargins textPadding() const { return textPadding_; }
    Qt::Alignment textAlignment() const { return textAlignment_; }
    void setDefaultTextAlignment(Qt::Alignment alignment) { textAlignment_ = alignment; }
    // Applies one named style of the window (or a shared one); false when none has the name.
    bool applyStyle(const QString& styleName);
    // The radius of the control's rounded corners, in window pixels (0: square).
    double cornerRadius() const;

    // Whether Tab and Backtab stop at the control (never while the mouse cannot reach it either:
    // such a control is decoration). Mouse clicks never give it the focus.
    void setTabFocus(bool takesFocus);
    // True while the control has the focus and it came from the keyboard: only then is it shown.
    bool showsKeyboardFocus() const;

private:
    friend class Container;
    friend class ControlWidget;
    friend class TabLayout;
    friend class Window;

    void attachTo(Window* window, Container* parent);
    void detach();
    void updateWidgetVisibility();
    void setHiddenByParent(bool hidden);
    void notifyGeometryChanged();
    void updateFocusPolicy();

    QPointer<ControlWidget> widget_;
    Window* window_ = nullptr;
    Container* parent_ = nullptr;
    bool initialised_ = false;

    QString name_;
    QString rawText_;
    bool textIsKey_ = true;
    QString rawToolTip_;
    QString userData_;
    intptr_t tag_ = 0;
    QString virtualWindow_;
    bool visible_ = true;
    bool hiddenByParent_ = false;
    bool enabled_ = true;
    bool mouseEnabled_ = true;
    bool tabFocus_ = false;
    bool contextMenu_ = false;

    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    int minWidth_ = 0;
    int minHeight_ = 0;
    int maxWidth_ = 0;
    int maxHeight_ = 0;
    bool float_ = false;
    QRect floatPos_;
    QMargins padding_;

    uint32_t bkColor_ = 0;
    uint32_t borderColor_ = 0;
    int borderSize_ = 0;
    int borderRound_ = 0;
    QString bkImage_;
    QString foreImage_;

    int fontId_ = -1;
    int fontSize_ = 0;
    int bold_ = -1;  // -1: as the font, 0/1: forced
    uint32_t textColor_ = 0;
    uint32_t disabledTextColor_ = 0;
    QMargins textPadding_;
    Qt::Alignment textAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordBreak_ = false;
    bool endEllipsis_ = false;
    QString cursor_;

    std::unique_ptr<TimerSet> timers_;
};

}  // namespace norvane::ui
