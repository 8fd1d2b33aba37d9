#pragma once

#include "ui/control.h"
#include "ui/skin_result.h"

#include <memory>
#include <vector>

class QScrollBar;

namespace norvane::ui {

// A control that holds others. The plain container gives every child its whole inner area (minus
// the child's padding), so children overlap; the layouts below arrange them in a row or column.
class Container : public Control {
public:
    Container();
    ~Container() override;

    QString className() const override { return QStringLiteral("Container"); }

    int childCount() const override { return static_cast<int>(children_.size()); }
    Control* childAt(int index) const override;
    int indexOf(const Control* child) const;

    // Adds at the end (or at `index`) and returns the control; null for a null control.
    Control* add(std::unique_ptr<Control> child);
    Control* insert(int index, std::unique_ptr<Control> child);
    // Adds at the end and lays out once, however many there are (a long list row by row would
    // lay out the whole list again for every row).
    void addAll(std::vector<std::unique_ptr<Control>> children);
    // Removes a child. It is hidden at once and deleted when control returns to the event loop,
    // so a notification handler may remove the very control that notified it.
    bool remove(Control* child);
    // Removes every child, laying out once.
    void removeAll();
    // Builds a sub-skin with the owning window's classes and styles and adds its controls.
    SkinResult addFromSkin(const QString& skin);

    // Inner margin and the gap between children, in skin pixels.
    QMargins inset() const { return inset_; }
    void setInset(const QMargins& inset);
    int childPadding() const { return childPadding_; }
    void setChildPadding(int padding);
    // A vertical scroll bar appears when the children need more height than there is.
    void setVerticalScroll(bool enabled);
    bool verticalScroll() const { return verticalScroll_; }
    int scrollPosition() const;
    void setScrollPosition(int position);
    // Scrolls so that the child is entirely visible.
    void scrollToChild(const Control* child);

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void handleEvent(ControlEvent& event) override;
    void layoutChildren() override;
    // Positions the children that follow the layout inside `area` (window pixels of this
    // widget), shifted up by `scrollOffset`; returns the height the children need.
    virtual int arrangeChildren(const QRect& area, int scrollOffset);
    // Gives a child its place, clamped by its minimum and maximum size.
    void placeChild(Control* child, QRect place);
    QRect innerRect() const;
    virtual void childAdded(Control* /*child*/) {}
    virtual void childRemoved(Control* /*child*/, int /*index*/) {}

    std::vector<std::unique_ptr<Control>> children_;

private:
    // Adding and removing without the layout that follows.
    Control* attachChild(int index, std::unique_ptr<Control> child);
    bool detachChild(Control* child);
    void placeFloatingChildren();

    QMargins inset_;
    int childPadding_ = 0;
    bool verticalScroll_ = false;
    QScrollBar* scrollBar_ = nullptr;
    bool layingOut_ = false;
};

// Children one below the other: fixed heights first, the rest shares what is left equally.
class VerticalLayout : public Container {
public:
    QString className() const override { return QStringLiteral("VerticalLayout"); }
    bool setAttribute(const QString& name, const QString& value) override;

protected:
    int arrangeChildren(const QRect& area, int scrollOffset) override;

private:
    Qt::Alignment childAlign_ = Qt::AlignLeft;
};

// Children side by side: fixed widths first, the rest shares what is left equally.
class HorizontalLayout : public Container {
public:
    QString className() const override { return QStringLiteral("HorizontalLayout"); }
    bool setAttribute(const QString& name, const QString& value) override;

protected:
    int arrangeChildren(const QRect& area, int scrollOffset) override;

private:
    Qt::Alignment childAlign_ = Qt::AlignTop;
};

// Pages on top of each other; only the selected one shows.
class TabLayout : public Container {
public:
    QString className() const override { return QStringLiteral("TabLayout"); }

    int currentIndex() const { return current_; }
    // False when there is no page at the index; the shown page is then unchanged.
    bool selectItem(int index);
    bool selectItem(const Control* page);

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void childAdded(Control* child) override;
    void childRemoved(Control* child, int index) override;

private:
    void showCurrent();
    int current_ = 0;
};

}  // namespace norvane::ui
