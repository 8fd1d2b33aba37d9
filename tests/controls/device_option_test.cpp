/*
 * Tests CDeviceOptionUI, a list item that shows a device's picture and name and runs the timers
 * that drive a device object. The fixture builds the item from item.xml, links it and a
 * CountingDevice to each other, and undoes both links in TearDown. Most tests fire a timer by
 * arming it with no delay and pumping events. They then check the device's call counters, the
 * WM_WIRELESS_STATE_MSG messages the window recorded and which timers are still armed.
 * KeyboardOptionTest relinks the item to a CMovantisKeyboardDevice and opens its command channel
 * over the simulated keyboard, so the connect timer runs against real key tables.
 */
#include "controls_test_support.h"

#include "controls/device_option_ui.h"
#include "controls/device_window_messages.h"
#include "models/movantis_keyboard_device.h"
#include "sim/keyboard_interfaces.h"
#include "sim/simulated_keyboard.h"
#include "ui/button.h"

#include <atomic>
#include <thread>

namespace norvane::test {
namespace {

// A device object that counts what the item's timers make it do.
class CountingDevice : public CMovantisUSBDevice {
public:
    // The fixture passes its simulated keyboard as the backend; the device object only counts the
    // calls the item makes.
    explicit CountingDevice(HidBackend& backend) : CMovantisUSBDevice(backend, DeviceFolders{}) {}

    // Each counter counts calls of the override with the matching name. They are atomic because
    // tests arm timers from other threads and read the counts while waiting.
    std::atomic<int> frames{0};
    std::atomic<int> syncs{0};
    std::atomic<int> deviceEvents{0};
    std::atomic<int> statusReads{0};
    std::atomic<int> pageRefreshes{0};
    std::atomic<int> linkQueries{0};
    // The value IsReceiverLinkUp returns; cases flip it to put the keyboard in or out of the
    // receiver's reach.
    std::atomic<bool> receiverLinkUp{true};
    // The thread SyncOnDeviceEvent last ran on, compared with the test's own thread.
    std::thread::id eventThread;

    void RenderFrame() override { ++frames; }
    void SyncOnConnect() override { ++syncs; }
    void SyncOnDeviceEvent() override
    {
        eventThread = std::this_thread::get_id();
        ++deviceEvents;
    }
    void RefreshStatus() override { ++statusReads; }
    void RefreshPage() override { ++pageRefreshes; }
    bool IsReceiverLinkUp() override
    {
        // Counted so that a connect case with no synchronisation still has a call to wait for.
        ++linkQueries;
        return receiverLinkUp;
    }
};

class DeviceOptionTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        auto built = window.buildControl(QStringLiteral("item.xml"));
        // Asserting here ends the test before the static_cast below can act on a control of
        // another type.
        ASSERT_NE(dynamic_cast<CDeviceOptionUI*>(built.get()), nullptr);
        // The host takes ownership; the fixture keeps only the raw pointer that add returns.
        item = static_cast<CDeviceOptionUI*>(window.host().add(std::move(built)));
        // The link runs both ways, item to device and device to item, and TearDown clears both.
        item->setDevice(&device);
        device.SetListEntry(item);
    }

    void TearDown() override
    {
        item->setDevice(nullptr);
        device.SetListEntry(nullptr);
        ControlTest::TearDown();
    }

    // Opens the command channel (no interface is needed for the item's decisions).
    void link(bool opened, bool receiver)
    {
        device.commandChannel().setOpened(opened);
        // Mode 2 is used for the receiver and 1 for a direct link, as open() in KeyboardOptionTest
        // also does.
        device.commandChannel().setLinkMode(receiver ? 2 : 1);
    }

    // The WM_WIRELESS_STATE_MSG the window got, as lParam values.
    std::vector<intptr_t> wirelessStates() const
    {
        std::vector<intptr_t> states;
        for (const Noted& message : window.messages) {
            // An empty sender marks window messages as opposed to control notifications; the
            // message number is compared as text.
            if (message.sender.isEmpty() && message.type == QString::number(WM_WIRELESS_STATE_MSG)) {
                EXPECT_EQ(message.wParam, 0);  // the item's index in its container
                states.push_back(message.lParam);
            }
        }
        return states;
    }

    // Fires a timer now, as its arming would after its delay.
    void fire(int timerId)
    {
        // Re-arming replaces any pending arming of the same timer, and the 20 ms pump lets the
        // zero-delay timer run on this thread.
        item->armTimer(timerId, 0);
        pump(20);
    }

