// The macro page in the main window over the simulated keyboard, offscreen: the commands that
// reach beyond the page (profiles, the keyboard, message boxes, file dialogs, hook messages).
#include "macro_page_test.h"
#include "message_box_answers.h"

#include "editors/hook_messages.h"
#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "profiles/keyboard_profiledata.h"
#include "shell/simulation_plug_message.h"
#include "ui/edit.h"
#include "ui/popup_menu.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include <fstream>
#include <future>
#include <iterator>
#include <thread>

namespace norvane {
namespace {

constexpr KeyCode macroKey(uint8_t macro)
{
    return KeyCode{0x70, macro, 0};
}

std::vector<KeyEntry> keyListOf(const std::string& profilePath)
{
    CKeyboardProfiledata document;
    document.loadOther(profilePath);
    return document.otherKeyList();
}

void setKeys(const std::string& profilePath, const std::vector<std::pair<std::size_t, KeyCode>>& assignments)
{
    CKeyboardProfiledata document;
    document.loadOther(profilePath);
    std::vector<KeyEntry> keys = document.otherKeyList();
    for (const auto& [key, code] : assignments) keys.at(key).assignment = code;
    document.setOtherKeyList(keys);
    document.saveOther(profilePath);
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MacroEditorTest : public test::MacroPageTest {};

// Key numbers of A, S, Q and W on the keyboard page.
constexpr std::size_t kKeyA = 64;
constexpr std::size_t kKeyS = 65;
constexpr std::size_t kKeyQ = 43;
constexpr std::size_t kKeyW = 44;

TEST_F(MacroEditorTest, DeletingAMacroThatKeysUseRenumbersEveryProfileAndWritesTheCurrentOneToTheKeyboard)
{
    openMacroPage();
    const std::vector<MacroEvent> third{test::keyEvent(0x06, true, 12), test::keyEvent(0x06, false, 0)};
    createMacros({{"first", {test::keyEvent(0x04, true, 1)}}, {"second", {test::keyEvent(0x05, true, 2)}}, {"third", third}});

    // The current profile plays the second and third macro on A and S; a second profile plays
    // them on Q and W.
    CDeviceProfileUI& profiles = *page()->profileControl();
    ASSERT_TRUE(profiles.addProfile());
    const std::string current = profiles.list().currentProfilePath();
    const std::string other = profiles.profileFilePath(1);
    ASSERT_NE(current, other);
    setKeys(other, {{kKeyQ, macroKey(1)}, {kKeyW, macroKey(2)}});
    std::vector<KeyEntry> keys = keyboardDevice()->KeyList();
    keys[kKeyA].assignment = macroKey(2);
    keys[kKeyS].assignment = macroKey(1);
    keyboardDevice()->SetKeyList(keys);
    keyboardDevice()->SaveProfile();
    const KeyCode defaultS = keys[kKeyS].defaultAssignment;
    const KeyCode defaultQ = keyListOf(other)[kKeyQ].defaultAssignment;

    selectMacro(1);
    test::MessageBoxAnswers boxes(1);
    click(QStringLiteral("macro_btn_name_sub"));
    EXPECT_EQ(boxes.shownTexts, (std::vector<QString>{QStringLiteral("message_text_4"), QStringLiteral("message_text_2")}));

    // The third macro is the second now, in both profile files and in the keys of the device.
    EXPECT_EQ(keyListOf(current)[kKeyA].assignment, macroKey(1));
    EXPECT_EQ(keyListOf(current)[kKeyS].assignment, defaultS);
    EXPECT_EQ(keyListOf(other)[kKeyW].assignment, macroKey(1));
    EXPECT_EQ(keyListOf(other)[kKeyQ].assignment, defaultQ);
    EXPECT_EQ(keyboardDevice()->KeyList()[kKeyA].assignment, macroKey(1));
    EXPECT_EQ(keyboardDevice()->MacroNames(), (std::vector<std::string>{"first", "third"}));

    // The keyboard plays the third macro's events on A, as the only macro of its image.
    EXPECT_TRUE(macroMemoryHolds({macroImageEvents(third)}));
    EXPECT_EQ(keyTableCode(kKeyA), macroKey(0));
    EXPECT_EQ(keyTableCode(kKeyS), defaultS);

    // The first macro left is selected.
    EXPECT_EQ(editor()->selectedMacro(), 0u);
    EXPECT_EQ(editor()->rows().events(), std::vector<MacroEvent>{test::keyEvent(0x04, true, 1)});
}

// Without macros a hint stands where the list is; the list comes back with the first macro and
// gives way to the hint again when the last one goes.
TEST_F(MacroEditorTest, AnEmptyMacroListSaysHowToStart)
{
    openMacroPage();
    const auto hintShown = [&] {
        const bool hint = editor()->findControl(QStringLiteral("macro_list_empty_hint"))->isVisible();
        EXPECT_NE(hint, editor()->findControl(QStringLiteral("macro_name_list"))->isVisible());
        return hint;
    };
    editor()->openMacroFolder(keyboardDevice()->DataFolder());
    EXPECT_TRUE(hintShown());
    createMacros({{"only", {test::keyEvent(0x04, true, 1)}}});
    EXPECT_FALSE(hintShown());
    selectMacro(0);
    test::MessageBoxAnswers accept(1);
    click(QStringLiteral("macro_btn_name_sub"));
    EXPECT_TRUE(keyboardDevice()->MacroNames().empty());
    EXPECT_TRUE(hintShown());
}

TEST_F(MacroEditorTest, DeclinedDeletionChangesNothing)
{
    openMacroPage();
    createMacros({{"only", {test::keyEvent(0x04, true, 1)}}});
    std::vector<KeyEntry> keys = keyboardDevice()->KeyList();
    keys[kKeyA].assignment = macroKey(0);
    keyboardDevice()->SetKeyList(keys);
    selectMacro(0);
    {
        test::MessageBoxAnswers refuse(0);
        click(QStringLiteral("macro_btn_name_sub"));
        EXPECT_EQ(refuse.shownTexts, std::vector<QString>{QStringLiteral("message_text_4")});
    }
    keyboard().clearTrace();
    int asked = 0;
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [&] {
        for (ui::Window* open : ui::Window::allWindows()) {
            if (auto* box = dynamic_cast<CMsgWnd*>(open); box != nullptr && box->isRunningModal()) box->close(++asked == 1 ? 1 : 0);
        }
    });
    answers.start(10);
    click(QStringLiteral("macro_btn_name_sub"));
    EXPECT_EQ(asked, 2);  // the delete question, then the one about the keys, which was refused
    EXPECT_EQ(keyboardDevice()->KeyList()[kKeyA].assignment, macroKey(0));
    EXPECT_EQ(keyboardDevice()->MacroNames(), std::vector<std::string>{"only"});
    const std::vector<uint8_t> requests = test::requestsOver(keyboard(), sim::Link::Wired);
    EXPECT_FALSE(test::contains(requests, CommandCode::WriteMacroImage));
    EXPECT_FALSE(test::contains(requests, CommandCode::WriteKeyTable));
}

TEST_F(MacroEditorTest, TheActionMenuAndTheMoveButtonsInsertAndSave)
{
    openMacroPage();
    createMacros({{"moves", {test::keyEvent(0x04, true, 7), test::keyEvent(0x04, false, 0)}}});
    selectMacro(0);

    // A right click on the first row selects it and opens the menu there.
    editor()->find<ui::List>(QStringLiteral("macro_action_list"))->itemAt(0)->sendNotify(QStringLiteral("menu"));
    ASSERT_NE(window->macroEditors().actionMenu(), nullptr);
    EXPECT_EQ(editor()->rows().selected(), 0u);
    ASSERT_TRUE(window->macroEditors().actionMenu()->choose(QStringLiteral("left_click")));

    editor()->find<ui::Edit>(QStringLiteral("mouse_y_down_edit"))->setText(QStringLiteral("300"));
    click(QStringLiteral("macro_inset_movedownkey_btn"));

    const auto left = [](bool down) { return MacroEvent{MacroEventType::MouseButton, 1, down, 50}; };
    const std::vector<MacroEvent> expected{test::keyEvent(0x04, true, 7), left(true), left(false),
                                           MacroEvent{MacroEventType::VerticalMove, 44, false, 50},
                                           test::keyEvent(0x04, false, 0)};
    EXPECT_EQ(editor()->rows().events(), expected);
    EXPECT_EQ(savedEvents(0), expected);
    // The rows show what they hold: the move's distance in its state label, the delays in their edits.
    const ui::Control* move = editor()->find<ui::List>(QStringLiteral("macro_action_list"))->itemAt(3);
    EXPECT_EQ(move->childAt(1)->text(), QStringLiteral("44"));
    EXPECT_EQ(move->childAt(2)->text(), QStringLiteral("50"));

    // A delay edit that loses the focus saves the macro.
    ui::Control* firstDelay = editor()->find<ui::List>(QStringLiteral("macro_action_list"))->itemAt(0)->childAt(2);
    firstDelay->setText(QStringLiteral("123"));
    firstDelay->sendNotify(QStringLiteral("killfocus"));
    EXPECT_EQ(savedEvents(0).front().delay, 123);

    // A delay typed into a row goes into the file when the row commands run.
    editor()->find<ui::List>(QStringLiteral("macro_action_list"))->itemAt(4)->childAt(2)->setText(QStringLiteral("70000"));
    click(QStringLiteral("macro_btn_uptop"));  // the selected move row goes first
    EXPECT_EQ(savedEvents(0).front(), (MacroEvent{MacroEventType::VerticalMove, 44, false, 50}));
    EXPECT_EQ(savedEvents(0).back().delay, 65535);
}

TEST_F(MacroEditorTest, ImportAndExportGoThroughTheFileDialogs)
{
    openMacroPage();
    const std::string source = data.file("Fire.mac");
    {
        MacroStore scratch(data.path());
        scratch.addMacro();
        scratch.saveEvents(0, {test::keyEvent(0x09, true, 33)});
        std::filesystem::rename(data.path() + "/" + scratch.entries()[0].id + ".mac", source);
    }
    // Types the path into every file dialog that opens while the answer lives and accepts it; a
    // dialog that did not take the answer yet (its folder still being read) gets it again.
    const auto answerDialog = [](const std::string& path) {
        auto timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setText(QString::fromStdString(path));
            } else {
                dialog->selectFile(QString::fromStdString(path));
            }
            static_cast<QDialog*>(dialog)->accept();
        });
        timer->start(20);
        return timer;
    };

    auto opening = answerDialog(source);
    click(QStringLiteral("macro_btn_import"));
    ASSERT_EQ(editor()->store()->entries().size(), 1u);
    EXPECT_EQ(editor()->store()->entries()[0].name, "Fire");
    EXPECT_EQ(editor()->selectedMacro(), 0u);
    EXPECT_EQ(editor()->rows().events(), std::vector<MacroEvent>{test::keyEvent(0x09, true, 33)});
    EXPECT_EQ(keyboardDevice()->MacroNames(), std::vector<std::string>{"Fire"});

    const std::string target = data.file("copy.mac");
    opening.reset();
    auto saving = answerDialog(target);
    click(QStringLiteral("macro_btn_export"));
    EXPECT_EQ(readText(target), readText(source));
}

