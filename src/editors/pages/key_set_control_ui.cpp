/*
 * Shows one key's assignment in named child controls of the page and turns those controls back
 * into a KeyCode. Every change takes the same path: readForm gathers the controls into a
 * KeyAssignmentForm, a namespace function (resetFields, presetKeyPage, showAssignment,
 * buildAssignment or captureKeyRow) works on the form, and writeForm puts it back. key_ holds the
 * key's position, default and stored assignment. keyRow_ and hiddenModifiers_ keep the parts of
 * the form that no control holds, and macroCount_, set by setMacroNames, goes to the functions
 * that build or show an assignment.
 */
#include "editors/pages/key_set_control_ui.h"

#include "editors/key_function_catalogue.h"
#include "ui/button.h"
#include "ui/combo.h"
#include "ui/control_factory.h"
#include "ui/edit.h"

#include <QLineEdit>

namespace norvane {
namespace {

const QString kLayout = QStringLiteral("keyset_layout");
const QString kKeyNameLabel = QStringLiteral("keyset_key_name");
const QString kFunctionCombo = QStringLiteral("keyset_function_combo");
const QString kFunctionPages = QStringLiteral("function_switch_tablayout");
const QString kMouseButtonCombo = QStringLiteral("keyset_mousekey_combo");
const QString kMoveBurstPrefix = QStringLiteral("keyset_mouseswing_");
const QString kWheelBurstPrefix = QStringLiteral("keyset_mousewheel_");
const QString kDpiCombo = QStringLiteral("keyset_mousedpi_combo");
const QString kClickIntervalEdit = QStringLiteral("keyset_mousefire_interval_edit");
const QString kClickCountEdit = QStringLiteral("keyset_mousefire_num_edit");
const QString kKeyNameEdit = QStringLiteral("keyset_keyboard_text_edit");
const QString kModifierOptionPrefix = QStringLiteral("key_ComBox_check_");
const QString kMediaCombo = QStringLiteral("keyset_media_combo");
const QString kSystemCombo = QStringLiteral("keyset_system_combo");
const QString kMacroCombo = QStringLiteral("keyset_macro_combo");
const QString kRepeatModeCombo = QStringLiteral("keyset_macro_over_combo");
const QString kMacroRunsLayout = QStringLiteral("keyset_macro_cycle_layout");
const QString kMacroRunsEdit = QStringLiteral("keyset_macro_cycle_edit");
const QString kGunKeyCombo = QStringLiteral("keyset_gunkey_combo");
const QString kCombinationCombo = QStringLiteral("keyset_combokey_combo");

QString modifierOptionName(int option)
{
    return kModifierOptionPrefix + QString::number(option);
}

}  // namespace

void CKeySetControlUI::init()
{
    // Capture runs while the capture field has the focus, so only a click may give it the focus:
    // never the window taking its first focusable field when it is activated, nor the Tab key.
    if (auto* keyName = find<ui::Edit>(kKeyNameEdit)) keyName->lineEdit()->setFocusPolicy(Qt::ClickFocus);
}

// The label takes its name from the default code. Every field is cleared and passed through
// presetKeyPage with the default code before the current assignment is shown, so that fields the
// assignment leaves alone do not keep what the previous key put there.
void CKeySetControlUI::editKey(const KeyEntry& key)
{
    key_ = key;
    if (Control* name = findControl(kKeyNameLabel)) {
        const char* nameKey = keyboardNameOfCode(key.defaultAssignment);
        name->setText(nameKey != nullptr ? QString::fromUtf8(nameKey) : QString());
    }
    KeyAssignmentForm form = readForm();
    // Qualified so that it reaches the namespace function and not this class's member of the same
    // name.
    norvane::resetFields(form);
    presetKeyPage(form, key.defaultAssignment);
    writeForm(form);
    // The code that show returns, not the one passed in, becomes the stored assignment that
    // buildAssignment and pendingAssignment start from.
    key_.assignment = show(key_.assignment);
}

void CKeySetControlUI::showDefault()
{
    // The result is dropped, so the stored assignment stays as it was and showCurrent can bring it
    // back.
    show(key_.defaultAssignment);
}

void CKeySetControlUI::showCurrent()
{
    key_.assignment = show(key_.assignment);
}

void CKeySetControlUI::setCurrent(uint16_t position, KeyCode code)
{
    key_.position = position;
    key_.assignment = code;
}

KeyEntry CKeySetControlUI::buildAssignment()
{
    // The form's current state becomes the stored assignment, so a later showCurrent shows it.
    key_.assignment = pendingAssignment();
    return key_;
}

KeyCode CKeySetControlUI::pendingAssignment()
{
    return norvane::buildAssignment(readForm(), key_.assignment, key_.defaultAssignment, macroCount_);
}

void CKeySetControlUI::setMacroNames(const std::vector<std::string>& names)
{
    // The count is kept even when the combo is missing, since building and showing an assignment
    // use it.
    macroCount_ = names.size();
    auto* combo = find<ui::Combo>(kMacroCombo);
    if (combo == nullptr) return;
    combo->removeAllItems();
    for (const std::string& name : names) combo->addItem(QString::fromStdString(name));
    combo->selectItem(-1, false);
}

void CKeySetControlUI::resetFields()
{
    KeyAssignmentForm form = readForm();
    norvane::resetFields(form);
    writeForm(form);
}

bool CKeySetControlUI::captureKey(const CapturedKey& key)
{
    // The form is written back only when the scan code matches a keyboard row and captureKeyRow
    // gives a code; otherwise neither the page nor key_ changes and the result is false.
    const std::optional<std::size_t> row = findKeyboardRowByScanCode(key.scanCode, key.extended);
    if (!row) return false;
    KeyAssignmentForm form = readForm();
    const std::optional<KeyCode> code = captureKeyRow(form, *row);
    if (!code) return false;
    writeForm(form);
    // The captured code becomes the assignment, and the key's position stays as it was.
    setCurrent(key_.position, *code);
    return true;
}

void CKeySetControlUI::showChosenFunctionPage()
{
    showCategory(readForm().category);
}

void CKeySetControlUI::showMacroRunsField()
{
    // The runs field is visible only while the repeat mode combo has kMacroRunsItem chosen.
    if (Control* runs = findControl(kMacroRunsLayout)) runs->setVisible(chosenItem(kRepeatModeCombo) == kMacroRunsItem);
}

KeyAssignmentForm CKeySetControlUI::readForm()
{
    KeyAssignmentForm form;
    if (auto* functions = find<ui::Combo>(kFunctionCombo)) {
        bool ok = false;
        // The category is the user data of the chosen item, not its index; data that is not an
        // integer gives kNoChoice.
        const int category = functions->itemUserData(functions->currentIndex()).toInt(&ok);
        form.category = ok ? category : kNoChoice;
    }
    form.mouseButton = chosenItem(kMouseButtonCombo);
    form.moveBurst = readBurst(kMoveBurstPrefix);
    form.wheelBurst = readBurst(kWheelBurstPrefix);
    form.dpi = chosenItem(kDpiCombo);
    form.clickInterval = fieldText(kClickIntervalEdit).toStdString();
    form.clickCount = fieldText(kClickCountEdit).toStdString();
    form.modifierOption = kNoChoice;
    // Options are checked in order, so the last selected one wins; with none selected the value
    // stays kNoChoice.
    for (int option = 0; option < kModifierOptionCount; ++option) {
        const auto* check = find<ui::Option>(modifierOptionName(option));
        if (check != nullptr && check->isSelected()) form.modifierOption = option;
    }
    // The key row and the hidden modifiers have no control of their own, so they pass through
    // members.
    form.keyRow = keyRow_;
    form.hiddenModifiers = hiddenModifiers_;
    form.media = chosenItem(kMediaCombo);
    form.system = chosenItem(kSystemCombo);
    form.macro = chosenItem(kMacroCombo);
    form.repeatMode = chosenItem(kRepeatModeCombo);
    form.macroRuns = fieldText(kMacroRunsEdit).toStdString();
    form.gunKey = chosenItem(kGunKeyCombo);
    form.combination = chosenItem(kCombinationCombo);
    return form;
}

void CKeySetControlUI::writeForm(const KeyAssignmentForm& form)
{
    chooseItem(kMouseButtonCombo, form.mouseButton);
    writeBurst(kMoveBurstPrefix, form.moveBurst);
    writeBurst(kWheelBurstPrefix, form.wheelBurst);
    chooseItem(kDpiCombo, form.dpi);
    setFieldText(kClickIntervalEdit, form.clickInterval);
    setFieldText(kClickCountEdit, form.clickCount);
    for (int option = 0; option < kModifierOptionCount; ++option) {
        if (auto* check = find<ui::Option>(modifierOptionName(option))) check->setSelected(option == form.modifierOption, false);
    }
    // Set before the capture field, which shows the name of the row now stored.
    keyRow_ = form.keyRow;
    hiddenModifiers_ = form.hiddenModifiers;
    if (auto* keyName = find<ui::Edit>(kKeyNameEdit)) {
        const std::optional<KeyFunctionRow> row = keyRow_ ? keyboardRow(*keyRow_) : std::nullopt;
        // The name is a language key, so that it follows the language.
        keyName->setTextIsKey(true);
        keyName->setText(row ? QString::fromUtf8(row->nameKey) : QString());
    }
    chooseItem(kMediaCombo, form.media);
    chooseItem(kSystemCombo, form.system);
    chooseItem(kMacroCombo, form.macro);
    chooseItem(kRepeatModeCombo, form.repeatMode);
    setFieldText(kMacroRunsEdit, form.macroRuns);
    // Runs after the repeat mode is chosen, so the runs field follows the new mode.
    showMacroRunsField();
    chooseItem(kGunKeyCombo, form.gunKey);
    chooseItem(kCombinationCombo, form.combination);
}

KeyCode CKeySetControlUI::show(KeyCode code)
{
    KeyAssignmentForm form = readForm();
    // showAssignment fills the form for the code and returns the code the page keeps, which
    // callers store.
    const KeyCode kept = showAssignment(form, code, key_.defaultAssignment, macroCount_);
    writeForm(form);
    showCategory(form.category);
    return kept;
}

void CKeySetControlUI::showCategory(int category)
{
    int item = kNoChoice;
    auto* functions = find<ui::Combo>(kFunctionCombo);
    if (functions != nullptr) {
        for (int index = 0; index < functions->count(); ++index) {
            bool ok = false;
            // Checking ok keeps an item with non-numeric data, which toInt reads as 0, from
            // matching category 0.
            if (functions->itemUserData(index).toInt(&ok) == category && ok) {
                item = index;
                break;
            }
        }
    }
    // When no item matches, the whole layout is hidden and the combo and tab pages stay as they
    // were.
    if (Control* layout = findControl(kLayout)) layout->setVisible(item != kNoChoice);
    if (item == kNoChoice) return;
    functions->selectItem(item, false);
    // The tab page is picked by the category number itself, not by the combo item index.
    if (auto* pages = find<ui::TabLayout>(kFunctionPages)) pages->selectItem(category);
}

int CKeySetControlUI::chosenItem(const QString& comboName)
{
    const auto* combo = find<ui::Combo>(comboName);
    // A missing combo reads as kNoChoice.
    return combo != nullptr ? combo->currentIndex() : kNoChoice;
}

void CKeySetControlUI::chooseItem(const QString& comboName, int item)
{
    auto* combo = find<ui::Combo>(comboName);
    if (combo == nullptr) return;
    // An item the list does not have leaves nothing chosen.
    if (!combo->selectItem(item, false)) combo->selectItem(kNoChoice, false);
}

QString CKeySetControlUI::fieldText(const QString& editName)
{
    const auto* edit = find<ui::Edit>(editName);
    return edit != nullptr ? edit->text() : QString();
}

void CKeySetControlUI::setFieldText(const QString& editName, const std::string& text)
{
    if (auto* edit = find<ui::Edit>(editName)) edit->setText(QString::fromStdString(text));
}

BurstFields CKeySetControlUI::readBurst(const QString& prefix)
{
    // Control names are the prefix plus a suffix: keyset_mouseswing_ with num_edit gives
    // keyset_mouseswing_num_edit. writeBurst uses the same four names.
    return BurstFields{chosenItem(prefix + QStringLiteral("combo")), fieldText(prefix + QStringLiteral("num_edit")).toStdString(),
                       fieldText(prefix + QStringLiteral("delay_edit")).toStdString(),
                       fieldText(prefix + QStringLiteral("speed_edit")).toStdString()};
}

void CKeySetControlUI::writeBurst(const QString& prefix, const BurstFields& fields)
{
    chooseItem(prefix + QStringLiteral("combo"), fields.direction);
    setFieldText(prefix + QStringLiteral("num_edit"), fields.count);
    setFieldText(prefix + QStringLiteral("delay_edit"), fields.delay);
    setFieldText(prefix + QStringLiteral("speed_edit"), fields.speed);
}

void registerKeySetControlClass()
{
    // Lets the control factory build this page control from its class name.
    ui::ControlFactory::instance().registerClass(QString::fromLatin1(CKeySetControlUI::kClassName),
                                                 [] { return std::make_unique<CKeySetControlUI>(); });
}

}  // namespace norvane
