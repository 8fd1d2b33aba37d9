/*
 * Checks how the device reacts to codes the simulated keyboard sends on its event interfaces. Each
 * code goes out through sendEvent, the device's event thread handles it and arms a timer on the
 * list entry, and the test reads the delay that timer got. The timer only tells the user interface
 * thread to act later, so several tests call SyncOnDeviceEvent themselves to run the work it would
 * start. Every test of this suite first opens the wired command link and runs SyncOnConnect, so
 * the tables and the profile file exist before any event arrives.
 */
#include "keyboard_device_fixture.h"

#include "models/key_marks.h"
#include "platform/debug_log.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

using test::KeyboardDeviceTest;

// Delay in milliseconds that the event thread gives the device event timer; send's result is
// compared with it.
constexpr long kSyncDelayMs = 50;

class KeyboardEventsTest : public KeyboardDeviceTest {
protected:
    void SetUp() override
    {
        KeyboardDeviceTest::SetUp();
        ASSERT_TRUE(openLink(sim::Link::Wired));
        // The link must be open before this sync, which reads the keyboard through the command
        // channel and creates the profile file that later tests read and rewrite.
        device->SyncOnConnect();
    }

    // Sends a code and waits until the event thread has armed the timer it arms for it.
    long send(sim::Link link, uint16_t code, int timer)
    {
        // Clearing the entry first means waitForTimer can only see a timer armed for this code,
        // not one left over from an earlier send.
        entry.clear();
        EXPECT_TRUE(keyboard.sendEvent(link, code));
        return entry.waitForTimer(timer);
    }
};

TEST_F(KeyboardEventsTest, SyncRequestArmsTheDeviceEventTimerOnBothLinks)
{
    DebugLogCapture log;
    ASSERT_TRUE(openEvents(sim::Link::Wired));
    ASSERT_TRUE(openEvents(sim::Link::Receiver));
    // Both links give the same 50 ms delay, so the request is handled alike whichever interface it
    // comes in on.
    EXPECT_EQ(send(sim::Link::Wired, 0x0401, kDeviceEventTimer), kSyncDelayMs);
    EXPECT_EQ(send(sim::Link::Receiver, 0x0401, kDeviceEventTimer), kSyncDelayMs);
    EXPECT_TRUE(log.contains("接收到自动添加设备的同步信息要求  TEST"));
    EXPECT_TRUE(log.contains("接收到自动添加设备的同步信息要求"));

    // Closing both interfaces stops the event thread, which logs its exit, and leaves neither link
    // reported as open.
    device->CloseEventInterface(DeviceKind::Keyboard);
    device->CloseEventInterface(DeviceKind::KeyboardReceiver);
    EXPECT_TRUE(log.contains("MS 设备同步线程设定退出"));
    EXPECT_FALSE(device->IsEventInterfaceOpen(EventLink::Direct));
    EXPECT_FALSE(device->IsEventInterfaceOpen(EventLink::Receiver));
}

TEST_F(KeyboardEventsTest, ProfileChangeOnTheKeyboardReloadsTheProfileOnTheNextSync)
{
    ASSERT_TRUE(openEvents(sim::Link::Wired));
    // A sync with no pending event must not reload the profile.
    device->SyncOnDeviceEvent();
    EXPECT_EQ(page.profileReloads, 0) << "no reload without the event";

    // The profile file changed behind the device's back, and key 0 carries a mark.
    Json::Value file = readjsonFile(profileFile());
    // The packed form of KeyCode{0x20, 0x00, 0x04}, the same code the key list is expected to hold
    // after the reload.
    file["Device"][0]["KeyList"][0]["Assignment"] = 0x200004;
    writejsonFile(profileFile(), file);
    // The mark lets the test see that the reload also clears the marks on the page.
    page.marks[*device->KeyButtonControl(0)] = kMarkedKey;

    // Code 0x0402 arms the same timer as the sync request; the reload itself only happens in the
    // sync that follows.
    EXPECT_EQ(send(sim::Link::Wired, 0x0402, kDeviceEventTimer), kSyncDelayMs);
    device->SyncOnDeviceEvent();
    EXPECT_EQ(page.profileReloads, 1);
    EXPECT_EQ(device->KeyList()[0].assignment, (KeyCode{0x20, 0x00, 0x04}));
    EXPECT_EQ(page.marks[*device->KeyButtonControl(0)], kUnmarkedKey);

    // A second sync with no new event must not reload again.
    device->SyncOnDeviceEvent();
    EXPECT_EQ(page.profileReloads, 1) << "the event is taken once";
}

