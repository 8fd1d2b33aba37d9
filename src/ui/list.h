#pragma once

#include "ui/container.h"
#include "ui/label.h"

#include <vector>

namespace norvane::ui {

class List;

// What makes a control a row of a list: selection and hot state, and the row's handling of the
// mouse (press selects, Ctrl+press toggles in a multi-select list, release notifies "itemclick",
// double click or Enter notifies "itemactivate").
class ListItem {
public:
    virtual ~ListItem() = default;
    List* ownerList() const { return owner_; }
    // Position among the list's rows; -1 outside a list.
    int index() const;
    bool isSelected() const { return selected_; }
    bool isHot() const { return hot_; }
    // Notifies "itemactivate" from the row.
    void activate();

protected:
    explicit ListItem(Control& self) : self_(self) {}
    // Handles the row's part of an event; returns true when it did.
    bool handleRowEvent(ControlEvent& event);
    uint32_t rowBkColor() const;
    uint32_t rowTextColor() const;

private:
    friend class List;
    Control& self_;
    List* owner_ = nullptr;
    bool selected_ = false;
    bool hot_ = false;
};

// A scrolling column of rows with single or multiple selection. A change of the current row by
// the user notifies "itemselect" from the list with wParam = new index, lParam = old index.
class List : public VerticalLayout {
public:
    List();
    QString className() const override { return QStringLiteral("List"); }

    int itemCount() const { return childCount(); }
    Control* itemAt(int index) const { return childAt(index); }
    // The current row; -1 when none.
    int currentIndex() const { return current_; }
    // Makes `index` the only selected row (-1: none). False for an index that is not a row.
    bool selectItem(int index, bool notify = true);
    // Multi-select lists: adds or removes one row from the selection (it becomes the current row
    // when added).
    bool setItemSelected(int index, bool selected, bool notify = true);
    std::vector<int> selectedIndices() const;
    bool isMultiSelect() const { return multiSelect_; }
    void setMultiSelect(bool multiSelect) { multiSelect_ = multiSelect; }
    void ensureVisible(int index);

    uint32_t itemBkColor() const { return itemBkColor_; }
    uint32_t itemHotBkColor() const { return itemHotBkColor_; }
    uint32_t itemSelectedBkColor() const { return itemSelectedBkColor_; }
    uint32_t itemTextColor() const { return itemTextColor_; }
    uint32_t itemSelectedTextColor() const { return itemSelectedTextColor_; }

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void childAdded(Control* child) override;
    void childRemoved(Control* child, int index) override;

private:
    friend class ListItem;
    void rowPressed(ListItem& row, bool toggle);
    void setRowSelected(int index, bool selected);

    int current_ = -1;
    bool multiSelect_ = false;
    uint32_t itemBkColor_ = 0;
    uint32_t itemHotBkColor_ = 0;
    uint32_t itemSelectedBkColor_ = 0;
    uint32_t itemTextColor_ = 0;
    uint32_t itemSelectedTextColor_ = 0;
    int itemHeight_ = 24;
};

// A row that holds other controls side by side.
class ListContainerElement : public HorizontalLayout, public ListItem {
public:
    ListContainerElement() : ListItem(static_cast<Control&>(*this)) {}
    QString className() const override { return QStringLiteral("ListContainerElement"); }
    ListItem* asListItem() override { return this; }

protected:
    void handleEvent(ControlEvent& event) override;
    void paintBkColor(QPainter& painter) override;
};

// A row of text.
class ListLabelElement : public Label, public ListItem {
public:
    ListLabelElement() : ListItem(static_cast<Control&>(*this)) {}
    QString className() const override { return QStringLiteral("ListLabelElement"); }
    ListItem* asListItem() override { return this; }

protected:
    void handleEvent(ControlEvent& event) override;
    void paintBkColor(QPainter& painter) override;
    void paintText(QPainter& painter) override;
};

}  // namespace norvane::ui
