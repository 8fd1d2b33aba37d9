// The lighting page of the main window over the simulated keyboard: choices reach the keyboard's
// settings block, the shared effect, custom key colours, game events, sleep and attention.
#include "device_window_test.h"

#include "controls/device_key_button_ui.h"
#include "editors/light_pages/light_control_ui.h"
#include "platform/registered_messages.h"
#include "profiles/json_file.h"
#include "shell/device_pages/device_page_ui.h"
#include "ui/button.h"
#include "ui/combo.h"
#include "ui/progress.h"

#include <QEvent>
#include <QWidget>

namespace norvane {
namespace {

using test::requestsOver;
using test::synchronisedOver;

// Opens the main window on a KeyboardSimulation with only the first link flag set, and keeps the
// light editor of the keyboard's page in editor. Every helper that uses editor needs
// openOnKeyboard to have run first, or the test must set editor itself.
class LightingWindowTest : public test::DeviceWindowTest {
protected:
    // The window over the simulated keyboard, plugged in by cable and synchronised.
    void openOnKeyboard()
    {
        openWindow(KeyboardSimulation::deviceAccess(simulation));
        waitForKeyboard();
    }

    void waitForKeyboard()
    {
        ASSERT_NE(keyboardDevice(), nullptr);
        // Ready only when the keyboard is the active device and synchronisedOver accepts the
        // requests the keyboard has seen over the cable.
        ASSERT_TRUE(test::processEventsUntil([&] {
            return window->activeDevice() == keyboardDevice() &&
                   synchronisedOver(*keyboardDevice(), requestsOver(keyboard(), sim::Link::Wired));
        }));
        // The page is refreshed after the settings were read.
        test::processEventsUntil([] { return false; }, 100);
        // The editor is looked up only after the settle wait, and the test stops if the page has
        // none.
        editor = window->deviceList().pageOf(keyboardDevice())->lightEditor();
        ASSERT_NE(editor, nullptr);
    }

    sim::SimulatedKeyboard& keyboard() { return *simulation->keyboard(); }

    // Byte of the settings block of onboard profile 0.
    uint8_t settingsByte(size_t offset)
    {
        // withMemory hands the callback the simulated keyboard's memory and returns its result, so
        // the byte comes from the keyboard side and not from the device object.
        return keyboard().withMemory([offset](sim::KeyboardMemory& memory) { return memory.settings[offset]; });
    }

    void chooseMode(int mode)
    {
        // Asserts that the combo accepted the index, so a mode beyond the list fails here rather
        // than in later checks.
        ASSERT_TRUE(editor->find<ui::Combo>(QStringLiteral("light_combo_modeSelect"))->selectItem(mode, true));
    }

    // Searches the whole window, because the presets and key buttons clicked by the tests sit on
    // the page and not in the editor.
    void click(const QString& name) { window->find<ui::Button>(name)->activate(); }
    bool shown(const char* name) { return editor->findControl(QString::fromLatin1(name))->isVisible(); }

    std::shared_ptr<KeyboardSimulation> simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});
    CLightControlUI* editor = nullptr;
};

TEST_F(LightingWindowTest, ChosenModesReachTheKeyboardsSettingsBlock)
{
    openOnKeyboard();
    // Walks every mode from 0 to 30 and checks both the device's setting and byte 1 of the block.
    for (int mode = 0; mode <= 30; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        chooseMode(mode);
        EXPECT_EQ(keyboardDevice()->LightSettings().selectItem, mode);
        // The shipped list gives every mode its own code; the software-driven ones are streamed.
        EXPECT_EQ(settingsByte(1), mode >= 29 ? 0xFE : mode);
    }
    // After the loop, the profile document holds the last mode chosen, 30.
    EXPECT_EQ(keyboardDevice()->Document().lightInfo().selectItem, 30);

    chooseMode(17);
    // Mode 17 hides the speed slider and shows its own sub-mode combo. Mode 29 shows the audio
    // combo and switches the colour tabs to index 1.
    EXPECT_FALSE(shown("deng_speed_layout"));
    EXPECT_TRUE(shown("light_combo_ZZCCmodeSelectLayout"));
    chooseMode(29);
    EXPECT_TRUE(shown("light_combo_AudiomodeSelectLayout"));
    EXPECT_EQ(editor->find<ui::TabLayout>(QStringLiteral("light_color_tablayout"))->currentIndex(), 1);

    // Brightness and speed go to the block too (the keyboard keeps the speed inverted).
    chooseMode(1);
    auto* brightness = editor->find<ui::Slider>(QStringLiteral("deng_light_slider"));
    brightness->setValue(2);
    window->dispatchNotify(ui::Notification{QStringLiteral("valuechanged"), brightness, 2});
    auto* speed = editor->find<ui::Slider>(QStringLiteral("deng_speed_slider"));
    speed->setValue(3);
    window->dispatchNotify(ui::Notification{QStringLiteral("movevaluechanged"), speed, 3});
    // Brightness 2 is stored as given, while speed slider value 3 arrives as 1 in byte 3.
    EXPECT_EQ(settingsByte(2), 2);
    EXPECT_EQ(settingsByte(3), 1);
}

