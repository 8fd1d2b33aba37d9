/*
 * Wraps a QComboBox inside the control's widget and keeps its own record of the chosen index in
 * lastIndex_, so that changes made by code never reach listeners as user choices. Each item
 * carries its raw text, user data, a plain-text flag and an unscaled height in custom data roles.
 * The shown text and the size hint are derived from these values and rebuilt in refresh. Every
 * method that moves the QComboBox selection does so under SilentChange. Only a currentIndexChanged
 * signal outside those scopes goes through userChose to notify "itemselect".
 */
#include "ui/combo.h"

#include "ui/language_manager.h"
#include "ui/native_style.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QPainter>

namespace norvane::ui {
namespace {

constexpr int kRawTextRole = Qt::UserRole + 1;
constexpr int kUserDataRole = Qt::UserRole + 2;
constexpr int kPlainTextRole = Qt::UserRole + 3;
constexpr int kItemHeightRole = Qt::UserRole + 4;

// Changes the combo box's selection without taking it for a choice of the user.
class SilentChange {
public:
    // Restores the previous value rather than false, so a nested scope leaves the flag set until
    // the outermost scope ends.
    explicit SilentChange(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~SilentChange() { flag_ = previous_; }

private:
    bool& flag_;
    bool previous_;
};

}  // namespace

Combo::Combo() : combo_(new QComboBox(widget()))
{
    combo_->setFocusPolicy(Qt::ClickFocus);
    // QComboBox emits currentIndexChanged for changes made by code too; the flag filters those
    // out.
    QObject::connect(combo_, &QComboBox::currentIndexChanged, widget(), [this](int index) {
        if (!changingSelection_) userChose(index);
    });
}

void Combo::userChose(int index)
{
    // lastIndex_ is updated before notifying, so a handler calling currentIndex() already sees the
    // new index.
    const int old = lastIndex_;
    lastIndex_ = index;
    if (index != old) sendNotify(QStringLiteral("itemselect"), index, old);
}

int Combo::count() const
{
    return combo_->count();
}

int Combo::addItem(const QString& text, const QString& userData, bool textIsKey)
{
    insertItem(count(), text, userData, textIsKey);
    // insertItem fails only for an index out of range, and count() is in range, so the new item is
    // the last one.
    return count() - 1;
}

bool Combo::insertItem(int index, const QString& text, const QString& userData, bool textIsKey)
{
    if (index < 0 || index > count()) return false;
    SilentChange silent(changingSelection_);
    // Inserting into an empty QComboBox makes Qt select the new item; the setCurrentIndex below
    // restores lastIndex_, which stays -1 then. Example: with item 2 selected, inserting at 1
    // moves the selection to 3.
    combo_->insertItem(index, QString());
    // The plain flag is stored before setItemText, which reads it to choose between language
    // lookup and tooltip.
    combo_->setItemData(index, !textIsKey, kPlainTextRole);
    combo_->setItemData(index, userData, kUserDataRole);
    setItemText(index, text);
    // A new item is never chosen by being added; the selection stays where it was.
    if (lastIndex_ >= index) ++lastIndex_;
    combo_->setCurrentIndex(lastIndex_);
    return true;
}

bool Combo::removeItem(int index)
{
    if (index < 0 || index >= count()) return false;
    SilentChange silent(changingSelection_);
    combo_->removeItem(index);
    // Removing the selected item leaves nothing selected instead of the neighbour Qt would move
    // to.
    if (lastIndex_ == index) lastIndex_ = -1;
    else if (lastIndex_ > index) --lastIndex_;
    combo_->setCurrentIndex(lastIndex_);
    return true;
}

bool Combo::setItemText(int index, const QString& text)
{
    if (index < 0 || index >= count()) return false;
    // The raw text is kept so refresh can resolve a key again.
    combo_->setItemData(index, text, kRawTextRole);
    combo_->setItemText(index, itemText(index));
    // A plain text may be longer than the box shows.
    if (combo_->itemData(index, kPlainTextRole).toBool()) combo_->setItemData(index, text, Qt::ToolTipRole);
    return true;
}

void Combo::removeAllItems()
{
    SilentChange silent(changingSelection_);
    combo_->clear();
    lastIndex_ = -1;
}

QString Combo::itemText(int index) const
{
    if (index >= 0 && index < count() && combo_->itemData(index, kPlainTextRole).toBool()) return itemRawText(index);
    return LanguageManager::instance().resolve(itemRawText(index));
}

QString Combo::itemRawText(int index) const
{
    if (index < 0 || index >= count()) return {};
    return combo_->itemData(index, kRawTextRole).toString();
}

QString Combo::itemUserData(int index) const
{
    if (index < 0 || index >= count()) return {};
    return combo_->itemData(index, kUserDataRole).toString();
}

void Combo::setItemVisible(int index, bool visible)
{
    if (index < 0 || index >= count()) return;
    if (auto* view = qobject_cast<QListView*>(combo_->view())) view->setRowHidden(index, !visible);
}

bool Combo::isItemVisible(int index) const
{
    if (index < 0 || index >= count()) return false;
    const auto* view = qobject_cast<QListView*>(combo_->view());
    return view == nullptr || !view->isRowHidden(index);
}

void Combo::setItemHeight(int index, int height)
{
    if (index < 0 || index >= count()) return;
    // The unscaled height gets its own role so refresh can rescale it; 0 or less drops the size
    // hint and the font decides.
    combo_->setItemData(index, height, kItemHeightRole);
    combo_->setItemData(index, height > 0 ? QSize(0, scaled(height)) : QVariant(), Qt::SizeHintRole);
}

int Combo::currentIndex() const
{
    return lastIndex_;
}

bool Combo::selectItem(int index, bool notify)
{
    if (index < -1 || index >= count()) return false;
    const int old = lastIndex_;
    {
        SilentChange silent(changingSelection_);
        combo_->setCurrentIndex(index);
        lastIndex_ = index;
    }
    if (notify && index != old) sendNotify(QStringLiteral("itemselect"), index, old);
    return true;
}

bool Combo::setAttribute(const QString& name, const QString& value)
{
    if (name == u"arrowimage") {
        // An empty value clears the image so the drawn chevron is used; any other value must
        // parse.
        if (!value.isEmpty() && !parseImageString(value)) return false;
        arrowImage_ = value;
        invalidate();
        return true;
    }
    uint32_t* target = nullptr;
    if (name == u"itemtextcolor") target = &itemTextColor_;
    else if (name == u"itembkcolor") target = &itemBkColor_;
    else if (name == u"itemselectedbkcolor") target = &itemSelectedBkColor_;
    else if (name == u"itemselectedtextcolor") target = &itemSelectedTextColor_;
    else return Control::setAttribute(name, value);
    // A stored 0 means unset: refresh then uses its default for that colour.
    auto color = parseColor(value);
    if (!color) return false;
    *target = *color;
    refresh();
    return true;
}

void Combo::refresh()
{
    Control::refresh();
    const uint32_t text = effectiveTextColor();
    QString sheet = QStringLiteral(
                        "QComboBox { background: transparent; border: none; color: %1; padding-left: %2px; }"
                        "QComboBox::drop-down { border: none; width: %3px; }"
                        "QComboBox::down-arrow { image: none; }")
                        .arg(cssColor(text))
                        .arg(scaled(textPadding().left()))
                        .arg(scaled(20));
    sheet += QStringLiteral("QComboBox QAbstractItemView { outline: none; border: none; background: %1; color: %2; "
                            "selection-background-color: %3; selection-color: %4; }")
                 .arg(cssColor(itemBkColor_ != 0 ? itemBkColor_ : 0xFF2A2C33u),
                      cssColor(itemTextColor_ != 0 ? itemTextColor_ : text),
                      cssColor(itemSelectedBkColor_ != 0 ? itemSelectedBkColor_ : 0xFF3D8BFDu),
                      cssColor(itemSelectedTextColor_ != 0 ? itemSelectedTextColor_ : 0xFFFFFFFFu));
    applyNativeLook(*this, *combo_, sheet);
    if (combo_->view()->font() != combo_->font()) combo_->view()->setFont(combo_->font());
    for (int i = 0; i < count(); ++i) {
        // Texts are resolved again so language keys follow the current language.
        combo_->setItemText(i, itemText(i));
        // Item heights follow the dpi.
        if (const int height = combo_->itemData(i, kItemHeightRole).toInt(); height > 0) {
            combo_->setItemData(i, QSize(0, scaled(height)), Qt::SizeHintRole);
        }
    }
}

void Combo::layoutChildren()
{
    combo_->setGeometry(paintRect());
}

QRect Combo::arrowRect() const
{
    const QRect area = paintRect();
    const int side = scaled(10);
    // A square of scaled(10) whose right side is scaled(10) inside the right edge, centred
    // vertically. At scale 1 with right 199 and centre y 15 it starts at (179, 10).
    return QRect(area.right() - scaled(10) - side, area.center().y() - side / 2, side, side);
}

void Combo::paintStatusImage(QPainter& painter)
{
    Control::paintStatusImage(painter);
    const QRect arrow = arrowRect();
    if (drawImage(painter, arrowImage_, arrow)) return;
    painter.save();
    // The width grows with scale but never drops below 1.5; when scaled(2) is 2 it is 1.6.
    QPen pen(toQColor(effectiveTextColor()), std::max(1.5, scaled(2) * 0.8));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF points[] = {{arrow.left() + 0.0, arrow.top() + arrow.height() * 0.3},
                              {arrow.center().x() + 0.5, arrow.top() + arrow.height() * 0.75},
                              {arrow.right() + 1.0, arrow.top() + arrow.height() * 0.3}};
    painter.drawPolyline(points, 3);
    painter.restore();
}

}  // namespace norvane::ui
