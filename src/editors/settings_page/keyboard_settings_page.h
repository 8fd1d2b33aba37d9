#pragma once

#include "profiles/profile_records.h"

#include <QString>

namespace norvane {

namespace ui {
class Control;
}

// The keyboard's settings page as it shows the SystemStages record: the polling rate options
// "polling_rate_option_0..3", the repeat delay options "repeat_delay_check_0..3" with the label
// "repeat_delay_time_label1", the slider "repeat_rate_slider", the flags "6flag_option",
// "wflag_option" and "winlockflag_option", and the test field "repeat_input_richedit". It finds
// them by name under the page's root; what the skin lacks is left out. Showing never notifies, so
// only the user's own changes reach the main window.
class KeyboardSettingsPage {
public:
    explicit KeyboardSettingsPage(ui::Control* root = nullptr) : root_(root) {}
    void setRoot(ui::Control* root) { root_ = root; }

    // Selects option index (option 0 for an index outside 0..3) and clears the other three.
    void showPollingRate(int index);
    // The same for the repeat delay, and the label shows the delay in milliseconds.
    void showRepeatDelay(int index);
    void showRepeatRate(int value);
    // The slider's value; 0 without a slider.
    int repeatRate() const;
    // flagName: "6flag_option", "wflag_option" or "winlockflag_option".
    void showFlag(const QString& flagName, bool on);
    bool flag(const QString& flagName) const;
    void clearRepeatTest();
    void showRepeatHint();
    // Everything above from the record: the flags (on when not 0), the slider, the delay, the test
    // field emptied with its hint, the polling rate.
    void refreshSettingsPage(const SystemStages& stages);

private:
    ui::Control* find(const QString& name) const;
    void selectOneOf(const QString& prefix, int index);

    ui::Control* root_;
};

}  // namespace norvane
