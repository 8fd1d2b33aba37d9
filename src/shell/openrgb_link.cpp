/*
 * Connects the main window's keyboards to an OpenRGB SDK server that runs on its own thread.
 * publish turns the connected keyboards into descriptions for the server and into Controller rows
 * kept under mutex_, and the server's callbacks find these rows by index. Colours go straight to
 * the keyboard. Mode choices and refresh requests are posted to the window, whose handleMessage
 * runs them on the window's thread. devicesChanged publishes again only when the keyboards or
 * their receiver links changed. run restarts the server only when the switch or the port differs
 * from what is running.
 */
#include "shell/openrgb_link.h"

#include "models/light_settings_write.h"
#include "models/movantis_keyboard_device.h"
#include "models/openrgb/keyboard_controller.h"
#include "platform/debug_log.h"
#include "platform/settings_file.h"
#include "shell/main_wnd.h"
#include "shell/shell_messages.h"

#include <algorithm>
#include <cerrno>

namespace norvane {
namespace {

constexpr const char* kEnabledSetting = "OpenRGBServer";
constexpr const char* kPortSetting = "OpenRGBPort";

}  // namespace

// The server's callbacks post through windowId_ and do not call into window_.
OpenRgbLink::OpenRgbLink(CMainWnd& window) : window_(window), windowId_(window.id()) {}

OpenRgbLink::~OpenRgbLink()
{
    // status_ goes back to Off.
    stop();
}

void OpenRgbLink::start()
{
    run(storedSettings());
}

void OpenRgbLink::stop()
{
    server_.stop();
    status_ = Status::Off;
}

OpenRgbLink::Settings OpenRgbLink::storedSettings() const
{
    Settings settings;
    const std::optional<SettingsFile> file = SettingsFile::user();
    if (!file) return settings;
    // Only the stored number 1 turns the server on; a missing value or any other number leaves it
    // off.
    settings.enabled = file->readNumber(kEnabledSetting).value_or(0) == 1;
    const int64_t port = file->readNumber(kPortSetting).value_or(kDefaultPort);
    // A port outside 1..65535, such as 0 or 70000, keeps 6743 rather than being cut to 16 bits.
    if (port >= 1 && port <= 65535) settings.port = static_cast<uint16_t>(port);
    return settings;
}

OpenRgbLink::Status OpenRgbLink::apply(const Settings& settings)
{
    // Without a user settings file, nothing is stored, but the settings still take effect.
    if (const std::optional<SettingsFile> file = SettingsFile::user()) {
        file->writeNumber(kEnabledSetting, settings.enabled ? 1 : 0);
        file->writeNumber(kPortSetting, settings.port);
    }
    return run(settings);
}

OpenRgbLink::Status OpenRgbLink::run(const Settings& settings)
{
    // Already listening on the same port: nothing restarts and clients stay connected. For
    // example, apply({true, 6743}) while running on 6743 returns Listening unchanged.
    if (settings.enabled && server_.running() && server_.port() == settings.port) return status_;
    // Any other case stops the server first, so a change of port drops the clients and listens
    // anew.
    stop();
    if (!settings.enabled) return status_;
    // The keyboards are described before the server starts, so that the first client finds them.
    publish();
    const int error = server_.start(settings.port);
    // start answers 0 on success and an error number otherwise; the number is logged below.
    status_ = error == 0 ? Status::Listening : Status::PortUnavailable;
    if (error != 0) debugLogf("OpenRGB SDK server: cannot listen on port %u (errno %d)", settings.port, error);
    return status_;
}

const commands::LanguageTexts& OpenRgbLink::englishTexts()
{
    // Read on the first call only; later calls answer the cached texts.
    if (!english_) english_ = commands::LanguageTexts::fromFile(window_.folders().program + "skin/lan_en.xml");
    return *english_;
}

std::vector<CMovantisKeyboardDevice*> OpenRgbLink::connectedKeyboards() const
{
    std::vector<CMovantisKeyboardDevice*> keyboards;
    for (CMovantisUSBDevice* device : window_.deviceList().devicesOfKind(DeviceKind::Keyboard)) {
        auto* keyboard = dynamic_cast<CMovantisKeyboardDevice*>(device);
        // Until it is synchronised the keyboard's keys and settings are not known yet.
        if (keyboard != nullptr && keyboard->commandChannel().opened() && keyboard->DeviceInfo().keyCount() != 0) {
            keyboards.push_back(keyboard);
        }
    }
    return keyboards;
}

void OpenRgbLink::devicesChanged()
{
    // The receiver flag is part of the pair, so one keyboard switching between its cable and the
    // receiver counts as a change.
    std::vector<std::pair<CMovantisKeyboardDevice*, bool>> keyboards;
    for (CMovantisKeyboardDevice* keyboard : connectedKeyboards()) {
        keyboards.emplace_back(keyboard, keyboard->commandChannel().usesReceiver());
    }
    if (keyboards == announced_) return;
    announced_ = std::move(keyboards);
    // announced_ is updated even while the server is off; run publishes anew when the server
    // starts.
    if (!server_.running()) return;
    publish();
    server_.announceDeviceListChange();
}

void OpenRgbLink::publish()
{
    std::vector<Controller> controllers;
    std::vector<openrgb::ControllerDescription> descriptions;
    for (CMovantisKeyboardDevice* keyboard : connectedKeyboards()) {
        openrgb::KeyboardFacts facts;
        facts.location = "HID: " + keyboard->Identity().path;
        facts.modes = keyboard->LightModes();
        facts.light = keyboard->LightSettings();
        facts.maps = keyboard->KeyMaps();
        openrgb::KeyboardController described = openrgb::describeKeyboard(facts, englishTexts());
        // A controller's index is its position here and in descriptions, because both vectors are
        // filled in the same loop; the server's callbacks use that index.
        controllers.push_back({keyboard, keyboard->commandChannel().usesReceiver(), std::move(described.ledKeyNumbers),
                               described.description.modes});
        descriptions.push_back(std::move(described.description));
    }
    {
        std::lock_guard lock(mutex_);
        controllers_ = std::move(controllers);
    }
    server_.publish(std::move(descriptions));
}

bool OpenRgbLink::handleMessage(int message, intptr_t, intptr_t)
{
    // A refresh while the server is off does nothing, but still counts as handled.
    if (message == WM_OPENRGB_REFRESH_MSG) {
        if (server_.running()) publish();
    } else if (message == WM_OPENRGB_MODE_MSG) {
        applyModeChoices();
    } else {
        return false;
    }
    return true;
}

void OpenRgbLink::refreshRequested()
{
    // The refresh is posted, so publish runs on the window's thread through handleMessage and not
    // on the server's thread.
    ui::Window::postTo(windowId_, WM_OPENRGB_REFRESH_MSG);
}

void OpenRgbLink::coloursChanged(size_t controller, std::span<const openrgb::Rgb> colours)
{
    std::lock_guard lock(mutex_);
    // An index beyond the published controllers is dropped.
    if (controller >= controllers_.size()) return;
    const Controller& target = controllers_[controller];
    // The engine shows them in the outside colour mode, and streams them only while the program
    // controls the lighting.
    target.keyboard->FeedOutsideKeyColours(openrgb::keyColoursOf(colours, target.ledKeyNumbers));
}

void OpenRgbLink::modeChosen(size_t controller, size_t, const openrgb::ModeDescription& settings)
{
    {
        std::lock_guard lock(mutex_);
        // Choices queue up; several made before the window handles its message are applied in the
        // order they came.
        choices_.push_back({controller, settings});
    }
    // Each choice posts one message. The first message handled takes the whole queue, so later
    // ones find it empty and do nothing.
    ui::Window::postTo(windowId_, WM_OPENRGB_MODE_MSG);
}

void OpenRgbLink::applyModeChoices()
{
    std::vector<ModeChoice> choices;
    std::vector<Controller> controllers;
    {
        std::lock_guard lock(mutex_);
        // swap takes every queued choice and leaves the queue empty. The controllers are copied,
        // so the lock is not held while the devices are written.
        choices.swap(choices_);
        controllers = controllers_;
    }
    const std::vector<CMovantisKeyboardDevice*> connected = connectedKeyboards();
    bool changed = false;
    for (const ModeChoice& choice : choices) {
        if (choice.controller >= controllers.size()) continue;
        CMovantisKeyboardDevice* keyboard = controllers[choice.controller].keyboard;
        // Gone since the client chose, or its lighting released to other programs: nothing is written.
        if (std::find(connected.begin(), connected.end(), keyboard) == connected.end()) continue;
        if (!keyboard->HostLighting()) {
            debugLog("OpenRGB SDK server: a light mode was not written, the lighting is released to other programs");
            continue;
        }
        const LightInfo light = openrgb::lightSettingsForMode(keyboard->LightSettings(), choice.settings);
        // A mode index the keyboard does not have, or a choice that changes nothing, causes no
        // write and no page refresh.
        if (light.selectItem >= keyboard->LightModes().names.size() || light == keyboard->LightSettings()) continue;
        storeAndWriteLightSettings(*keyboard, light);
        keyboard->RefreshPage();
        changed = true;
    }
    // Published again so that clients see the new mode settings.
    if (changed && server_.running()) publish();
}

}  // namespace norvane
