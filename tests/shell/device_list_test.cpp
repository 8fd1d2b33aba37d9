// The main window's devices over the simulated keyboard, through the whole path: the device scan,
// the arrival and removal handlers, the link switch, the selector and the keyboard's own
// synchronisation, on the shipped skins.
#include "device_window_test.h"
#include "message_box_answers.h"

#include "../device/fixtures/fake_hid_backend.h"
#include "controls/device_key_button_ui.h"
#include "controls/device_option_ui.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/device_pages/device_page_ui.h"
#include "platform/debug_log.h"
#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "shell/simulation_plug_message.h"
#include "ui/button.h"
#include "ui/container.h"

#include <chrono>
#include <future>

namespace norvane {
namespace {

using test::requestsOver;
using test::synchronisedOver;

class DeviceListTest : public test::DeviceWindowTest {
protected:
    void openOnSimulation()
    {
        openWindow(KeyboardSimulation::deviceAccess(simulation));
    }

    bool connectedOver(sim::Link link) const
    {
        if (keyboardDevice() == nullptr) return false;
        const CommandChannel& channel = keyboardDevice()->commandChannel();
        return connectedItems() == 1 && channel.opened() && channel.usesReceiver() == (link == sim::Link::Receiver);
    }

    // Plugs a link in and waits until the keyboard is synchronised over the link it is served by.
    void plugAndSynchronise(sim::Link link, sim::Link servedBy)
    {
        keyboard().clearTrace();
        keyboard().plug(link);
        ASSERT_TRUE(test::processEventsUntil([&] {
            return connectedOver(servedBy) && synchronisedOver(*keyboardDevice(), requestsOver(keyboard(), servedBy));
        }));
    }

    sim::SimulatedKeyboard& keyboard() { return *simulation->keyboard(); }

    // A message from another program to the main window's endpoint; the window answers on this
    // thread, the UI thread.
    static SendResult sendFromOutside(const WindowMessage& message)
    {
        std::future<SendResult> answer = std::async(std::launch::async, [message] {
            const WindowHandle target = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
            return sendMessage(target, message, 3000);
        });
        test::processEventsUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return answer.get();
    }

    std::shared_ptr<KeyboardSimulation> simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{false, false});
};

TEST_F(DeviceListTest, FollowsTheKeyboardFromCableToReceiverAndAway)
{
    openOnSimulation();
    EXPECT_TRUE(noDeviceNoticeShown());
    EXPECT_EQ(connectedItems(), 0);
    EXPECT_EQ(window->activeDevice(), nullptr);
    // The device pages are built with the first device, those of the mouse and the keyboard together.
    EXPECT_EQ(keyboardDevice(), nullptr);
    EXPECT_EQ(mouseDevice(), nullptr);
    EXPECT_EQ(window->find<ui::TabLayout>(QStringLiteral("device_switch"))->childCount(), 0);

    plugAndSynchronise(sim::Link::Wired, sim::Link::Wired);
    EXPECT_FALSE(noDeviceNoticeShown());
    EXPECT_EQ(window->activeDevice(), keyboardDevice());
    EXPECT_NE(mouseDevice(), nullptr);
    EXPECT_EQ(window->find<ui::TabLayout>(QStringLiteral("device_switch"))->childCount(), 2);

    // The receiver serves the same device object; the cable keeps the link.
    keyboard().plug(sim::Link::Receiver);
    ASSERT_TRUE(test::processEventsUntil([&] { return keyboardDevice()->IsEventInterfaceOpen(EventLink::Receiver); }));
    EXPECT_TRUE(connectedOver(sim::Link::Wired));

    // Without its cable the keyboard goes on through the receiver; the keyboard has no status to
    // read, so the switch begins a configuration at once instead of polling the receiver first.
    keyboard().clearTrace();
    keyboard().unplug(sim::Link::Wired);
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedOver(sim::Link::Receiver); }));
    const std::vector<uint8_t> switched = requestsOver(keyboard(), sim::Link::Receiver);
    ASSERT_FALSE(switched.empty());
    EXPECT_EQ(switched.front(), static_cast<uint8_t>(CommandCode::BeginConfig));
    EXPECT_TRUE(synchronisedOver(*keyboardDevice(), switched));
    EXPECT_EQ(window->activeDevice(), keyboardDevice());

    keyboard().unplug(sim::Link::Receiver);
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 0; }));
    EXPECT_TRUE(noDeviceNoticeShown());
    EXPECT_EQ(window->activeDevice(), nullptr);
    EXPECT_FALSE(keyboardDevice()->commandChannel().opened());
}

