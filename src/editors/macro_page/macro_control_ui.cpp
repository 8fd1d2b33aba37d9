/*
 * Runs the macro page. The name list mirrors a MacroStore entry for entry, so a list index is also
 * the entry index. The action list shows rows_, a MacroRows that is edited in place and drawn by
 * MacroEventRowsUI. host_ supplies confirmations, file dialogs, the key assignments and the input
 * hooks of a recording. openMacroFolder must run first; until then no command reads or writes a
 * macro. Every row edit commits typed delays, changes rows_ and saves the selected macro's events
 * through the store, and a recording feeds hook records through recorder_ into the same rows.
 */
#include "editors/macro_page/macro_control_ui.h"

#include "editors/macro_actions.h"
#include "ui/button.h"
#include "ui/control_factory.h"
#include "ui/edit.h"
#include "ui/list.h"

#include <QLineEdit>
#include <QWidget>

#include <chrono>

namespace norvane {
namespace {

const QString kNameList = QStringLiteral("macro_name_list");
const QString kNameEdit = QStringLiteral("macro_edit_macroname");
const QString kActionList = QStringLiteral("macro_action_list");
const QString kStartButton = QStringLiteral("macro_btn_starredio");
const QString kStopButton = QStringLiteral("macro_btn_stopredio");
const QString kFixedTimeCheck = QStringLiteral("macro_check_time");
const QString kFixedTimeEdit = QStringLiteral("macro_fixed_time_edit");
// Enabled only while a macro is selected.
const QString kMacroControls[] = {
    QStringLiteral("macro_action_layout"), QStringLiteral("mouse_move_layout"), QStringLiteral("macro_btn_export"),
    QStringLiteral("macro_btn_name_sub"), QStringLiteral("macro_btn_name_edit"),
};
// A recording keeps the mouse away from these and disables those.
const QString kMouseLockedWhileRecording[] = {QStringLiteral("macro_name_tab"), kActionList};
const QString kDisabledWhileRecording[] = {QStringLiteral("macro_tab_macroaction_edit"),
                                           QStringLiteral("macro_tab_macrodelay_edit")};
constexpr int kNameItemHeight = 30;

// Keeps only the low 32 bits of the steady clock's millisecond count, so the value wraps. It
// stamps the recorder's start and each recorded event.
uint32_t nowMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

QString qtText(const std::string& text)
{
    return QString::fromStdString(text);
}

// A name-list item: the macro's name, and its id as user data.
std::unique_ptr<ui::Control> makeNameItem(const MacroEntry& entry)
{
    auto item = std::make_unique<ui::ListLabelElement>();
    item->setFixedHeight(kNameItemHeight);
    item->setAttribute(QStringLiteral("textpadding"), QStringLiteral("12,0,8,0"));
    // The name is shown as typed, not looked up as a language key.
    item->setTextIsKey(false);
    item->setText(qtText(entry.name));
    item->setUserData(qtText(entry.id));
    return item;
}

}  // namespace

CMacroControlUI::CMacroControlUI() = default;

// The window that set up a recording ends it (and its hooks) before it takes its pages down.
CMacroControlUI::~CMacroControlUI() = default;

void CMacroControlUI::openMacroFolder(const std::string& folder)
{
    // Opening a folder replaces the store and rebuilds the list from the store's entries in order,
    // which keeps list and entry indices equal. Nothing is selected afterwards.
    store_ = std::make_unique<MacroStore>(folder);
    store_->loadList();
    ui::List* names = nameList();
    if (names != nullptr) {
        names->removeAll();
        for (const MacroEntry& entry : store_->entries()) names->add(makeNameItem(entry));
        names->selectItem(-1, false);
    }
    showListOrHint();
    showMacro(std::nullopt);
}

void CMacroControlUI::showListOrHint()
{
    ui::List* names = nameList();
    // A missing list counts as empty, so only the hint can show.
    const bool empty = names == nullptr || names->itemCount() == 0;
    if (names != nullptr) names->setVisible(!empty);
    if (Control* hint = findControl(QStringLiteral("macro_list_empty_hint"))) hint->setVisible(empty);
}

std::optional<std::size_t> CMacroControlUI::selectedMacro() const
{
    const ui::List* names = nameList();
    if (store_ == nullptr || names == nullptr || names->currentIndex() < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(names->currentIndex());
    // An index past the store's entries, or an item with no id in its user data, counts as no
    // selection.
    if (index >= store_->entries().size() || names->itemAt(names->currentIndex())->userData().isEmpty()) {
        return std::nullopt;
    }
    return index;
}

ui::List* CMacroControlUI::nameList() const
{
    return const_cast<CMacroControlUI*>(this)->find<ui::List>(kNameList);
}

ui::List* CMacroControlUI::actionList() const
{
    return const_cast<CMacroControlUI*>(this)->find<ui::List>(kActionList);
}

MacroRows& CMacroControlUI::editableRows()
{
    // rowsUI_ is made on first use and bound to rows_ and the action list. Every path that touches
    // rowsUI_ goes through here first.
    if (!rowsUI_) rowsUI_ = std::make_unique<MacroEventRowsUI>(rows_, actionList());
    return rows_;
}

void CMacroControlUI::setControlText(const QString& name, const QString& text)
{
    if (Control* control = findControl(name)) control->setText(text);
}

void CMacroControlUI::setMacroControlsEnabled(bool enabled)
{
    for (const QString& name : kMacroControls) {
        if (Control* control = findControl(name)) control->setEnabled(enabled);
    }
}

void CMacroControlUI::showMacro(std::optional<std::size_t> index)
{
    if (!index) {
        setMacroControlsEnabled(false);
        // With no macro selected, the controls are disabled and the rows are emptied.
        setControlText(kNameEdit, QStringLiteral(" "));
        editableRows().reset({});
        return;
    }
    setMacroControlsEnabled(true);
    // Events are read from the store each time, which is what lets cancelEdit drop unsaved
    // changes.
    editableRows().reset(store_->loadEvents(*index));
    setControlText(kNameEdit, qtText(store_->entries()[*index].name));
}

void CMacroControlUI::onMacroSelected()
{
    showMacro(selectedMacro());
}

void CMacroControlUI::appendAndSelectLastMacro()
{
    ui::List* names = nameList();
    // Relies on the store having appended the new macro as its last entry.
    if (names == nullptr || store_->entries().empty()) return;
    names->add(makeNameItem(store_->entries().back()));
    showListOrHint();
    names->selectItem(names->itemCount() - 1, false);
    onMacroSelected();
}

void CMacroControlUI::addMacro()
{
    if (store_ == nullptr || host_ == nullptr || !host_->confirm(QStringLiteral("message_text_28"))) return;
    // An empty result from the store means no macro was added, and the list is left alone.
    if (store_->addMacro().empty()) return;
    appendAndSelectLastMacro();
    host_->macroListChanged(MacroListChange::Added);
}

void CMacroControlUI::importMacro()
{
    if (store_ == nullptr || host_ == nullptr) return;
    const QString path = host_->openMacroFile();
    if (path.isEmpty() || store_->importMacro(path.toStdString()).empty()) return;
    appendAndSelectLastMacro();
    host_->macroListChanged(MacroListChange::Added);
}

void CMacroControlUI::renameMacro()
{
    const std::optional<std::size_t> index = selectedMacro();
    if (!index || host_ == nullptr) return;
    const auto* edit = find<ui::Edit>(kNameEdit);
    const std::string name = edit != nullptr ? edit->text().toStdString() : std::string();
    // Only a successful rename touches the list item and the edit. A taken name is reported, and
    // blank names or store errors change nothing.
    switch (store_->renameMacro(*index, name)) {
    case MacroStore::RenameResult::Renamed:
        nameList()->itemAt(static_cast<int>(*index))->setText(qtText(name));
        setControlText(kNameEdit, qtText(name));
        host_->macroListChanged(MacroListChange::Renamed);
        break;
    case MacroStore::RenameResult::NameTaken: host_->notice(QStringLiteral("message_text_5")); break;
    case MacroStore::RenameResult::BlankName:
    case MacroStore::RenameResult::ListUnreadable:
    case MacroStore::RenameResult::NoSuchMacro: break;
    }
}

void CMacroControlUI::deleteMacro()
{
    const std::optional<std::size_t> index = selectedMacro();
    if (!index || host_ == nullptr || !host_->confirm(QStringLiteral("message_text_4"))) return;
    // A macro that a key uses needs a second confirmation.
    if (host_->macroInUse(*index) && !host_->confirm(QStringLiteral("message_text_2"))) return;
    // Nothing has changed up to here. The keys follow the list before it changes, so that no
    // key is ever left naming the wrong macro.
    const bool keysChanged = host_->removeMacroAssignments(*index);
    store_->deleteMacro(*index);
    ui::List* names = nameList();
    names->remove(names->itemAt(static_cast<int>(*index)));
    showListOrHint();
    // After a delete, the first remaining macro is selected. With none left, the name edit is
    // cleared, replacing the blank that showMacro put there.
    if (names->itemCount() > 0) {
        names->selectItem(0, false);
        showMacro(selectedMacro());
    } else {
        showMacro(std::nullopt);
        setControlText(kNameEdit, QString());
    }
    // The host is told whether key assignments changed as well.
    host_->macroListChanged(keysChanged ? MacroListChange::DeletedFromKeys : MacroListChange::Deleted);
}

void CMacroControlUI::exportMacro()
{
    const std::optional<std::size_t> index = selectedMacro();
    if (!index || host_ == nullptr) return;
    const QString path = host_->saveMacroFile();
    // An empty path exports nothing.
    if (!path.isEmpty()) store_->exportMacro(*index, path.toStdString());
}

void CMacroControlUI::saveMacro()
{
    // Calling editableRows makes sure rowsUI_ exists, and delays typed into the rows are committed
    // before the events are read.
    editableRows();
    rowsUI_->commitDelays();
    // Nothing is written unless a macro is selected.
    if (const std::optional<std::size_t> index = selectedMacro()) store_->saveEvents(*index, rows_.events());
}

void CMacroControlUI::cancelEdit()
{
    onMacroSelected();
}

template <typename Command>
void CMacroControlUI::editRows(Command command)
{
    MacroRows& rows = editableRows();
    rowsUI_->commitDelays();
    // The command returns whether it changed the rows, and the macro is saved only when it did.
    if (command(rows)) saveMacro();
}

void CMacroControlUI::onRowSelected(int index)
{
    // A negative list index clears the row selection.
    editableRows().select(index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt);
}

void CMacroControlUI::moveRowUp()
{
    editRows([](MacroRows& rows) { return rows.moveSelectedUp(); });
}

void CMacroControlUI::moveRowDown()
{
    editRows([](MacroRows& rows) { return rows.moveSelectedDown(); });
}

void CMacroControlUI::moveRowToTop()
{
    editRows([](MacroRows& rows) { return rows.moveSelectedToTop(); });
}

void CMacroControlUI::moveRowToBottom()
{
    editRows([](MacroRows& rows) { return rows.moveSelectedToBottom(); });
}

void CMacroControlUI::deleteRow()
{
    editRows([](MacroRows& rows) { return rows.deleteSelected(); });
}

void CMacroControlUI::deleteAllRows()
{
    editRows([](MacroRows& rows) { return rows.deleteAll(); });
}

void CMacroControlUI::onDelayEdited()
{
    saveMacro();
}

void CMacroControlUI::insertMove(const QString& buttonName)
{
    const std::optional<MoveInsertButton> button = moveInsertButton(buttonName.toStdString());
    if (!button) return;
    const auto* edit = find<ui::Edit>(QString::fromLatin1(button->distanceEdit.data(),
                                                          static_cast<qsizetype>(button->distanceEdit.size())));
    // A missing distance edit reads as empty text, which parses to distance 0. The new row takes
    // the recorder's fixed delay.
    const std::string distance = edit != nullptr ? edit->text().toStdString() : std::string();
    editRows([&](MacroRows& rows) {
        norvane::insertMove(rows, *button, distance, recorder_.fixedDelay());
        return true;
    });
}

bool CMacroControlUI::selectRowOf(const ui::Control* control)
{
    editableRows();
    // The row's control is mapped back to its row index; a control outside the rows selects
    // nothing.
    const std::optional<std::size_t> index = rowsUI_->indexOfRow(control);
    if (!index) return false;
    rows_.select(index);
    return true;
}

bool CMacroControlUI::onMenuItem(const QString& itemName)
{
    const std::optional<MacroMenuItem> item = macroMenuItem(itemName.toStdString());
    // Returning false tells the caller the item is not one of this page's.
    if (!item) return false;
    switch (item->kind) {
    case MacroMenuItem::Kind::InsertButton:
        editRows([&](MacroRows& rows) {
            insertButtonAction(rows, item->button, item->action, recorder_.fixedDelay());
            return true;
        });
        break;
    case MacroMenuItem::Kind::Record: {
        const auto* fixedTime = find<ui::Option>(kFixedTimeCheck);
        const bool fixed = fixedTime != nullptr && fixedTime->isSelected();
        // With the fixed-time check on, a record-time choice becomes constant time; for example,
        // "redio_later_record_time" then records after the row with ConstantTime. The
        // constant-time and ignore-time choices are kept as they are.
        startRecording(item->delayMode == DelayMode::RecordTime && fixed ? DelayMode::ConstantTime : item->delayMode,
                       item->placement);
        break;
    }
    // The replace edit records over the selected row without timing.
    case MacroMenuItem::Kind::ReplaceEdit: startRecording(DelayMode::IgnoreTime, RecordPlacement::Replace); break;
    }
    return true;
}

void CMacroControlUI::startRecordingAtEnd()
{
    const auto* fixedTime = find<ui::Option>(kFixedTimeCheck);
    const bool fixed = fixedTime != nullptr && fixedTime->isSelected();
    startRecording(fixed ? DelayMode::ConstantTime : DelayMode::RecordTime, RecordPlacement::Append);
}

uint16_t CMacroControlUI::readFixedDelayEdit()
{
    auto* edit = find<ui::Edit>(kFixedTimeEdit);
    if (edit == nullptr) return recorder_.fixedDelay();
    // The recorder reads the edit's text. When it returns text to show, the edit is rewritten with
    // that text and the cursor is put at its end.
    if (const std::optional<std::string> shown = recorder_.readFixedDelay(edit->text().toStdString())) {
        edit->setText(qtText(*shown));
        edit->lineEdit()->setCursorPosition(static_cast<int>(shown->size()));
    }
    return recorder_.fixedDelay();
}

void CMacroControlUI::startRecording(DelayMode mode, RecordPlacement placement)
{
    // Only one recording runs at a time, and only into a selected macro.
    if (recording_ || host_ == nullptr || !selectedMacro()) return;
    editableRows();
    // Typed delays are committed before the recording adds rows.
    rowsUI_->commitDelays();
    recorder_.start(mode, nowMs());
    // The fixed delay is read from the edit at every start, so a changed edit takes effect.
    if (mode == DelayMode::ConstantTime) readFixedDelayEdit();
    lockPage(true);
    // The page is locked before the host starts its hooks and unlocked again if that fails.
    // recording_ is set only on success, so hook records that arrive before then are ignored.
    if (!host_->startRecording(placement)) {
        lockPage(false);
        return;
    }
    recording_ = placement;
}

void CMacroControlUI::stopRecording()
{
    if (!recording_) return;
    // Clearing recording_ first makes any hook records that still arrive be ignored; the rows are
    // saved once, at the end.
    recording_.reset();
    lockPage(false);
    if (host_ != nullptr) host_->stopRecording();
    saveMacro();
}

void CMacroControlUI::lockPage(bool locked)
{
    for (const QString& name : kMouseLockedWhileRecording) {
        if (Control* control = findControl(name)) control->setMouseEnabled(!locked);
    }
    for (const QString& name : kDisabledWhileRecording) {
        if (Control* control = findControl(name)) control->setEnabled(!locked);
    }
    if (Control* start = findControl(kStartButton)) start->setVisible(!locked);
    if (Control* stop = findControl(kStopButton)) stop->setVisible(locked);
}

ScreenRect CMacroControlUI::stopButtonRect() const
{
    const Control* stop = const_cast<CMacroControlUI*>(this)->findControl(kStopButton);
    // A hidden stop button, or one without a widget, gives an empty rectangle.
    if (stop == nullptr || stop->widget() == nullptr || !stop->widget()->isVisible()) return {};
    const QWidget* widget = stop->widget();
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    // The rectangle is in screen coordinates and is handed to the recorder with each mouse record.
    return ScreenRect{topLeft.x(), topLeft.y(), topLeft.x() + widget->width(), topLeft.y() + widget->height()};
}

void CMacroControlUI::afterRecorded(RecordResult result)
{
    // Scrolling waits for a timer, which is scheduled only when a row was added.
    if (result == RecordResult::Added) setTimer(kScrollTimer, kScrollDelayMs);
}

void CMacroControlUI::recordKey(RecordPlacement placement, intptr_t wParam, intptr_t lParam)
{
    if (!recording_ || lParam == 0) return;
    // lParam carries the address of the hook's keyboard record; a value of 0 is ignored.
    const auto& record = *reinterpret_cast<const KeyboardHookRecord*>(lParam);
    afterRecorded(recorder_.recordKey(placement, static_cast<uint32_t>(wParam), record, editableRows(), nowMs()));
}

void CMacroControlUI::recordButton(RecordPlacement placement, intptr_t wParam, intptr_t lParam)
{
    if (!recording_ || lParam == 0) return;
    const auto& record = *reinterpret_cast<const MouseHookRecord*>(lParam);
    afterRecorded(
        recorder_.recordButton(placement, static_cast<uint32_t>(wParam), record, stopButtonRect(), editableRows(), nowMs()));
}

void CMacroControlUI::onTimer(int id)
{
    // Other timers go to the base layout.
    if (id != kScrollTimer) {
        HorizontalLayout::onTimer(id);
        return;
    }
    // The scroll timer fires once: it is killed before it brings the current row into view.
    killTimer(id);
    ui::List* list = actionList();
    if (list != nullptr && list->currentIndex() >= 0) list->ensureVisible(list->currentIndex());
}

void registerMacroControlClass()
{
    // The creator makes a new CMacroControlUI each time the factory is asked for kClassName.
    ui::ControlFactory::instance().registerClass(QString::fromLatin1(CMacroControlUI::kClassName),
                                                 [] { return std::make_unique<CMacroControlUI>(); });
}

}  // namespace norvane
