// Profiles that follow the application in front, in the main window over the simulated keyboard,
// with the windows of two test applications on a private X server. The server has no window
// manager: the test sets the root window's _NET_ACTIVE_WINDOW as one would.
#include "../connected_keyboard_test.h"

#include "profiles/keyboard_profiledata.h"
#include "shell/application_name_wnd.h"
#include "ui/popup_menu.h"

#include <json/writer.h>

#include <QAction>
#include <QMenu>
#include <QProcess>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <cstdlib>

namespace norvane {
namespace {

constexpr size_t kKeyA = 64;
// Key A performs B in the linked profile.
constexpr KeyCode kLinkedCode{0x20, 0x00, 0x05};

class ApplicationLinkTest : public test::ConnectedKeyboardTest {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no Xvfb server could be started";
        ConnectedKeyboardTest::SetUp();
        ASSERT_TRUE(window->applicationLinks().following());
    }

    void TearDown() override
    {
        for (const std::unique_ptr<QProcess>& application : applications) {
            application->closeWriteChannel();
            application->waitForFinished(5000);
        }
        ConnectedKeyboardTest::TearDown();
    }

    // Starts a test application program and returns the id of its window once it is mapped.
    unsigned long startApplication(const char* program, const QStringList& arguments)
    {
        auto& application = applications.emplace_back(std::make_unique<QProcess>());
        application->start(QString::fromLatin1(program), arguments);
        EXPECT_TRUE(application->waitForStarted(5000)) << program;
        EXPECT_TRUE(test::processEventsUntil([&] { return application->canReadLine(); }, 10000)) << program;
        const QList<QByteArray> words = application->readLine().trimmed().split(' ');
        return words.size() == 2 && words[0] == "window" ? words[1].toULong() : 0;
    }

    // Makes the window the active one, as a window manager does.
    static void activate(unsigned long window)
    {
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const long value = static_cast<long>(window);
        XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
        XCloseDisplay(display);
    }

    // The code the simulated keyboard's key table holds for the key.
    KeyCode performedCode(size_t keyNumber)
    {
        const size_t position = keyboardDevice()->KeyMaps().keyIndex[keyNumber];
        return keyboard().withMemory([&](const sim::KeyboardMemory& memory) {
            return KeyCode{memory.keyTable[3 * position], memory.keyTable[3 * position + 1], memory.keyTable[3 * position + 2]};
        });
    }

    // A second profile whose key A performs kLinkedCode, chosen by hand and shown.
    void chooseLinkedProfileByHand()
    {
        defaultCode = performedCode(kKeyA);
        ASSERT_NE(defaultCode, kLinkedCode);
        ASSERT_TRUE(profiles().addProfile());
        CKeyboardProfiledata stored;
        stored.setProfilePath(profiles().profileFilePath(1));
        stored.load(profiles().profileFilePath(1));
        std::vector<KeyEntry> keys = stored.keyList();
        keys[kKeyA].assignment = kLinkedCode;
        stored.setKeyList(keys);
        stored.save();
        chooseByHand(1);
        ASSERT_TRUE(keyboardOn(1, kLinkedCode));
    }

    void chooseByHand(int index)
    {
        profileCombo().selectItem(index, true);
        ASSERT_TRUE(test::processEventsUntil([&] { return keyboardDevice()->ProfilePath() == profiles().profileFilePath(index); }));
    }

    // Whether the keyboard has the profile loaded and its key A performs the code.
    testing::AssertionResult keyboardOn(int profile, KeyCode code)
    {
        if (test::processEventsUntil(
                [&] { return keyboardDevice()->ProfilePath() == profiles().profileFilePath(profile) && performedCode(kKeyA) == code; },
                5000)) {
            return testing::AssertionSuccess();
        }
        const KeyCode performed = performedCode(kKeyA);
        return testing::AssertionFailure() << "the keyboard has " << keyboardDevice()->ProfilePath() << " loaded, its key A performs "
                                           << int{performed.code0} << " " << int{performed.code1} << " " << int{performed.code2};
    }

    Json::Value storedEntry(int index) const { return readjsonFile(profiles().list().listFilePath())["profilelist"][index]; }