// Through the receiver alone the keyboard shows only while the receiver reaches it; plugging the
// cable in then moves it to the cable.
TEST_F(DeviceListTest, ReceiverShowsTheKeyboardWhileItAnswersAndTheCableTakesOver)
{
    openOnSimulation();
    keyboard().setKeyboardReachable(false);
    keyboard().plug(sim::Link::Receiver);
    ASSERT_TRUE(test::processEventsUntil([&] { return keyboardDevice() != nullptr && keyboardDevice()->commandChannel().opened(); }));
    CMovantisKeyboardDevice* device = keyboardDevice();
    test::processEventsUntil([] { return false; }, 800);
    EXPECT_EQ(connectedItems(), 0);
    EXPECT_TRUE(noDeviceNoticeShown());

    keyboard().clearTrace();
    keyboard().setKeyboardReachable(true);
    ASSERT_TRUE(test::processEventsUntil(
        [&] { return connectedOver(sim::Link::Receiver) && synchronisedOver(*device, requestsOver(keyboard(), sim::Link::Receiver)); },
        5000));
    EXPECT_EQ(window->activeDevice(), device);

    plugAndSynchronise(sim::Link::Wired, sim::Link::Wired);
    EXPECT_EQ(keyboardDevice(), device);
    EXPECT_EQ(window->activeDevice(), device);
}

// Started with the desktop session, the program stays in the tray while the first pass of its scan
// finds the keyboard (minimised where there is no tray); a second start brings the window up.
TEST_F(DeviceListTest, StartInTrayKeepsTheWindowDownThroughTheFirstPass)
{
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "with a tray" : "without a tray");
        simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});
        DebugLogCapture log;
        makeWindow(KeyboardSimulation::deviceAccess(simulation), tray);
        window->startInTray();
        ASSERT_TRUE(window->create().ok());
        ASSERT_TRUE(test::processEventsUntil([&] { return log.contains("main window started in the tray"); }));
        EXPECT_TRUE(log.contains("添加一个键盘设备"));
        EXPECT_FALSE(log.contains("main window restored"));
        EXPECT_EQ(window->isVisible(), !tray);
        EXPECT_EQ(window->isMinimized(), !tray);
        ASSERT_NE(keyboardDevice(), nullptr);
        EXPECT_EQ(keyboardDevice()->WindowHidden(), tray) << "a picture in the tray is not drawn";

        window->sendMessage(static_cast<int>(window->messages().instance), 0, 1);
        EXPECT_FALSE(keyboardDevice()->WindowHidden());
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
        EXPECT_TRUE(log.contains("main window restored"));
        window.reset();
    }
}

TEST_F(DeviceListTest, RemovingTheSelectedDeviceSelectsTheOther)
{
    auto backend = std::make_shared<test::KeyboardAndMouseBackend>();
    backend->keyboard().plug(sim::Link::Wired);
    backend->plugMouse(true);
    openWindow(DeviceAccess{backend, backend->monitor(), {}, {}});
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 2; }));
    // The mouse model's item comes first; the keyboard's, found first, was selected.
    EXPECT_EQ(window->activeDevice(), keyboardDevice());

    backend->keyboard().unplug(sim::Link::Wired);
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 1; }));
    EXPECT_EQ(window->activeDevice(), mouseDevice());

    // Back again, the keyboard does not take the selection from the mouse.
    backend->keyboard().plug(sim::Link::Wired);
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 2; }));
    EXPECT_EQ(window->activeDevice(), mouseDevice());

    // Previous and next move between the visible items and stop at either end.
    const auto click = [&](const char* name) { window->find<ui::Button>(QString::fromLatin1(name))->activate(); };
    click("device_select_prev");
    EXPECT_EQ(window->activeDevice(), mouseDevice());
    click("device_select_next");
    EXPECT_EQ(window->activeDevice(), keyboardDevice());
    click("device_select_next");
    EXPECT_EQ(window->activeDevice(), keyboardDevice());
    click("device_select_prev");
    EXPECT_EQ(window->activeDevice(), mouseDevice());

    backend->plugMouse(false);
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 1; }));
    EXPECT_EQ(window->activeDevice(), keyboardDevice());
    EXPECT_EQ(window->deviceList().selector().selectedKind(), static_cast<int>(DeviceKind::Keyboard));

    backend->keyboard().unplug(sim::Link::Wired);
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 0; }));
    EXPECT_TRUE(noDeviceNoticeShown());
    EXPECT_EQ(window->activeDevice(), nullptr);
}