TEST_F(KeyboardEventsTest, KeyReportsOfTheDirectLinkReachTheReactiveLighting)
{
    ASSERT_TRUE(openEvents(sim::Link::Wired));
    ASSERT_TRUE(openEvents(sim::Link::Receiver));
    // Position 0x12 holds the key "5", key number 26.
    const std::vector<std::pair<size_t, bool>> pressAndRelease{{26, true}, {26, false}};

    // On the receiver the report is dropped; the sync request sent after it shows it was handled.
    ASSERT_TRUE(keyboard.sendEvent(sim::Link::Receiver, 0x0512));
    EXPECT_EQ(send(sim::Link::Receiver, 0x0401, kDeviceEventTimer), kSyncDelayMs);
    EXPECT_TRUE(engine().reactiveKeys.empty());

    // The low byte is the key position; a high byte of 0x05 gives a press and 0x06 a release, as
    // the expected pairs show.
    ASSERT_TRUE(keyboard.sendEvent(sim::Link::Wired, 0x0512));
    ASSERT_TRUE(keyboard.sendEvent(sim::Link::Wired, 0x0612));
    // A position without a key is ignored.
    ASSERT_TRUE(keyboard.sendEvent(sim::Link::Wired, 0x05FE));
    // The wait covers the two reports reaching the engine; the sync request after it makes sure
    // the 0x05FE report was handled too, so any entry it wrongly added would show in the
    // comparison.
    EXPECT_TRUE(waitForEngine([](const auto& calls) { return calls.reactiveKeys.size() >= 2; }));
    EXPECT_EQ(send(sim::Link::Wired, 0x0401, kDeviceEventTimer), kSyncDelayMs);
    EXPECT_EQ(engine().reactiveKeys, pressAndRelease);
}

TEST_F(KeyboardEventsTest, OnboardProfileSwitchIsRecordedAndRefreshedOnTheUserInterfaceThread)
{
    ASSERT_TRUE(openEvents(sim::Link::Wired));
    // Code 0x1003 records onboard profile 3 and arms the page refresh timer with delay 0, leaving
    // the refresh itself to the user interface thread.
    EXPECT_EQ(send(sim::Link::Wired, 0x1003, kPageRefreshTimer), 0);
    EXPECT_EQ(device->ActiveOnboardProfile(), 3);

    // Code 0x1125 yields both onboard profile 5 and event value 2.
    EXPECT_EQ(send(sim::Link::Wired, 0x1125, kPageRefreshTimer), 0);
    EXPECT_EQ(device->ActiveOnboardProfile(), 5);
    EXPECT_EQ(device->EventValue(), 2);
}

// Runs on the base fixture, so SyncOnConnect has not run; a device event sync at this point must
// still leave a profile file with the full key list.
TEST_F(KeyboardDeviceTest, DeviceEventBeforeTheFirstSyncKeepsTheProfile)
{
    // The keyboard asks for a synchronisation as soon as it is plugged in; the connect timer
    // comes later.
    ASSERT_TRUE(openLink(sim::Link::Wired));
    device->SyncOnDeviceEvent();
    const Json::Value saved = readjsonFile(profileFile());
    EXPECT_EQ(saved["Device"][0]["KeyList"].size(), profileKeyCount);
}

TEST_F(KeyboardEventsTest, EventInterfaceThatCannotBeOpenedStartsNoThread)
{
    // A path the simulated keyboard does not provide makes the open fail, so the result is 0 and
    // no event link counts as open.
    InterfaceSlot slot;
    slot.path = "/dev/hidraw-nowhere";
    EXPECT_EQ(device->OpenEventInterface(slot, DeviceKind::Keyboard), 0);
    EXPECT_FALSE(device->IsEventInterfaceOpen(EventLink::Direct));
}

}  // namespace
}  // namespace norvane
