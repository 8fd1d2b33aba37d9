#pragma once

#include "ui/control.h"

class QComboBox;

namespace norvane::ui {

// A drop-down choice of text items, each with user data. Item texts are language keys unless an
// item is added as plain text (names the user typed); a plain item shows its text as its tooltip
// too. A choice by the user notifies "itemselect" with wParam = new index, lParam = old index.
class Combo : public Control {
public:
    Combo();
    QString className() const override { return QStringLiteral("Combo"); }

    int count() const;
    // Returns the index of the new item.
    int addItem(const QString& text, const QString& userData = {}, bool textIsKey = true);
    bool insertItem(int index, const QString& text, const QString& userData = {}, bool textIsKey = true);
    // Replaces an item's text; the item stays a key or plain text. False for an index out of range.
    bool setItemText(int index, const QString& text);
    bool removeItem(int index);
    void removeAllItems();
    QString itemText(int index) const;     // resolved (plain text as it is)
    QString itemRawText(int index) const;  // as given
    QString itemUserData(int index) const;
    // A hidden item keeps its index but is not offered in the drop-down.
    void setItemVisible(int index, bool visible);
    bool isItemVisible(int index) const;
    // The height of an item in the drop-down, in skin pixels (0: as the font gives).
    void setItemHeight(int index, int height);

    // -1 when nothing is selected.
    int currentIndex() const;
    // Selects an item (-1: none). With `notify`, "itemselect" is sent when the index changed.
    // False for an index out of range; the selection is then unchanged.
    bool selectItem(int index, bool notify = true);

    QComboBox* comboBox() const { return combo_; }
    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void refresh() override;
    void layoutChildren() override;
    // Draws the drop-down arrow (the "arrowimage" when the skin gives one).
    void paintStatusImage(QPainter& painter) override;

private:
    void userChose(int index);
    QRect arrowRect() const;
    QString arrowImage_;
    QComboBox* combo_;
    int lastIndex_ = -1;
    bool changingSelection_ = false;
    uint32_t itemTextColor_ = 0;
    uint32_t itemBkColor_ = 0;
    uint32_t itemSelectedBkColor_ = 0;
    uint32_t itemSelectedTextColor_ = 0;
};

}  // namespace norvane::ui
