/*
 * Shows the keyboard's system settings on its page and reads back the repeat-rate slider and the
 * flag options. Each control is found by name under the root when needed, and none is kept between
 * calls. Every setter therefore works on whatever the skin currently holds and does nothing for a
 * control it lacks.
 */
#include "editors/settings_page/keyboard_settings_page.h"

#include "editors/keyboard_system_settings.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/language_manager.h"
#include "ui/progress.h"

namespace norvane {
namespace {

// Each prefix is followed by the option's number to name one control of a group.
const QString kPollingRatePrefix = QStringLiteral("polling_rate_option_");
const QString kRepeatDelayPrefix = QStringLiteral("repeat_delay_check_");
const QString kRepeatDelayLabel = QStringLiteral("repeat_delay_time_label1");
const QString kRepeatRateSlider = QStringLiteral("repeat_rate_slider");
const QString kRepeatTestField = QStringLiteral("repeat_input_richedit");
const QString kKey6Flag = QStringLiteral("6flag_option");
const QString kWFlag = QStringLiteral("wflag_option");
const QString kWinFlag = QStringLiteral("winlockflag_option");
// Language keys, looked up through the language manager, not shown as they are.
const QString kRepeatDelayTextKey = QStringLiteral("Repeat_Delay_Time");
const QString kRepeatHintKey = QStringLiteral("Repeat_input_text");

}  // namespace

ui::Control* KeyboardSettingsPage::find(const QString& name) const
{
    // Without a root every lookup fails, so every method of the page does nothing and the getters
    // return their defaults.
    return root_ != nullptr ? root_->findControl(name) : nullptr;
}

void KeyboardSettingsPage::selectOneOf(const QString& prefix, int index)
{
    // The index is first mapped by shownSystemOption, so exactly one option of the group ends up
    // selected. Controls of the group that are missing are skipped.
    const int shown = shownSystemOption(index);
    for (int option = 0; option < kSystemOptionCount; ++option) {
        if (auto* control = dynamic_cast<ui::Option*>(find(prefix + QString::number(option)))) {
            control->setSelected(option == shown, false);
        }
    }
}

void KeyboardSettingsPage::showPollingRate(int index)
{
    selectOneOf(kPollingRatePrefix, index);
}

void KeyboardSettingsPage::showRepeatDelay(int index)
{
    selectOneOf(kRepeatDelayPrefix, index);
    if (ui::Control* label = find(kRepeatDelayLabel)) {
        // The label gets composed text, so it must not treat it as a language key: the resolved
        // caption, then the delay in milliseconds, then "ms".
        label->setTextIsKey(false);
        label->setText(ui::LanguageManager::instance().resolve(kRepeatDelayTextKey) + QString::number(repeatDelayMs(index)) +
                       QStringLiteral("ms"));
    }
}

void KeyboardSettingsPage::showRepeatRate(int value)
{
    // A control of another class under this name counts as missing.
    if (auto* slider = dynamic_cast<ui::Slider*>(find(kRepeatRateSlider))) slider->setValue(value);
}

int KeyboardSettingsPage::repeatRate() const
{
    const auto* slider = dynamic_cast<const ui::Slider*>(find(kRepeatRateSlider));
    return slider != nullptr ? slider->value() : 0;
}

void KeyboardSettingsPage::showFlag(const QString& flagName, bool on)
{
    if (auto* option = dynamic_cast<ui::Option*>(find(flagName))) option->setSelected(on, false);
}

bool KeyboardSettingsPage::flag(const QString& flagName) const
{
    const auto* option = dynamic_cast<const ui::Option*>(find(flagName));
    return option != nullptr && option->isSelected();
}

void KeyboardSettingsPage::clearRepeatTest()
{
    if (ui::Control* field = find(kRepeatTestField)) field->setText(QString());
}

void KeyboardSettingsPage::showRepeatHint()
{
    // The hint is passed as its language key, not as resolved text.
    if (auto* field = dynamic_cast<ui::Edit*>(find(kRepeatTestField))) field->setPromptText(kRepeatHintKey);
}

void KeyboardSettingsPage::refreshSettingsPage(const SystemStages& stages)
{
    showFlag(kWinFlag, stages.winFlag != 0);
    showFlag(kWFlag, stages.wFlag != 0);
    showFlag(kKey6Flag, stages.key6Flag != 0);
    showRepeatRate(stages.repeat);
    showRepeatDelay(stages.repeatDelay);
    // The test field is emptied before its hint is set, so that the hint can show.
    clearRepeatTest();
    showRepeatHint();
    showPollingRate(stages.pollingRate);
}

}  // namespace norvane
