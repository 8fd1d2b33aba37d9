// The key assignment editor on the keyboard page, built from the shipped skins: what it shows of a
// key's code, what its controls build, key capture, and the lists and texts its skin must carry.
#include "device_pages_test_support.h"

#include "editors/key_function_catalogue.h"
#include "editors/pages/key_set_control_ui.h"
#include "ui/button.h"
#include "ui/combo.h"
#include "ui/edit.h"

#include <QLineEdit>

#include <functional>

namespace norvane::test {
namespace {

// Default code of the edited key in every test. With it as the assignment, the editor shows the
// default function page; the key name shown for key 0 is Esc whatever code is assigned.
constexpr KeyCode kEscDefault{0x20, 0x00, 0x29};

// Each test gets a fresh keyboard page built from the shipped skin and the key assignment editor
// it holds.
class KeySetControlTest : public DevicePagesTest {
protected:
    void SetUp() override
    {
        DevicePagesTest::SetUp();
        CDevicePageUI* page = createPages(kKeyboardRow).devicePage;
        editor = page->keyEditor();
        ASSERT_NE(editor, nullptr);
        // Macro codes below select list items by index, so "macro 2" needs at least three names.
        editor->setMacroNames({"one", "two", "three"});
    }

    // Lookups by skin control name; every name the tests pass must exist in the shipped skin.
    ui::Combo& combo(const char* name) { return *editor->find<ui::Combo>(QString::fromLatin1(name)); }
    ui::Edit& edit(const char* name) { return *editor->find<ui::Edit>(QString::fromLatin1(name)); }
    bool visible(const char* name) { return editor->findControl(QString::fromLatin1(name))->isVisible(); }
    // Index of the first selected modifier option among key_ComBox_check_0..4, or -1 when none is
    // selected, as for a modifier byte no option stands for (0x20, right Shift, in the first
    // test).
    int option()
    {
        for (int option = 0; option < 5; ++option) {
            if (editor->find<ui::Option>(QStringLiteral("key_ComBox_check_%1").arg(option))->isSelected()) return option;
        }
        return -1;
    }
    // Category number stored as user data on the current function list item; the tests expect it
    // to equal the index of the page shown in function_switch_tablayout.
    int shownCategory()
    {
        const ui::Combo& functions = combo("keyset_function_combo");
        return functions.itemUserData(functions.currentIndex()).toInt();
    }
    int shownPage() { return editor->find<ui::TabLayout>(QStringLiteral("function_switch_tablayout"))->currentIndex(); }
    // Chooses a function as the user would, without the main window behind the list.
    void chooseFunction(int category)
    {
        // Selects every item carrying the category, so with duplicates the last one stays
        // selected; with no match the list keeps its earlier choice.
        ui::Combo& functions = combo("keyset_function_combo");
        for (int item = 0; item < functions.count(); ++item) {
            if (functions.itemUserData(item).toInt() == category) functions.selectItem(item, false);
        }
        // Called explicitly so the page follows the selection made above.
        editor->showChosenFunctionPage();
    }

