#pragma once

#include "editors/key_assignment_rules.h"
#include "editors/key_capture.h"
#include "profiles/profile_records.h"
#include "ui/container.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvane {

// The key assignment editor of a device page, built from "XML/CustomControlXML/KeySetControl.xml"
// (whose root is this class, "KeySetControl"). It shows what the key being edited does and turns
// the user's choice on its pages back into a code; the main window routes the controls'
// notifications to it and stores the result with the device. Controls the skin leaves out are
// skipped by every operation.
//
// The function list "keyset_function_combo" offers the categories the skin chooses (each item's
// user data is its category number) and "function_switch_tablayout" holds one page per category,
// in category order.
class CKeySetControlUI : public ui::VerticalLayout {
public:
    static constexpr const char* kClassName = "KeySetControl";

    QString className() const override { return QString::fromLatin1(kClassName); }

    // Starts the edit of one key: keeps its assignment and default, sets every page to its
    // starting values (the key page to the key's factory key) and shows the assignment.
    void editKey(const KeyEntry& key);
    // Shows the key's default assignment; the current one is unchanged.
    void showDefault();
    // Shows the current assignment again, dropping what was changed on the pages since.
    void showCurrent();
    void setCurrent(uint16_t position, KeyCode code);
    // Reads the pages, keeps the result as the current assignment and returns the key with it.
    KeyEntry buildAssignment();
    // What the pages give now, without keeping it.
    KeyCode pendingAssignment();
    // Fills the macro list with the macros in list order, nothing chosen.
    void setMacroNames(const std::vector<std::string>& names);
    void resetFields();

    // A key pressed while the capture field had the focus: named in the field and made the current
    // assignment (with the modifier option chosen). False, and nothing changed, for a key the
    // keyboard table does not know.
    bool captureKey(const CapturedKey& key);

    // A function chosen in the function list: its page is shown.
    void showChosenFunctionPage();
    // A repeat mode chosen: the number of runs is asked for only with "a number of runs".
    void showMacroRunsField();

    const KeyEntry& editedKey() const { return key_; }
    std::size_t macroCount() const { return macroCount_; }

protected:
    void init() override;

private:
    KeyAssignmentForm readForm();
    void writeForm(const KeyAssignmentForm& form);
    // Shows a code and returns the code kept for it (see showAssignment).
    KeyCode show(KeyCode code);
    void showCategory(int category);

    int chosenItem(const QString& comboName);
    void chooseItem(const QString& comboName, int item);
    QString fieldText(const QString& editName);
    void setFieldText(const QString& editName, const std::string& text);
    BurstFields readBurst(const QString& prefix);
    void writeBurst(const QString& prefix, const BurstFields& fields);

    KeyEntry key_;
    std::size_t macroCount_ = 0;
    // The key named in the capture field and the modifiers no option stands for: the page's
    // state that its controls show but do not hold.
    std::optional<std::size_t> keyRow_;
    uint8_t hiddenModifiers_ = 0;
};

// Registers "KeySetControl" with the control factory.
void registerKeySetControlClass();

}  // namespace norvane
