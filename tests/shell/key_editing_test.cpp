// The key-editing sequence through the main window on the simulated keyboard: a key chosen on the
// key page, a choice in the key editor, the keyboard's key table, the profile document and the
// edit state; and key capture through the window's key events.
#include "key_editor_window_test.h"

#include "profiles/keyboard_profiledata.h"
#include "ui/edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

namespace norvane {
namespace {

constexpr size_t kF12 = 12;
constexpr size_t kKeyA = 64;
constexpr int kVolumeUpItem = 6;
constexpr std::array<uint8_t, 3> kVolumeUp{0x30, 0xE9, 0x00};
constexpr std::array<uint8_t, 3> kF12Default{0x20, 0x00, 0x45};
// The X11 key code of the A key on an evdev keyboard.
constexpr quint32 kX11KeycodeA = 38;

class KeyEditingTest : public test::KeyEditorWindowTest {
protected:
    void click(const QString& name) { page->find<ui::Button>(name)->activate(); }
    bool editOpen() { return page->findControl(QStringLiteral("key_butt_keysave"))->isEnabled(); }
    ui::Combo& combo(const char* name) { return *editor->find<ui::Combo>(QString::fromLatin1(name)); }
    // As the desktop delivers a key: to the top-level window, which passes it to the focused field.
    void pressKey(quint32 x11Keycode)
    {
        QLineEdit* field = editor->find<ui::Edit>(QStringLiteral("keyset_keyboard_text_edit"))->lineEdit();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, x11Keycode, 0, 0);
        QCoreApplication::sendEvent(field->window()->windowHandle(), &press);
    }
    void notifyCaptureField(const char* type)
    {
        window->dispatchNotify(ui::Notification{QString::fromLatin1(type), editor->findControl(QStringLiteral("keyset_keyboard_text_edit"))});
    }
};

TEST_F(KeyEditingTest, MediaChoiceIsWrittenToTheKeyboardAtOnce)
{
    ASSERT_EQ(keyboardCodeOf(kF12), kF12Default);
    openKey(kF12);
    EXPECT_TRUE(page->findControl(QStringLiteral("KeySetControlItem"))->isVisible());
    EXPECT_EQ(editor->editedKey().assignment, (KeyCode{0x20, 0x00, 0x45}));

    chooseFunction(kMediaCategory);
    combo("keyset_media_combo").selectItem(kVolumeUpItem);
    EXPECT_EQ(keyboardCodeOf(kF12), kVolumeUp);
    EXPECT_EQ(keyboardDevice()->KeyList()[kF12].assignment, (KeyCode{0x30, 0xE9, 0x00}));
    EXPECT_EQ(keyboardDevice()->Document().keyList()[kF12].assignment, (KeyCode{0x30, 0xE9, 0x00}));
    EXPECT_TRUE(editOpen());

    // Cancel shows what was applied and closes the edit; the keyboard keeps the key.
    combo("keyset_media_combo").selectItem(1, false);
    click(QStringLiteral("key_butt_keycancel"));
    EXPECT_EQ(combo("keyset_media_combo").currentIndex(), kVolumeUpItem);
    EXPECT_FALSE(editOpen());
    EXPECT_EQ(keyboardCodeOf(kF12), kVolumeUp);

    click(QStringLiteral("key_butt_keydefalut"));
    EXPECT_EQ(keyboardCodeOf(kF12), kF12Default);
    EXPECT_EQ(keyboardDevice()->KeyList()[kF12].assignment, (KeyCode{0x20, 0x00, 0x45}));
}

// What norvane-ctl info would show after the save: the keyboard's key table and the saved profile
// agree on the new function.
TEST_F(KeyEditingTest, SavedProfileHoldsWhatTheKeyboardHas)
{
    openKey(kF12);
    chooseFunction(kMediaCategory);
    combo("keyset_media_combo").selectItem(kVolumeUpItem);
    click(QStringLiteral("key_butt_prosave"));
    EXPECT_EQ(keyboardCodeOf(kF12), kVolumeUp);
    CKeyboardProfiledata stored;
    stored.load(keyboardDevice()->ProfilePath());
    EXPECT_EQ(stored.keyList()[kF12].assignment, (KeyCode{0x30, 0xE9, 0x00}));
}

TEST_F(KeyEditingTest, KeysOpenOnlyOnTheKeyPage)
{
    page->keyButton(kF12)->activate();  // the lighting page is shown first
    EXPECT_EQ(keyboardDevice()->SelectedKey(KeyLayer::First), -1);
    EXPECT_FALSE(page->findControl(QStringLiteral("KeySetControlItem"))->isVisible());
    openKey(kKeyA);
    EXPECT_EQ(keyboardDevice()->SelectedKey(KeyLayer::First), static_cast<int>(kKeyA));
    EXPECT_EQ(page->find<ui::TabLayout>(QStringLiteral("device_key_function_switch"))->currentIndex(), 1);
}

TEST_F(KeyEditingTest, ModifierAndCapturedKeyAreApplied)
{
    openKey(kF12);
    // The key page starts at the key itself: the key keeps working until another is pressed.
    chooseFunction(kKeyboardKeyCategory);
    EXPECT_EQ(keyboardCodeOf(kF12), kF12Default);
    EXPECT_EQ(editor->find<ui::Edit>(QStringLiteral("keyset_keyboard_text_edit"))->text(), QStringLiteral("F12"));
    page->find<ui::Option>(QStringLiteral("key_ComBox_check_1"))->activate();
    EXPECT_EQ(keyboardCodeOf(kF12), (std::array<uint8_t, 3>{0x20, 0x01, 0x45}));

    // The window's key events go to the editor while the capture field has the focus.
    notifyCaptureField("setfocus");
    pressKey(kX11KeycodeA);
    EXPECT_EQ(keyboardCodeOf(kF12), (std::array<uint8_t, 3>{0x20, 0x01, 0x04}));
    EXPECT_EQ(editor->find<ui::Edit>(QStringLiteral("keyset_keyboard_text_edit"))->text(), QStringLiteral("A"));

    notifyCaptureField("killfocus");
    pressKey(kX11KeycodeA + 1);  // S
    EXPECT_EQ(keyboardCodeOf(kF12), (std::array<uint8_t, 3>{0x20, 0x01, 0x04}));
}

}  // namespace
}  // namespace norvane