TEST_F(MacroEditorTest, RenamingToATakenNameIsRefusedWithItsMessage)
{
    openMacroPage();
    createMacros({{"alpha", {}}, {"beta", {}}});
    selectMacro(1);
    test::MessageBoxAnswers boxes;
    editor()->find<ui::Edit>(QStringLiteral("macro_edit_macroname"))->setText(QStringLiteral("ALPHA"));
    click(QStringLiteral("macro_btn_name_edit"));
    EXPECT_EQ(boxes.shownTexts, std::vector<QString>{QStringLiteral("message_text_5")});
    editor()->find<ui::Edit>(QStringLiteral("macro_edit_macroname"))->setText(QStringLiteral("gamma"));
    click(QStringLiteral("macro_btn_name_edit"));
    EXPECT_EQ(keyboardDevice()->MacroNames(), (std::vector<std::string>{"alpha", "gamma"}));
    EXPECT_EQ(editor()->find<ui::List>(QStringLiteral("macro_name_list"))->itemAt(1)->text(), QStringLiteral("gamma"));
}

TEST_F(MacroEditorTest, ChoosingAnotherDeviceEndsTheRecording)
{
    auto backend = std::make_shared<test::KeyboardAndMouseBackend>();
    backend->keyboard().plug(sim::Link::Wired);
    backend->plugMouse(true);
    openWindow(DeviceAccess{backend, backend->monitor(), {}, {}});
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 2 && window->activeDevice() == keyboardDevice(); }));
    page()->selectFunctionTab(1);
    createMacros({{"recorded", {}}});
    selectMacro(0);
    test::MessageBoxAnswers notices;
    click(QStringLiteral("macro_btn_starredio"));
    CMacroControlUI* recorder = editor();
    ASSERT_TRUE(recorder->isRecording());

    // The arrows beside the selector stay usable while it is locked.
    window->find<ui::Button>(QStringLiteral("device_select_prev"))->activate();
    EXPECT_EQ(window->activeDevice(), mouseDevice());
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(window->findControl(QStringLiteral("device_select_layout"))->isEnabled());
}