    // Set in SetUp, which asserts it is not null before any test runs.
    CKeySetControlUI* editor = nullptr;
};

// For each code, editKey picks the category and page, then the case's own check reads that page's
// controls; a case without a check tests only category and page.
TEST_F(KeySetControlTest, ShowsEachCodeOnItsPage)
{
    struct Case {
        const char* what;
        KeyCode code;
        int category;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Shift + A", {0x20, 0x02, 0x04}, kKeyboardKeyCategory,
         [&] {
             // Modifier byte 0x02 selects option 2, and key byte 0x04 shows as A.
             EXPECT_EQ(option(), 2);
             EXPECT_EQ(edit("keyset_keyboard_text_edit").text(), QStringLiteral("A"));
         }},
        {"right Shift + A", {0x20, 0x20, 0x04}, kKeyboardKeyCategory,
         [&] {
             // Modifier byte 0x20 matches none of the five options, yet the key byte still shows
             // as A.
             EXPECT_EQ(option(), -1);
             EXPECT_EQ(edit("keyset_keyboard_text_edit").text(), QStringLiteral("A"));
         }},
        {"volume up", {0x30, 0xE9, 0x00}, kMediaCategory, [&] { EXPECT_EQ(combo("keyset_media_combo").currentIndex(), 6); }},
        {"paste", {0x20, 0x10, 0x19}, kCombinationCategory,
         [&] { EXPECT_EQ(combo("keyset_combokey_combo").currentIndex(), 6); }},
        {"macro 1, three runs", {0x71, 0x01, 0x03}, kMacroCategory,
         [&] {
             // Second byte 0x01 selects macro item 1; first byte 0x71 selects the runs item, and
             // third byte 3 is the run count, which makes the count field visible.
             EXPECT_EQ(combo("keyset_macro_combo").currentIndex(), 1);
             EXPECT_EQ(combo("keyset_macro_over_combo").currentIndex(), kMacroRunsItem);
             EXPECT_TRUE(visible("keyset_macro_cycle_layout"));
             EXPECT_EQ(edit("keyset_macro_cycle_edit").text(), QStringLiteral("3"));
         }},
        {"macro 2 held", {0x70, 0x02, 0x01}, kMacroCategory,
         [&] {
             // First byte 0x70 leaves the runs item unselected, so the count field stays hidden.
             EXPECT_EQ(combo("keyset_macro_combo").currentIndex(), 2);
             EXPECT_FALSE(visible("keyset_macro_cycle_layout"));
         }},
        {"onboard macro key", {0xD0, 0xA2, 0x01}, kDefaultFunctionCategory, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The shown key name comes from the key number, not from the assigned code, so it is Esc
        // in every case.
        editor->editKey(KeyEntry{0, c.code, kEscDefault});
        EXPECT_EQ(editor->findControl(QStringLiteral("keyset_key_name"))->text(), QStringLiteral("Esc"));
        EXPECT_TRUE(visible("keyset_layout"));
        EXPECT_EQ(shownCategory(), c.category);
        EXPECT_EQ(shownPage(), c.category);
        if (c.check) c.check();
    }
}

// The keyboard's function list leaves out the mouse's functions: a key doing one of them shows no
// editor, as it has no page to show.
TEST_F(KeySetControlTest, AFunctionTheListLacksHidesTheEditor)
{
    editor->editKey(KeyEntry{0, KeyCode{0x13, 0x01, 0x00}, kEscDefault});
    EXPECT_FALSE(visible("keyset_layout"));
    // Editing a key whose code the list has brings the layout back, so the hiding lasts only for
    // that key.
    editor->editKey(KeyEntry{0, kEscDefault, kEscDefault});
    EXPECT_TRUE(visible("keyset_layout"));
    EXPECT_EQ(shownCategory(), kDefaultFunctionCategory);
}

TEST_F(KeySetControlTest, BuildsWhatThePagesHold)
{
    // Key number 5 and its default must come back unchanged in the built entry.
    editor->editKey(KeyEntry{5, kEscDefault, kEscDefault});

    chooseFunction(kMacroCategory);
    combo("keyset_macro_combo").selectItem(1, false);
    combo("keyset_macro_over_combo").selectItem(kMacroRunsItem, false);
    // Called by hand to show the count field for the runs item, as chooseFunction does for pages.
    editor->showMacroRunsField();
    EXPECT_TRUE(visible("keyset_macro_cycle_layout"));
    edit("keyset_macro_cycle_edit").setText(QStringLiteral("3"));
    // Macro item 1 and run count 3 give 0x71, 0x01, 0x03, the same code the first test reads back.
    EXPECT_EQ(editor->buildAssignment(), (KeyEntry{5, {0x71, 0x01, 0x03}, kEscDefault}));
    // Here over-list item 2 gives first byte 0x70 and third byte 0x02; the run count no longer
    // goes into the code.
    combo("keyset_macro_over_combo").selectItem(2, false);
    EXPECT_EQ(editor->buildAssignment().assignment, (KeyCode{0x70, 0x01, 0x02}));

    // The movement page exists for the devices whose list offers it.
    combo("keyset_function_combo").addItem(QStringLiteral("movement"), QStringLiteral("2"));
    // The added item's user data "2" is what chooseFunction matches against kMoveBurstCategory;
    // without it no item would be chosen.
    chooseFunction(kMoveBurstCategory);
    EXPECT_EQ(shownPage(), kMoveBurstCategory);
    edit("keyset_mouseswing_delay_edit").setText(QStringLiteral("20"));
    edit("keyset_mouseswing_speed_edit").setText(QStringLiteral("3"));
    edit("keyset_mouseswing_num_edit").setText(QStringLiteral("200"));
    combo("keyset_mouseswing_combo").selectItem(1, false);
    // The count 200 appears as the third byte, 0xC8.
    EXPECT_EQ(editor->buildAssignment().assignment, (KeyCode{0x11, 0x43, 0xC8}));

    chooseFunction(kDefaultFunctionCategory);
    // On the default page the built code is the key's default, whatever the other pages still
    // hold.
    EXPECT_EQ(editor->buildAssignment().assignment, kEscDefault);
}

TEST_F(KeySetControlTest, CapturedKeyJoinsTheChosenModifier)
{
    // The starting code has no modifier; option 2 is chosen afterwards, before any key is
    // captured.
    editor->editKey(KeyEntry{0, KeyCode{0x20, 0x00, 0x05}, kEscDefault});
    editor->find<ui::Option>(QStringLiteral("key_ComBox_check_2"))->setSelected(true, false);
    // Only a click starts the capture: the window never hands its first field the focus.
    EXPECT_EQ(edit("keyset_keyboard_text_edit").lineEdit()->focusPolicy(), Qt::ClickFocus);
    // Captured key 0x1E maps to A and is stored as key byte 0x04, while the edited key's modifier
    // stays 0.
    ASSERT_TRUE(editor->captureKey(CapturedKey{0x1E, false}));
    EXPECT_EQ(edit("keyset_keyboard_text_edit").text(), QStringLiteral("A"));
    EXPECT_EQ(editor->editedKey().assignment, (KeyCode{0x20, 0x00, 0x04}));
    // buildAssignment adds option 2's modifier 0x02 to the captured key.
    EXPECT_EQ(editor->buildAssignment().assignment, (KeyCode{0x20, 0x02, 0x04}));

    // A key the keyboard table does not know changes nothing.
    EXPECT_FALSE(editor->captureKey(CapturedKey{0x54, false}));
    EXPECT_EQ(edit("keyset_keyboard_text_edit").text(), QStringLiteral("A"));
    // The edited key now holds the 0x02 built above, so buildAssignment also stored its result in
    // the edited key.
    EXPECT_EQ(editor->editedKey().assignment, (KeyCode{0x20, 0x02, 0x04}));
}

TEST_F(KeySetControlTest, CancelAndDefaultShowTheKeptCodes)
{
    // Starts on volume up, which is media item 6, then picks item 7 without applying it.
    editor->editKey(KeyEntry{0, KeyCode{0x30, 0xE9, 0x00}, kEscDefault});
    combo("keyset_media_combo").selectItem(7, false);
    // showDefault changes only what is shown; the edited code still holds volume up.
    editor->showDefault();
    EXPECT_EQ(shownCategory(), kDefaultFunctionCategory);
    EXPECT_EQ(editor->editedKey().assignment, (KeyCode{0x30, 0xE9, 0x00}));
    // The choice that was never applied is dropped.
    editor->showCurrent();
    EXPECT_EQ(shownCategory(), kMediaCategory);
    EXPECT_EQ(combo("keyset_media_combo").currentIndex(), 6);
    EXPECT_EQ(editor->buildAssignment().assignment, (KeyCode{0x30, 0xE9, 0x00}));
}

TEST_F(KeySetControlTest, MacroListAndStartingValues)
{
    ui::Combo& macros = combo("keyset_macro_combo");
    EXPECT_EQ(macros.count(), 3);
    EXPECT_EQ(macros.itemText(2), QStringLiteral("three"));
    macros.selectItem(1, false);
    // Replacing the names rebuilds the list, and the earlier selection is dropped even though the
    // list now has one item.
    editor->setMacroNames({"only"});
    EXPECT_EQ(macros.count(), 1);
    EXPECT_EQ(macros.currentIndex(), -1);
    EXPECT_EQ(editor->macroCount(), 1u);

    edit("keyset_mousefire_interval_edit").setText(QStringLiteral("9"));
    combo("keyset_media_combo").selectItem(4, false);
    // resetFields restores the starting values: interval 50, count 2, runs 1 and the first item of
    // each list.
    editor->resetFields();
    EXPECT_EQ(edit("keyset_mousefire_interval_edit").text(), QStringLiteral("50"));
    EXPECT_EQ(edit("keyset_mousefire_num_edit").text(), QStringLiteral("2"));
    EXPECT_EQ(edit("keyset_macro_cycle_edit").text(), QStringLiteral("1"));
    for (const char* list : {"keyset_mousekey_combo", "keyset_mousedpi_combo", "keyset_media_combo", "keyset_system_combo",
                             "keyset_macro_combo", "keyset_macro_over_combo", "keyset_gunkey_combo", "keyset_combokey_combo"}) {
        EXPECT_EQ(combo(list).currentIndex(), 0) << list;
    }
}

// Each list of the skin is in the order of its function table, and every name the editor can show
// has its English and Chinese text.
TEST_F(KeySetControlTest, ListsFollowTheFunctionTablesAndEveryNameHasItsTexts)
{
    // Translation keys of a function table, in table order.
    const auto names = [](std::span<const KeyFunctionRow> table) {
        std::vector<QString> keys;
        for (const KeyFunctionRow& row : table) keys.push_back(QString::fromUtf8(row.nameKey));
        return keys;
    };
    const auto itemKeys = [&](const char* list) {
        std::vector<QString> keys;
        // Raw item texts are the untranslated keys, so they compare directly with the table names.
        for (int item = 0; item < combo(list).count(); ++item) keys.push_back(combo(list).itemRawText(item));
        return keys;
    };
    EXPECT_EQ(itemKeys("keyset_mousekey_combo"), names(mouseButtonTable()));
    EXPECT_EQ(itemKeys("keyset_mousedpi_combo"), names(dpiTable()));
    EXPECT_EQ(itemKeys("keyset_media_combo"), names(mediaTable()));
    EXPECT_EQ(itemKeys("keyset_system_combo"), names(systemTable()));
    EXPECT_EQ(itemKeys("keyset_combokey_combo"), names(comboTable()));
    // Gun key items are only counted against the gun key names, not compared one by one.
    EXPECT_EQ(itemKeys("keyset_gunkey_combo").size(), gunKeyNames().size());

    // Every key the editor can show: the keyboard table, the extra names, and what the skin's
    // controls carry.
    std::vector<QString> keys = names(keyboardTable());
    keys.push_back(QStringLiteral("keyboard_key_COLOR"));
    for (const char* name : gunKeyNames()) keys.push_back(QString::fromUtf8(name));
    for (const char* name : moveBurstDirectionNames()) keys.push_back(QString::fromUtf8(name));
    editor->forEach([&](ui::Control& control) {
        // Only texts flagged as keys are language keys; literal texts are skipped.
        if (!control.rawText().isEmpty() && control.textIsKey()) keys.push_back(control.rawText());
        // The macro list holds the macro names given in SetUp, not keys, so it is left out.
        if (auto* list = dynamic_cast<ui::Combo*>(&control); list != nullptr && list->name() != u"keyset_macro_combo") {
            for (int item = 0; item < list->count(); ++item) keys.push_back(list->itemRawText(item));
        }
    });
    // Added by name on top of what the controls carry.
    keys.push_back(QStringLiteral("keyset_capture_prompt_text"));
    for (const char* file : {"lan_en.xml", "lan_cn.xml"}) {
        SCOPED_TRACE(file);
        ui::LanguageManager& language = ui::LanguageManager::instance();
        // Clearing first keeps keys loaded from the English file from passing the check for the
        // Chinese one.
        language.clear();
        ASSERT_TRUE(language.load(QString::fromLatin1(file)).ok());
        for (const QString& key : keys) EXPECT_TRUE(language.hasKey(key)) << key.toStdString();
    }
}

}  // namespace
}  // namespace norvane::test