    // Declared before device, so the keyboard is built first and outlives the device that refers
    // to it.
    sim::SimulatedKeyboard keyboard;
    CountingDevice device{keyboard};
    CDeviceOptionUI* item = nullptr;
};

TEST_F(DeviceOptionTest, PicturesAndNameFollowKindSelectionAndSynchronisation)
{
    // Four distinct colours, so one pixel tells which of the normal, selected, synchro-normal and
    // synchro-selected pictures is shown.
    solidImage(QStringLiteral("common/device_ico/kb_device_normal.png"), Qt::red);
    solidImage(QStringLiteral("common/device_ico/kb_device_selected.png"), Qt::green);
    solidImage(QStringLiteral("common/device_ico/kb_device_synchro_normal.png"), Qt::blue);
    solidImage(QStringLiteral("common/device_ico/kb_device_synchro_selected.png"), Qt::yellow);
    // Kind 1 selects the kb_ pictures and the kb_device_name_text name key checked next.
    item->setKindRole(1, 0);
    EXPECT_EQ(item->findControl(QStringLiteral("device_select_name"))->rawText(), QStringLiteral("kb_device_name_text"));

    // Inside the picture's place (8,6 to 44,34) and clear of the name.
    const QPoint picture(26, 20);
    EXPECT_EQ(pixelAt(*item, picture), QColor(Qt::red));
    item->setSelected(true, false);
    EXPECT_EQ(pixelAt(*item, picture), QColor(Qt::green));

    auto* check = item->find<ui::Option>(QStringLiteral("synchro_device_select"));
    ASSERT_NE(check, nullptr);
    // Clicking the check marks the item synchronised. Because it is still selected, the picture
    // turns to the synchro-selected one.
    QTest::mouseClick(check->widget(), Qt::LeftButton);
    EXPECT_TRUE(item->isSynchronised());
    EXPECT_EQ(pixelAt(*item, picture), QColor(Qt::yellow));
    item->setSelected(false, false);
    EXPECT_EQ(pixelAt(*item, picture), QColor(Qt::blue));

    // Clearing synchronisation from code also unticks the check and brings back the plain normal
    // picture.
    item->setSynchronised(false);
    EXPECT_FALSE(check->isSelected());
    EXPECT_EQ(pixelAt(*item, picture), QColor(Qt::red));
}

TEST_F(DeviceOptionTest, SelectingTheItemNotifiesThroughItsOption)
{
    item->setGroup(QStringLiteral("tab_header_device"));
    item->setSelected(true);
    EXPECT_TRUE(item->isSelected());
    // The group selection sends exactly one selectchanged, and it comes from the inner option
    // named device_select rather than from the item.
    ASSERT_EQ(window.count(QStringLiteral("selectchanged")), 1u);
    EXPECT_EQ(window.notes.back().sender, QStringLiteral("device_select"));
    EXPECT_EQ(item->itemIndex(), 0);
}

TEST_F(DeviceOptionTest, TimerArmedFromAnotherThreadFiresOnceOnTheUserInterfaceThread)
{
    // The worker thread only arms the timer and is joined. The event must still run once, on this
    // thread, and leave the timer disarmed.
    std::thread([this] { item->armTimer(kDeviceEventTimer, 0); }).join();
    ASSERT_TRUE(waitFor([this] { return device.deviceEvents.load() == 1; }));
    pump(100);
    EXPECT_EQ(device.deviceEvents.load(), 1);
    EXPECT_EQ(device.eventThread, std::this_thread::get_id());
    EXPECT_FALSE(item->hasTimer(kDeviceEventTimer));
}

TEST_F(DeviceOptionTest, ArmingAgainReplacesThePendingArming)
{
    // A 150 ms arming is replaced by a 0 ms one from another thread. The event arrives within 100
    // ms, and pumping past 150 ms shows the first arming never fires.
    item->armTimer(kDeviceEventTimer, 150);
    std::thread([this] { item->armTimer(kDeviceEventTimer, 0); }).join();
    ASSERT_TRUE(waitFor([this] { return device.deviceEvents.load() == 1; }, 100));
    pump(300);
    EXPECT_EQ(device.deviceEvents.load(), 1);
}

