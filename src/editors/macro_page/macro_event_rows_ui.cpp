/*
 * Keeps the rows of a list control in step with a MacroRows collection, which it watches as
 * observer from construction until destruction. Each observer callback rebuilds, inserts, removes
 * or re-shows the matching list item, or moves the list's selection to match. makeRow builds an
 * unstyled row of two labels and a numeric edit, and showEvent fills it only once it is in the
 * list. commitDelays works the other way, reading the typed delays back into the rows.
 */
#include "editors/macro_page/macro_event_rows_ui.h"

#include "ui/edit.h"
#include "ui/label.h"
#include "ui/list.h"

#include <json/writer.h>

namespace norvane {
namespace {

// The styles the skin gives the parts of a row.
const QString kKeyboardNameStyle = QStringLiteral("macro_label_keyboard_style");
const QString kMouseNameStyle = QStringLiteral("macro_label_mouse_style");
const QString kPressStyle = QStringLiteral("macro_label_down_style");
const QString kReleaseStyle = QStringLiteral("macro_label_up_style");
const QString kTextStyle = QStringLiteral("macro_label_text_style");
constexpr uint32_t kDelayEditBackground = 0xFF444444;
constexpr int kDelayEditMaxChars = 6;
// Keeps the delay edit clear of the list's scroll bar.
constexpr int kRowRightInset = 10;

// The child positions in the order makeRow adds them; childAt depends on that order.
enum RowPart { kNamePart, kStatePart, kDelayPart };

// Moves show a distance in the state label, not a press or release.
bool isMove(const MacroEvent& event)
{
    return event.type == MacroEventType::HorizontalMove || event.type == MacroEventType::VerticalMove;
}

bool isMouseEvent(const MacroEvent& event)
{
    return event.type == MacroEventType::MouseButton || isMove(event);
}

// StyledWriter gives indented JSON over several lines, not one compact line.
QString jsonTextOf(const MacroEvent& event)
{
    return QString::fromStdString(Json::StyledWriter().write(macroEventToJson(event)));
}

}  // namespace

MacroEventRowsUI::MacroEventRowsUI(MacroRows& rows, ui::List* list) : rows_(rows), list_(list)
{
    // The destructor clears this again, so the rows never call an observer that no longer exists.
    rows_.setObserver(this);
}

MacroEventRowsUI::~MacroEventRowsUI()
{
    rows_.setObserver(nullptr);
}

ui::Control* MacroEventRowsUI::rowAt(std::size_t index) const
{
    // A missing list or an index past the last item gives null, and every caller checks for it.
    if (list_ == nullptr || index >= static_cast<std::size_t>(list_->itemCount())) return nullptr;
    return list_->itemAt(static_cast<int>(index));
}

std::optional<std::size_t> MacroEventRowsUI::indexOfRow(const ui::Control* control) const
{
    if (list_ == nullptr) return std::nullopt;
    // Walks up from a label or edit inside a row until it reaches the ancestor whose parent is the
    // list; a control outside the list runs out of parents and gives none.
    for (; control != nullptr; control = control->parent()) {
        if (control->parent() == list_) {
            const int index = list_->indexOf(control);
            if (index >= 0) return static_cast<std::size_t>(index);
        }
    }
    return std::nullopt;
}

ui::Edit* MacroEventRowsUI::delayEditAt(std::size_t index) const
{
    ui::Control* row = rowAt(index);
    // Null when the third child is not an Edit.
    return row != nullptr ? dynamic_cast<ui::Edit*>(row->childAt(kDelayPart)) : nullptr;
}

QString MacroEventRowsUI::delayText(std::size_t index) const
{
    const ui::Edit* edit = delayEditAt(index);
    return edit != nullptr ? edit->text() : QString();
}

void MacroEventRowsUI::commitDelays()
{
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        ui::Edit* edit = delayEditAt(index);
        if (edit == nullptr) continue;
        // Per the header, an empty edit parses as 0.
        const uint16_t delay = parseMacroDelay(edit->text().toStdString());
        // A changed number goes into the rows; an unchanged one is only rewritten as its plain
        // number, for example an empty edit over a row with delay 0 comes to show "0".
        if (delay != rows_.at(index).delay) {
            rows_.setDelay(index, delay);
        } else if (edit->text() != QString::number(delay)) {
            edit->setText(QString::number(delay));
        }
    }
}