TEST_F(LightingWindowTest, TypedColourIsKeptInRangeAndEndsMultiColour)
{
    openOnKeyboard();
    chooseMode(1);
    auto* multiColour = editor->find<ui::Option>(QStringLiteral("deng_7color_check"));
    multiColour->activate();
    // activate toggles the option, so a second activate is sent only if the first one left it
    // unselected. The assert then confirms multiColor is 1.
    if (!multiColour->isSelected()) multiColour->activate();
    ASSERT_EQ(keyboardDevice()->LightSettings().multiColor, 1);

    ui::Control* green = editor->findControl(QStringLiteral("deng_edit_G"));
    green->setText(QStringLiteral("300"));
    // Losing focus commits the typed text: 300 is clamped to 255 in both the edit and the device,
    // and a typed colour turns multi-colour off.
    window->dispatchNotify(ui::Notification{QStringLiteral("killfocus"), green});
    EXPECT_EQ(green->text(), QStringLiteral("255"));
    EXPECT_EQ(keyboardDevice()->LightSettings().green, 255);
    EXPECT_EQ(keyboardDevice()->LightSettings().multiColor, 0);
    EXPECT_FALSE(multiColour->isSelected());
    // The block follows: byte 7 holds the clamped green and byte 5 is cleared along with
    // multi-colour.
    EXPECT_EQ(settingsByte(7), 255);
    EXPECT_EQ(settingsByte(5), 0);

    // A preset of the page takes its colour (the shipped palette's fourth preset is green).
    click(QStringLiteral("color_option_3"));
    EXPECT_EQ(lightColourOf(keyboardDevice()->LightSettings()), (RgbColour{0, 255, 0}));
    EXPECT_EQ(editor->paletteColour(), 0xFF00FF00u);
}

TEST_F(LightingWindowTest, ChosenKeysTakeTheCustomColour)
{
    openOnKeyboard();
    // The custom-colour mode shows the per-key layout checked next.
    chooseMode(CMovantisKeyboardDevice::kCustomColourMode);
    EXPECT_TRUE(shown("lightcustom_layout"));
    CDevicePageUI* page = window->deviceList().pageOf(keyboardDevice());
    // ledIndex maps a key number to its LED, and kNoKeyPosition marks a key that has no LED.
    const size_t ledA = keyboardDevice()->KeyMaps().ledIndex[64];
    const size_t ledS = keyboardDevice()->KeyMaps().ledIndex[65];
    ASSERT_NE(ledA, kNoKeyPosition);
    // Each LED takes three bytes in custom colour table 0, red first. S's red is set to 77 on the
    // keyboard, so any write over S would show.
    keyboard().withMemory([&](sim::KeyboardMemory& memory) { memory.customColours[0][3 * ledS] = 77; });

    // The green preset is picked before the key, so green is the colour applied.
    click(QStringLiteral("color_option_3"));
    click(QStringLiteral("key_64"));
    // A selection mark of 1 means the key is chosen for the custom colour.
    EXPECT_EQ(page->keyButton(64)->selectionMark(), 1);
    // Applying the bright colour writes green into A's three bytes only.
    click(QStringLiteral("custom_bright_color_btn"));
    const auto colourAt = [&](size_t led) {
        return keyboard().withMemory([&](sim::KeyboardMemory& memory) {
            return RgbColour{memory.customColours[0][3 * led], memory.customColours[0][3 * led + 1],
                             memory.customColours[0][3 * led + 2]};
        });
    };
    EXPECT_EQ(colourAt(ledA), (RgbColour{0, 255, 0}));
    // The key not chosen keeps what the keyboard had; the profile keeps the group.
    EXPECT_EQ(colourAt(ledS).red, 77);
    EXPECT_EQ(keyboardDevice()->Document().customLightMode(0, 170)[64], (LightColor{0, 255, 0, 255}));

    click(QStringLiteral("custom_off_color_btn"));
    // The off button writes all three bytes of the chosen key as 0.
    EXPECT_EQ(colourAt(ledA), (RgbColour{}));

    // A second click takes the key out again; on another mode a click changes nothing.
    click(QStringLiteral("key_64"));
    EXPECT_EQ(page->keyButton(64)->selectionMark(), 0);
    // On mode 5, key clicks are ignored, so the mark stays 0.
    chooseMode(5);
    click(QStringLiteral("key_64"));
    EXPECT_EQ(page->keyButton(64)->selectionMark(), 0);
}