// 0x0401 asks for a synchronisation, 0x0402 for the selected profile too; a key press (0x05xx)
// drives the reactive light from the cable's reports only.
TEST_F(DeviceListTest, KeyboardEventsAreFollowedOnEitherLink)
{
    for (const sim::Link link : {sim::Link::Wired, sim::Link::Receiver}) {
        SCOPED_TRACE(link == sim::Link::Wired ? "cable" : "receiver");
        simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{false, false});
        openOnSimulation();
        // The pages the first arrival would build, so that the engine is in place before it.
        window->deviceList().createInitialModelPages();
        auto engine = std::make_unique<test::RecordingLightingEngine>();
        test::RecordingLightingEngine& inputs = *engine;
        keyboardDevice()->SetLightingEngine(std::move(engine));
        plugAndSynchronise(link, link);
        const EventLink eventLink = link == sim::Link::Wired ? EventLink::Direct : EventLink::Receiver;
        ASSERT_TRUE(test::processEventsUntil([&] { return keyboardDevice()->IsEventInterfaceOpen(eventLink); }));

        const auto settingsReadAfter = [&](uint16_t code) {
            keyboard().clearTrace();
            EXPECT_TRUE(keyboard().sendEvent(link, code));
            return test::processEventsUntil(
                [&] { return test::contains(requestsOver(keyboard(), link), CommandCode::ReadSettingsBlock); });
        };
        EXPECT_TRUE(settingsReadAfter(0x0401));

        CDeviceProfileUI& profiles = *window->deviceList().pageOf(keyboardDevice())->profileControl();
        ASSERT_TRUE(profiles.addProfile());
        const int added = profiles.list().profileCount() - 1;
        profiles.selectProfile(added, false);
        ASSERT_EQ(profiles.list().currentIndex(), added);
        const std::string reloaded = profiles.list().entries()[static_cast<size_t>(added)].id + ".Json";
        EXPECT_FALSE(keyboardDevice()->ProfilePath().ends_with(reloaded));
        EXPECT_TRUE(settingsReadAfter(0x0402));
        EXPECT_TRUE(keyboardDevice()->ProfilePath().ends_with(reloaded)) << keyboardDevice()->ProfilePath();

        // Reports of one link are handled in order: once the marker's reading is seen, the key
        // report before it was handled too.
        ASSERT_TRUE(keyboard().sendEvent(link, 0x0512));
        EXPECT_TRUE(settingsReadAfter(0x0401));
        const std::vector<test::RecordingLightingEngine::Input> pressed = inputs.inputs();
        if (link == sim::Link::Wired) {
            ASSERT_EQ(pressed.size(), 1u);
            EXPECT_EQ(keyboardDevice()->KeyMaps().keyNumberAt(0x12), pressed[0].keyNumber);
            EXPECT_TRUE(pressed[0].pressed);
        } else {
            EXPECT_TRUE(pressed.empty());
        }
        window.reset();
    }
}

// Without the udev rule the keyboard's nodes cannot be opened: the window says once how to fix it,
// however often the scan meets them.
TEST_F(DeviceListTest, AnInterfaceTheUserMayNotOpenIsExplainedOnce)
{
    auto backend = std::make_shared<testing::FakeHidBackend>();
    backend->add("fake:/hidraw1#vid_320f&pid_5055&mi_01&col04", 0x320F, 0x5055, sim::vendorInterfaceDescriptor()).openError =
        HidOpenError::PermissionDenied;
    test::MessageBoxAnswers boxes;
    openWindow(DeviceAccess{backend, nullptr, {}, {}});
    ASSERT_TRUE(test::processEventsUntil([&] { return !boxes.shownTexts.empty(); }));
    // The scan's next pass (a second later) meets the same node.
    test::processEventsUntil([] { return false; }, 1300);
    EXPECT_EQ(boxes.shownTexts, std::vector<QString>{QStringLiteral("device_access_denied_text")});
    EXPECT_EQ(connectedItems(), 0);
}