    std::vector<std::unique_ptr<QProcess>> applications;
    KeyCode defaultCode;
};

TEST_F(ApplicationLinkTest, AWindowOfTheLinkedApplicationBringsItsProfileAndAnotherBringsTheHandChosenOneBack)
{
    const unsigned long alpha = startApplication(NORVANE_TEST_APPLICATION_ALPHA, {"alpha", "Alpha"});
    const unsigned long beta = startApplication(NORVANE_TEST_APPLICATION_BETA, {"beta", "Beta"});
    ASSERT_NE(alpha, 0u);
    ASSERT_NE(beta, 0u);
    chooseLinkedProfileByHand();

    // The menu offers the applications that have windows, by their program's name.
    click("profile_link_btn");
    ui::PopupMenu* menu = window->applicationLinks().menu();
    ASSERT_NE(menu, nullptr);
    QStringList offered;
    for (const QAction* action : menu->menu()->actions()) offered << action->text();
    EXPECT_EQ(offered.mid(0, 2), (QStringList{"norvane-test-app-alpha", "norvane-test-app-beta"}));
    ASSERT_TRUE(menu->choose(QStringLiteral("profile_link_app_0")));
    EXPECT_EQ(storedEntry(1)["profileislink"], 1);
    EXPECT_EQ(storedEntry(1)["profilelinkmame"], "norvane-test-app-alpha");
    EXPECT_EQ(storedEntry(0)["profileislink"], 0);
    EXPECT_EQ(page().findControl(QStringLiteral("profile_link_btn"))->text(), QStringLiteral("norvane-test-app-alpha"));

    chooseByHand(0);
    ASSERT_TRUE(keyboardOn(0, defaultCode));
    // The window goes to the tray; the keyboard still follows.
    window->hide();
    keyboard().clearTrace();
    activate(alpha);
    EXPECT_TRUE(keyboardOn(1, kLinkedCode));
    EXPECT_EQ(profileCombo().currentIndex(), 1);
    activate(beta);
    EXPECT_TRUE(keyboardOn(0, defaultCode));

    // Another window of no linked application: the profile is current and is not written again.
    const size_t settingsWrites = requestCount(CommandCode::WriteSettingsBlock);
    activate(0);
    test::processEventsUntil([] { return false; }, 700);
    EXPECT_EQ(requestCount(CommandCode::WriteSettingsBlock), settingsWrites);
}

// A name typed in matches a window's class where the window names no process; the switch waits
// while a key edit is open.
TEST_F(ApplicationLinkTest, ATypedNameMatchesTheWindowClassAndAnOpenEditHoldsTheSwitch)
{
    const unsigned long gamma = startApplication(NORVANE_TEST_APPLICATION_ALPHA, {"--no-pid", "gamma-game", "GammaGame"});
    ASSERT_NE(gamma, 0u);
    chooseLinkedProfileByHand();

    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        for (ui::Window* open : ui::Window::allWindows()) {
            auto* question = dynamic_cast<CApplicationNameWnd*>(open);
            if (question == nullptr || !question->isRunningModal()) continue;
            question->findControl(QStringLiteral("app_link_name_edit"))->setText(QStringLiteral(" gammagame "));
            question->find<ui::Button>(QStringLiteral("confirm_btn"))->activate();
        }
    });
    answer.start(5);
    click("profile_link_btn");
    ASSERT_NE(window->applicationLinks().menu(), nullptr);
    ASSERT_TRUE(window->applicationLinks().menu()->choose(QStringLiteral("profile_link_other")));
    EXPECT_TRUE(test::processEventsUntil([&] { return storedEntry(1)["profilelinkmame"] == "gammagame"; }));

    chooseByHand(0);
    window->setEditState(false, false);
    activate(gamma);
    test::processEventsUntil([] { return false; }, 700);
    EXPECT_EQ(keyboardDevice()->ProfilePath(), profiles().profileFilePath(0));
    window->setEditState(false, true);
    EXPECT_TRUE(keyboardOn(1, kLinkedCode));
}

}  // namespace
}  // namespace norvane
