// norvane-ctl while the program runs: the tool finds the program's single-instance lock held and
// has the main window run its commands on the window's keyboard, so that the two never use the
// keyboard at once and the window shows what the commands change.
#include "connected_keyboard_test.h"

#include "controls/device_key_button_ui.h"
#include "models/default_key_code_table.h"
#include "platform/named_mutex.h"
#include "shell/program_instance.h"

#include <QProcess>

namespace norvane {
namespace {

struct CtlRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs norvane-ctl while the window goes on handling its messages.
CtlRun runCtl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(NORVANE_CTL), arguments);
    EXPECT_TRUE(process.waitForStarted(5000));
    EXPECT_TRUE(test::processEventsUntil([&] { return process.state() == QProcess::NotRunning; }, 30000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

class CtlRequestsTest : public test::ConnectedKeyboardTest {
protected:

    // The code the simulated keyboard performs for a key: at the position of its factory code.
    KeyCode performedCode(size_t keyNumber)
    {
        return keyboard().withMemory([&](const sim::KeyboardMemory& memory) {
            for (size_t position = 0; position < sim::kKeyCount; ++position) {
                const uint8_t* factory = &memory.factoryKeyTable[position * 3];
                if (KeyCode{factory[0], factory[1], factory[2]} != DefaultKeyCodeTable[keyNumber]) continue;
                const uint8_t* performed = &memory.keyTable[position * 3];
                return KeyCode{performed[0], performed[1], performed[2]};
            }
            return KeyCode{};
        });
    }

    // The lock the entry point takes for the program's whole run.
    NamedMutex instance{kInstanceMutexName};
};

TEST_F(CtlRequestsTest, KeysSetReachesTheKeyboardThroughTheWindowWhichShowsTheNewAssignment)
{
    ASSERT_TRUE(instance.owned());
    constexpr size_t kCapsLock = 63;
    ASSERT_EQ(page().keyButton(kCapsLock)->keyFlag(), 0);

    const CtlRun set = runCtl({"--simulate", "trace", "keys", "set", "CapsLock", "A"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "CapsLock: A\n");
    // The exchanges were the window's, on its link to the keyboard.
    EXPECT_EQ(set.err.rfind("命令\n", 0), 0u) << set.err;
    EXPECT_GT(requestCount(CommandCode::WriteKeyTable), 0u);

    EXPECT_EQ(performedCode(kCapsLock), (KeyCode{0x20, 0x00, 0x04}));
    EXPECT_EQ(keyboardDevice()->KeyList()[kCapsLock].assignment, (KeyCode{0x20, 0x00, 0x04}));
    EXPECT_EQ(page().keyButton(kCapsLock)->keyFlag(), 1);
    EXPECT_EQ(storedKeyboardSection()["KeyList"][static_cast<Json::ArrayIndex>(kCapsLock)]["Assignment"].asUInt(), 0x200004u);

    const CtlRun keys = runCtl({"keys"});
    EXPECT_NE(keys.out.find("\nCapsLock      A  (factory: "), std::string::npos) << keys.out;
}

TEST_F(CtlRequestsTest, ProfilesSelectSwitchesTheWindowsProfileList)
{
    ASSERT_TRUE(profiles().addProfile());
    const CtlRun select = runCtl({"profiles", "select", "PROFILE2"});
    EXPECT_EQ(select.status, 0) << select.err;
    EXPECT_EQ(select.out, "profile profile2 selected\n");
    EXPECT_EQ(profileCombo().currentIndex(), 1);
    EXPECT_EQ(keyboardDevice()->ProfilePath(), keyboardDevice()->DataFolder() + profiles().currentProfileId() + ".Json");
    EXPECT_EQ(runCtl({"profiles"}).out, "  Profile1\n* profile2\n");
}

TEST_F(CtlRequestsTest, BadNamesComeBackAsOneLineWithStatusTwo)
{
    keyboard().clearTrace();
    const CtlRun run = runCtl({"keys", "set", "Capslok", "A"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("norvane-ctl: unknown key \"Capslok\" (closest: CapsLock, ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_EQ(requestCount(CommandCode::WriteKeyTable), 0u);
}

// A program on the hardware does not take a request for the simulated keyboard, which the tool
// would otherwise have run on the user's own keyboard.
class CtlOnHardwareTest : public test::DeviceWindowTest {};

TEST_F(CtlOnHardwareTest, RequestsForTheSimulatedKeyboardAreRefused)
{
    const NamedMutex instance(kInstanceMutexName);
    auto backend = std::make_shared<test::KeyboardAndMouseBackend>();
    backend->keyboard().plug(sim::Link::Wired);
    openWindow(DeviceAccess{backend, backend->monitor(), {}, {}});
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 1; }));

    const CtlRun refused = runCtl({"--simulate", "profiles"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "norvane-ctl: the running program uses the keyboard itself, not the simulated one; leave out --simulate or end the program\n");
    EXPECT_EQ(runCtl({"profiles"}).out, "* Profile1\n");
}

}  // namespace
}  // namespace norvane