TEST_F(LightingWindowTest, GameEventLendsItsModeForFiveSeconds)
{
    openOnKeyboard();
    chooseMode(6);
    // A result of 0 is treated as no registered id, so the test stops before sending anything.
    const uint32_t gameStart = registeredMessageId("Game_Start");
    ASSERT_NE(gameStart, 0u);
    // Only events 0, 1 and 2 lend a mode.
    window->sendMessage(static_cast<int>(gameStart), 3, 23);
    EXPECT_EQ(editor->selectedMode(), 6);

    window->sendMessage(static_cast<int>(gameStart), 0, 0x117);
    // Event 0 lends mode 23: the editor, byte 1 of the block and the profile's light info all
    // switch to it.
    EXPECT_EQ(editor->selectedMode(), 23);
    EXPECT_EQ(settingsByte(1), 23);
    EXPECT_EQ(keyboardDevice()->Document().lightInfo().selectItem, 23);

    // The lending lasts about five seconds, and the wait allows up to 7000 ms before mode 6 must
    // be back.
    ASSERT_TRUE(test::processEventsUntil([&] { return editor->selectedMode() == 6; }, 7000));
    EXPECT_EQ(settingsByte(1), 6);
    EXPECT_EQ(keyboardDevice()->LightSettings().selectItem, 6);
    // Reads the saved profile file itself, whose first device's LightInfo must hold 6 again.
    EXPECT_EQ(readjsonFile(keyboardDevice()->ProfilePath())["Device"][0]["LightInfo"]["SelectItem"], 6);
}

TEST_F(LightingWindowTest, UserChangeDuringAGameEventKeepsTheUsersMode)
{
    openOnKeyboard();
    chooseMode(6);
    // Game_Death event 2 lends mode 23 just as Game_Start event 0 does.
    window->sendMessage(static_cast<int>(registeredMessageId("Game_Death")), 2, 23);
    ASSERT_EQ(editor->selectedMode(), 23);
    // The brightness is changed on the mode the user chose, and the lending ends.
    auto* brightness = editor->find<ui::Slider>(QStringLiteral("deng_light_slider"));
    brightness->setValue(1);
    window->dispatchNotify(ui::Notification{QStringLiteral("valuechanged"), brightness, 1});
    // The device keeps mode 6 with brightness 1, and byte 1 is back to 6.
    EXPECT_EQ(keyboardDevice()->LightSettings().selectItem, 6);
    EXPECT_EQ(keyboardDevice()->LightSettings().light, 1);
    EXPECT_EQ(settingsByte(1), 6);
}