void MacroEventRowsUI::rowsReset()
{
    if (list_ == nullptr) return;
    // Builds all rows first and adds them in one call, then fills them, since styles reach a row
    // only once it is in the list.
    list_->removeAll();
    std::vector<std::unique_ptr<ui::Control>> rows;
    rows.reserve(rows_.size());
    for (std::size_t index = 0; index < rows_.size(); ++index) rows.push_back(makeRow());
    list_->addAll(std::move(rows));
    for (std::size_t index = 0; index < rows_.size(); ++index) showEvent(*rowAt(index), rows_.at(index));
    // A reset leaves no row selected.
    list_->selectItem(-1, false);
}

void MacroEventRowsUI::rowInserted(std::size_t index)
{
    if (list_ == nullptr) return;
    // Filled after the insert for the same reason as in rowsReset.
    ui::Control* row = list_->insert(static_cast<int>(index), makeRow());
    showEvent(*row, rows_.at(index));
}

void MacroEventRowsUI::rowRemoved(std::size_t index)
{
    if (ui::Control* row = rowAt(index)) list_->remove(row);
}

void MacroEventRowsUI::rowChanged(std::size_t index)
{
    if (ui::Control* row = rowAt(index)) showEvent(*row, rows_.at(index));
}

void MacroEventRowsUI::selectionChanged()
{
    if (list_ == nullptr) return;
    const std::optional<std::size_t> selected = rows_.selected();
    // No selection in the rows maps to index -1 in the list.
    list_->selectItem(selected ? static_cast<int>(*selected) : -1, false);
}

std::unique_ptr<ui::Control> MacroEventRowsUI::makeRow() const
{
    auto row = std::make_unique<ui::ListContainerElement>();
    row->setName(QString::fromLatin1(kRowName));
    row->setFixedHeight(kRowHeight);
    row->setAttribute(QStringLiteral("childvalign"), QStringLiteral("vcenter"));
    row->setAttribute(QStringLiteral("menu"), QStringLiteral("true"));
    row->setInset(QMargins(0, 0, kRowRightInset, 0));
    row->add(std::make_unique<ui::Label>());
    row->add(std::make_unique<ui::Label>());
    auto delay = std::make_unique<ui::Edit>();
    delay->setName(QString::fromLatin1(kDelayEditName));
    delay->setBkColor(kDelayEditBackground);
    delay->setFixedHeight(kDelayEditHeight);
    // The edit accepts only digits, at most kDelayEditMaxChars of them.
    delay->setNumberOnly(true);
    delay->setMaxLength(kDelayEditMaxChars);
    row->add(std::move(delay));
    return row;
}

void MacroEventRowsUI::showEvent(ui::Control& row, const MacroEvent& event) const
{
    row.setUserData(jsonTextOf(event));
    if (ui::Control* name = row.childAt(kNamePart)) {
        // The name text is a text key, not the shown words.
        name->setAttribute(QStringLiteral("style"), isMouseEvent(event) ? kMouseNameStyle : kKeyboardNameStyle);
        name->setTextIsKey(true);
        const std::string_view key = macroEventNameKey(event);
        name->setText(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    }
    if (ui::Control* state = row.childAt(kStatePart)) {
        if (isMove(event)) {
            state->setAttribute(QStringLiteral("style"), kTextStyle);
            state->setTextIsKey(false);
            // A move's distance is stored in the event's button field and shown as a plain number.
            state->setText(QString::number(event.button));
        } else {
            // The press and release styles carry their own text, if any.
            state->setTextIsKey(true);
            // Clears any move distance the row showed before, so the new style's own text can
            // appear.
            state->setText(QString());
            state->setAttribute(QStringLiteral("style"), event.down ? kPressStyle : kReleaseStyle);
        }
    }
    if (ui::Control* delay = row.childAt(kDelayPart)) {
        delay->setAttribute(QStringLiteral("style"), kTextStyle);
        delay->setText(QString::number(event.delay));
    }
}

}  // namespace norvane