TEST_F(DeviceOptionTest, FrameTimerRendersOnlyAChangedFrame)
{
    // A new device has never been shown: the first firing renders, a second one has nothing to do.
    fire(kFrameTimer);
    // Nothing has changed since the first render, so this firing renders nothing.
    fire(kFrameTimer);
    EXPECT_EQ(device.frames.load(), 1);

    // Renders expected so far; each pass of the loop adds exactly one.
    int frames = 1;
    for (bool receiver : {false, true}) {
        SCOPED_TRACE(receiver ? "receiver" : "direct");
        link(true, receiver);
        // With the channel open in either mode, the request arms the frame timer. It renders once
        // and then disarms.
        device.RequestFrameRender();
        EXPECT_TRUE(item->hasTimer(kFrameTimer));
        ASSERT_TRUE(waitFor([&] { return device.frames.load() == frames + 1; }));
        ++frames;
        pump(120);
        EXPECT_EQ(device.frames.load(), frames);
        EXPECT_FALSE(item->hasTimer(kFrameTimer));
    }

    // Without a link a change arms nothing.
    link(false, false);
    // With the channel closed the request leaves the frame timer unarmed.
    device.RequestFrameRender();
    EXPECT_FALSE(item->hasTimer(kFrameTimer));
}

TEST_F(DeviceOptionTest, TimersDriveTheirOperations)
{
    fire(kDeviceEventTimer);
    fire(kPageRefreshTimer);
    fire(kStatusTimer);
    EXPECT_EQ(device.deviceEvents.load(), 1);
    EXPECT_EQ(device.pageRefreshes.load(), 1);
    EXPECT_EQ(device.statusReads.load(), 1);
    // The status is read again only for a device that has one.
    EXPECT_FALSE(item->hasTimer(kStatusTimer));
    // With a status, a status firing re-arms its own timer.
    device.SetHasStatus(true);
    fire(kStatusTimer);
    EXPECT_TRUE(item->hasTimer(kStatusTimer));
}