// A hook message carries the address of a record in this process: from another program it would
// make the window read whatever that number points at.
TEST_F(MacroEditorTest, HookMessagesFromOtherProgramsAreDroppedAndThoseOfTheHooksRecorded)
{
    openMacroPage();
    createMacros({{"recorded", {}}});
    selectMacro(0);
    test::MessageBoxAnswers notices;  // on this desktop the hooks see only this program's windows
    click(QStringLiteral("macro_btn_starredio"));
    ASSERT_TRUE(editor()->isRecording());
    EXPECT_FALSE(window->findControl(QStringLiteral("device_select_layout"))->isEnabled());

    const uint32_t keyMessage = registeredMessageId("WM_HOOK_KEY_KBMACRO_MSG");
    ASSERT_TRUE(isHookRecordMessage(keyMessage));
    const WindowHandle endpoint = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    ASSERT_TRUE(endpoint.valid());
    std::future<SendResult> sent = std::async(std::launch::async, [&] {
        return sendMessage(endpoint, WindowMessage{keyMessage, WM_KEYDOWN, 0x10, {}}, 3000);
    });
    ASSERT_TRUE(test::processEventsUntil([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
    EXPECT_EQ(sent.get().status, SendStatus::Answered);
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_TRUE(editor()->rows().empty());

    KeyboardHookRecord keyA;
    keyA.scanCode = 0x1E;
    ui::Window::sendTo(window->id(), static_cast<int>(keyMessage), WM_KEYDOWN, reinterpret_cast<intptr_t>(&keyA));
    EXPECT_EQ(editor()->rows().events(), std::vector<MacroEvent>{test::keyEvent(0x04, true, 0)});

    click(QStringLiteral("macro_btn_stopredio"));
    EXPECT_FALSE(editor()->isRecording());
    EXPECT_TRUE(window->findControl(QStringLiteral("device_select_layout"))->isEnabled());
    EXPECT_EQ(savedEvents(0), editor()->rows().events());
}

}  // namespace
}  // namespace norvane