// norvane-ctl's plug command: a send of the registered message to the main window's endpoint.
TEST_F(DeviceListTest, PlugCommandsReachOnlyAProgramThatSimulates)
{
    const auto sendPlug = [](int action, int link) {
        const SendResult result =
            sendFromOutside(WindowMessage{registerWindowMessage(kSimulatedPlugMessageName), static_cast<uint64_t>(action), link, {}});
        EXPECT_EQ(result.status, SendStatus::Answered);
        return result.answer;
    };

    openOnSimulation();
    EXPECT_EQ(sendPlug(kSimulatedPlug, kSimulatedCable), kSimulatedPlugDone);
    EXPECT_TRUE(keyboard().isPlugged(sim::Link::Wired));
    EXPECT_TRUE(test::processEventsUntil([&] { return connectedItems() == 1; }));
    // The profile key and event reports; a profile the keyboard lacks is refused.
    EXPECT_EQ(sendPlug(kSimulatedOnboardProfile, 2), kSimulatedPlugDone);
    EXPECT_EQ(keyboard().withMemory([](sim::KeyboardMemory& memory) { return memory.settings[0]; }), 2);
    EXPECT_EQ(sendPlug(kSimulatedOnboardProfile, 4), kSimulatedPlugRefused);
    EXPECT_EQ(sendPlug(kSimulatedEvent, 0x0401), kSimulatedPlugDone);
    EXPECT_EQ(sendPlug(kSimulatedUnplug, kSimulatedCable), kSimulatedPlugDone);
    EXPECT_TRUE(test::processEventsUntil([&] { return connectedItems() == 0; }));
    EXPECT_EQ(sendPlug(kSimulatedEvent, 0x0401), kSimulatedPlugRefused) << "nothing plugged in carries it";
    EXPECT_EQ(sendPlug(9, kSimulatedCable), kSimulatedPlugRefused);
    EXPECT_EQ(sendPlug(kSimulatedPlug, 2), kSimulatedPlugRefused);
    EXPECT_FALSE(keyboard().isPlugged(sim::Link::Wired));
    // The light keys set the active onboard profile's (2, above) mode code, brightness and
    // inverted speed.
    EXPECT_EQ(sendPlug(kSimulatedLightKeys, static_cast<int>(simulatedLightSetting(0x13, 2, 4))), kSimulatedPlugDone);
    EXPECT_EQ(sendPlug(kSimulatedLightKeys, static_cast<int>(simulatedLightSetting(0x13, 5, 0))), kSimulatedPlugRefused);
    const auto light = keyboard().withMemory([](sim::KeyboardMemory& memory) {
        const size_t block = memory.settings[0] * sim::kProfileBlockSize;
        return std::array<uint8_t, 3>{memory.settings[block + 1], memory.settings[block + 2], memory.settings[block + 3]};
    });
    EXPECT_EQ(light, (std::array<uint8_t, 3>{0x13, 2, 0}));
    window.reset();

    openWindow(DeviceAccess{std::make_shared<testing::FakeHidBackend>(), nullptr, {}, {}});
    EXPECT_EQ(sendPlug(kSimulatedPlug, kSimulatedReceiver), kSimulatedPlugRefused);
    EXPECT_FALSE(keyboard().isPlugged(sim::Link::Receiver));
}

// The keyboard's lighting engine, as the window attaches it: it animates the picture, rests while
// the window is closed to the tray, and streams the outside colour the audio capture program sends.
TEST_F(DeviceListTest, TheLightingEngineAnimatesThePictureAndStreamsTheOutsideColour)
{
    openOnSimulation();
    plugAndSynchronise(sim::Link::Wired, sim::Link::Wired);
    CMovantisKeyboardDevice* device = keyboardDevice();
    const CDeviceKeyButtonUI* esc = window->deviceList().pageOf(device)->keyButton(0);
    ASSERT_NE(esc, nullptr);
    const uint32_t first = esc->lightColour();
    EXPECT_TRUE(test::processEventsUntil([&] { return esc->lightColour() != first; })) << "the factory's column wave moves";

    window->find<ui::Button>(QStringLiteral("closebtn"))->activate();
    EXPECT_TRUE(device->WindowHidden());
    window->restoreWindow();
    EXPECT_FALSE(device->WindowHidden());

    // The keyboard's light keys choose the outside colour (code 30: the mode number itself without
    // a mode list); then the six values arrive.
    const WindowMessage lightKeys{registerWindowMessage(kSimulatedPlugMessageName), kSimulatedLightKeys,
                                  simulatedLightSetting(30, 4, 4), {}};
    ASSERT_EQ(sendFromOutside(lightKeys).answer, kSimulatedPlugDone);
    ASSERT_TRUE(test::processEventsUntil([&] { return device->LightSettings().selectItem == 30; }));
    WindowMessage outsideColour;
    outsideColour.message = WM_COPYDATA;
    outsideColour.copyData = {2, {0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0}};  // red 0, green 200, blue 0
    EXPECT_EQ(sendFromOutside(outsideColour).status, SendStatus::Answered);
    EXPECT_TRUE(test::processEventsUntil([&] {
        const auto frame = keyboard().withMemory([](sim::KeyboardMemory& memory) { return memory.lastFrame; });
        return frame[0] == 0 && frame[1] == 199 && frame[2] == 0;  // Esc at LED 0, 200 × 255 >> 8
    }));
}

TEST_F(DeviceListTest, EditStateLocksTheSelectorWhileAnEditIsOpen)
{
    openOnSimulation();
    plugAndSynchronise(sim::Link::Wired, sim::Link::Wired);
    ui::Control* selector = window->findControl(QStringLiteral("device_select_layout"));
    window->setEditState(true, false);
    EXPECT_FALSE(selector->isEnabled());
    EXPECT_FALSE(window->editStateClean());
    // Without the lock the selector keeps its state.
    window->setEditState(false, true);
    EXPECT_FALSE(selector->isEnabled());
    EXPECT_TRUE(window->editStateClean());
    window->setEditState(true, true);
    EXPECT_TRUE(selector->isEnabled());
}

}  // namespace
}  // namespace norvane