TEST_F(DeviceOptionTest, ConnectTimerSynchronisesAndStartsTheRefreshing)
{
    // syncs is the expected SyncOnConnect count and states the expected wireless messages. frame,
    // status, online and retry say whether the waiting frame renders and whether the status,
    // receiver-online and connect timers are armed afterwards. For example, with the keyboard
    // away, a shown item sends state 0 while a hidden one sends nothing; both skip the sync and
    // re-arm the connect timer.
    struct Case {
        const char* name;
        bool receiver;
        bool linkUp;
        bool hasStatus;
        bool visible;
        int syncs;
        std::vector<intptr_t> states;
        bool frame, status, online, retry;
    };
    const Case cases[] = {
        {"direct", false, true, false, true, 1, {}, true, false, false, false},
        {"direct with status", false, true, true, true, 1, {}, true, true, false, false},
        {"receiver", true, true, false, false, 1, {1}, true, false, true, false},
        {"receiver, keyboard away, item shown", true, false, false, true, 0, {0}, false, false, false, true},
        {"receiver, keyboard away, item hidden", true, false, false, false, 0, {}, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link(true, c.receiver);
        device.receiverLinkUp = c.linkUp;
        device.SetHasStatus(c.hasStatus);
        item->setVisible(c.visible);
        // Counters and messages start afresh in each case; the frame count is reset at the end of
        // the loop.
        device.syncs = 0;
        device.linkQueries = 0;
        window.messages.clear();

        // A frame waiting to be shown, without the arming that asked for it.
        device.RequestFrameRender();
        // Delivered directly, so that the timers it arms can be seen before they fire.
        item->killAllTimers();
        // Queued to the item's widget so the connect timer is armed on the user interface thread.
        QMetaObject::invokeMethod(item->widget(), [this] { item->armTimer(kConnectTimer, 0); });
        // Cases with a sync wait for it. Cases without one wait for the link query, the only sign
        // that the connect timer ran.
        ASSERT_TRUE(waitFor([&] { return c.syncs > 0 ? device.syncs.load() == c.syncs : device.linkQueries.load() > 0; }));
        EXPECT_EQ(device.syncs.load(), c.syncs);
        EXPECT_EQ(wirelessStates(), c.states);
        EXPECT_EQ(item->hasTimer(kStatusTimer), c.status);
        EXPECT_EQ(item->hasTimer(kReceiverOnlineTimer), c.online);
        EXPECT_EQ(item->hasTimer(kConnectTimer), c.retry);
        if (c.frame) {
            EXPECT_TRUE(waitFor([this] { return device.frames.load() > 0; }));
        }
        // Clears the timers this case armed, so they cannot fire into the next case.
        item->killAllTimers();
        device.frames = 0;
    }
}

TEST_F(DeviceOptionTest, OnlineTimerFollowsTheReceiverLink)
{
    struct Case {
        const char* name;
        bool opened;
        bool receiver;
        bool linkUp;
        bool visible;
        std::vector<intptr_t> states;
        bool rearmed;
    };
    // The cases run in order on one item, and each fires the online timer once. rearmed holds only
    // while the channel is open in receiver mode; "cable again" and "unplugged" both leave it
    // unarmed.
    const Case cases[] = {
        {"back in reach", true, true, true, false, {1}, true},
        {"gone", true, true, false, true, {0}, true},
        {"still in reach", true, true, true, true, {}, true},
        {"still away", true, true, false, false, {}, true},
        {"cable again", true, false, true, true, {}, false},
        {"unplugged", false, true, false, true, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link(c.opened, c.receiver);
        device.receiverLinkUp = c.linkUp;
        item->setVisible(c.visible);
        window.messages.clear();
        fire(kReceiverOnlineTimer);
        EXPECT_EQ(wirelessStates(), c.states);
        EXPECT_EQ(item->hasTimer(kReceiverOnlineTimer), c.rearmed);
        item->killAllTimers();
    }
}

// The connect timer against the real keyboard object over the simulated keyboard.
class KeyboardOptionTest : public DeviceOptionTest {
protected:
    void SetUp() override
    {
        DeviceOptionTest::SetUp();
        // The CountingDevice keeps its link to the item until the base TearDown clears it.
        item->setDevice(&keyboardDevice);
        keyboardDevice.SetListEntry(item);
    }

    void TearDown() override
    {
        // Unlinked before the base TearDown, which clears the item's device pointer and the
        // counting device's link.
        keyboardDevice.SetListEntry(nullptr);
        DeviceOptionTest::TearDown();
    }

    // Plugs the keyboard on the given link and opens the command collection on the matching
    // interface. It then marks the channel opened in mode 1 for the cable or 2 for the receiver.
    // It returns false, leaving the channel closed, if openPath does not return 1.
    bool open(sim::Link link)
    {
        keyboard.plug(link);
        CommandChannel& channel = keyboardDevice.commandChannel();
        // The channel's transfer lock is held while its interface is opened and its state is set.
        std::lock_guard lock(channel.transferLock());
        HidDevice& interface = link == sim::Link::Wired ? channel.commandInterface() : channel.receiverInterface();
        if (interface.openPath(std::string(sim::pathOf(link, sim::kCommandCollection)), true, true, true, true) != 1) {
            return false;
        }
        channel.setOpened(true);
        channel.setLinkMode(link == sim::Link::Wired ? 1 : 2);
        return true;
    }

    // A member of the derived fixture, so it is built after the base fixture's keyboard, which it
    // uses.
    CMovantisKeyboardDevice keyboardDevice{keyboard, DeviceFolders{}};
};

TEST_F(KeyboardOptionTest, ConnectTimerReadsTheKeyboardOverTheCable)
{
    ASSERT_TRUE(open(sim::Link::Wired));
    item->armTimer(kConnectTimer, 0);
    // The key maps come from the keyboard's own tables: Esc (key number 0) sits at position 0.
    ASSERT_TRUE(waitFor([this] { return keyboardDevice.KeyMaps().keyIndex[0] == 0; }));
    // Over the cable no wireless state is sent and no receiver-online timer is armed.
    EXPECT_TRUE(wirelessStates().empty());
    EXPECT_FALSE(item->hasTimer(kReceiverOnlineTimer));
}

TEST_F(KeyboardOptionTest, KeyboardOutOfTheReceiversReachIsNotSynchronised)
{
    ASSERT_TRUE(open(sim::Link::Receiver));
    // With the receiver open but the keyboard out of reach, the connect timer sends state 0, arms
    // itself again and loads no key maps.
    keyboard.setKeyboardReachable(false);
    item->setVisible(true);
    item->armTimer(kConnectTimer, 0);
    ASSERT_TRUE(waitFor([this] { return !wirelessStates().empty(); }));
    EXPECT_EQ(wirelessStates(), std::vector<intptr_t>{0});
    EXPECT_TRUE(item->hasTimer(kConnectTimer));
    EXPECT_EQ(keyboardDevice.KeyMaps().keyIndex[0], kNoKeyPosition);

    // Once the keyboard is back in reach, a new connect loads the key maps, sends state 1 and arms
    // the receiver-online timer.
    keyboard.setKeyboardReachable(true);
    window.messages.clear();
    item->armTimer(kConnectTimer, 0);
    ASSERT_TRUE(waitFor([this] { return keyboardDevice.KeyMaps().keyIndex[0] == 0; }));
    EXPECT_EQ(wirelessStates(), std::vector<intptr_t>{1});
    EXPECT_TRUE(item->hasTimer(kReceiverOnlineTimer));
}

}  // namespace
}  // namespace norvane::test