TEST_F(LightingWindowTest, SameModeGivesTheMouseItsModeAndTheThreadItsFrames)
{
    // Builds its own backend with a keyboard and a mouse instead of the fixture's simulation. The
    // mouse is plugged in only later.
    auto backend = std::make_shared<test::KeyboardAndMouseBackend>();
    backend->keyboard().plug(sim::Link::Wired);
    openWindow(DeviceAccess{backend, backend->monitor(), {}, {}});
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 1 && window->activeDevice() == keyboardDevice(); }));
    ASSERT_TRUE(test::processEventsUntil([&] {
        return synchronisedOver(*keyboardDevice(), requestsOver(backend->keyboard(), sim::Link::Wired));
    }));
    // Repeats by hand the settle wait and editor lookup of waitForKeyboard, because that helper
    // checks the fixture's simulation and not this backend.
    test::processEventsUntil([] { return false; }, 100);
    editor = window->deviceList().pageOf(keyboardDevice())->lightEditor();
    chooseMode(4);
    // Alone, the keyboard has nobody to share with.
    EXPECT_FALSE(shown("deng_same_mode"));

    backend->plugMouse(true);
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 2; }));
    ASSERT_EQ(window->activeDevice(), keyboardDevice());
    EXPECT_TRUE(shown("deng_same_mode"));
    // Sharing mode 4 sets the mouse to mode 1, pauses both devices' lighting on their command
    // channels and starts a colour-cycle shared effect.
    click(QStringLiteral("deng_same_mode"));
    EXPECT_EQ(mouseDevice()->LightSettings().selectItem, 1);
    EXPECT_EQ(keyboardDevice()->LightSettings().selectItem, 4);
    EXPECT_TRUE(mouseDevice()->commandChannel().lightingPaused());
    EXPECT_TRUE(keyboardDevice()->commandChannel().lightingPaused());
    EXPECT_EQ(window->lighting().shared().effect().type, SharedEffectType::ColourCycle);
    // The shared thread colours every zone of both devices.
    ASSERT_TRUE(test::processEventsUntil([&] {
        // The mouse's last LED and the keyboard's first LED must both show a non-zero colour.
        return mouseDevice()->GetKeyColour(mouseDevice()->LedCount() - 1) != 0 && keyboardDevice()->GetKeyColour(0) != 0;
    }));

    // A mode without counterpart leaves the shared effect as it was.
    chooseMode(7);
    EXPECT_FALSE(keyboardDevice()->commandChannel().lightingPaused());
    // copyEffectToAll reports false for mode 7, and the mouse stays on mode 1.
    EXPECT_FALSE(window->lighting().shared().copyEffectToAll(keyboardDevice()));
    EXPECT_EQ(window->lighting().shared().effect().type, SharedEffectType::ColourCycle);
    EXPECT_EQ(mouseDevice()->LightSettings().selectItem, 1);

    // With one device left nobody follows, and the button goes.
    chooseMode(5);
    click(QStringLiteral("deng_same_mode"));
    // Sharing mode 5 gives the mouse mode 2.
    EXPECT_EQ(mouseDevice()->LightSettings().selectItem, 2);
    backend->plugMouse(false);
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 1; }));
    EXPECT_FALSE(keyboardDevice()->commandChannel().lightingPaused());
    EXPECT_FALSE(mouseDevice()->commandChannel().lightingPaused());
    EXPECT_FALSE(shown("deng_same_mode"));
}

TEST_F(LightingWindowTest, AsleepTheWindowLeavesDevicesAlone)
{
    openOnKeyboard();
    chooseMode(6);
    SystemSleep& sleep = window->lighting().sleep();
    // Going to sleep makes the window report not awake and turns the keyboard's HostLighting off.
    sleep.prepareForSleep(true);
    EXPECT_FALSE(window->lighting().awake());
    EXPECT_FALSE(keyboardDevice()->HostLighting());
    // While asleep, a game event is ignored: the mode and byte 1 stay 6.
    window->sendMessage(static_cast<int>(registeredMessageId("Game_Kill")), 1, 23);
    EXPECT_EQ(editor->selectedMode(), 6);
    EXPECT_EQ(settingsByte(1), 6);

    // Clears the keyboard's own host-lighting flag first, so waking must write it again rather
    // than find it already set.
    keyboard().withMemory([](sim::KeyboardMemory& memory) { memory.hostLighting = false; });
    sleep.prepareForSleep(false);
    EXPECT_TRUE(keyboardDevice()->HostLighting());
    EXPECT_TRUE(keyboard().withMemory([](sim::KeyboardMemory& memory) { return memory.hostLighting; }));
    window->sendMessage(static_cast<int>(registeredMessageId("Game_Kill")), 1, 23);
    // Once awake again, the same event lends mode 23.
    EXPECT_EQ(editor->selectedMode(), 23);
}

TEST_F(LightingWindowTest, AttentionFollowsActivationAndHover)
{
    openOnKeyboard();
    QWidget* widget = window->widget();
    // Delivers the event straight to the window's widget with sendEvent, so it is handled before
    // the call returns.
    const auto send = [widget](QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(widget, &event);
    };
    // Activation gives attention to both the keyboard and the mouse device.
    send(QEvent::WindowActivate);
    EXPECT_TRUE(keyboardDevice()->UiAttention());
    EXPECT_TRUE(mouseDevice()->UiAttention());
    // While active, the mouse leaving changes nothing.
    send(QEvent::Leave);
    EXPECT_TRUE(keyboardDevice()->UiAttention());
    // Once the window is inactive, hover alone decides: Enter gives attention and Leave takes it
    // away.
    send(QEvent::WindowDeactivate);
    EXPECT_FALSE(keyboardDevice()->UiAttention());
    send(QEvent::Enter);
    EXPECT_TRUE(keyboardDevice()->UiAttention());
    send(QEvent::Leave);
    EXPECT_FALSE(keyboardDevice()->UiAttention());
}

}  // namespace
}  // namespace norvane
