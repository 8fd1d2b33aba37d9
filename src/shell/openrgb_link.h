#pragma once

#include "models/keyboard_commands/language_texts.h"
#include "models/openrgb/sdk_server.h"
#include "ui/window.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace norvane {

class CMainWnd;
class CMovantisKeyboardDevice;

// The main window's side of the OpenRGB SDK server, which lets other RGB programs light the
// keyboard: the stored switch and port, the keyboards the server describes (each connected one,
// as the device list has it), and what its clients choose. Colours from the clients go from the
// server's thread straight to the keyboard's lighting engine, which streams them in the outside
// colour mode; a mode a client chooses is stored and written on the user-interface thread, as the
// lighting editor's choices are, and only while the program controls the lighting.
class OpenRgbLink final : private openrgb::SdkServerHost {
public:
    // Beside an OpenRGB that holds its own 6742.
    static constexpr uint16_t kDefaultPort = 6743;

    struct Settings {
        bool enabled = false;
        uint16_t port = kDefaultPort;

        friend bool operator==(const Settings&, const Settings&) = default;
    };
    enum class Status { Off, Listening, PortUnavailable };

    explicit OpenRgbLink(CMainWnd& window);
    ~OpenRgbLink() override;
    OpenRgbLink(const OpenRgbLink&) = delete;
    OpenRgbLink& operator=(const OpenRgbLink&) = delete;

    // At window preparation: runs the server when the stored settings say so.
    void start();
    // Before the device objects go: the server and its connections end.
    void stop();

    // The settings as stored ("OpenRGBServer", "OpenRGBPort" in the settings file; off and 6743
    // when missing or out of range).
    Settings storedSettings() const;
    // Stores the settings and puts them in effect.
    Status apply(const Settings& settings);
    Status status() const { return status_; }
    uint16_t port() const { return server_.port(); }

    // The keyboards connected may have changed (plugged in and synchronised, unplugged, link
    // switched): when they did, the clients are told.
    void devicesChanged();
    // The messages the server's thread posts to the window; true when handled.
    bool handleMessage(int message, intptr_t wParam, intptr_t lParam);

private:
    struct Controller {
        CMovantisKeyboardDevice* keyboard = nullptr;
        bool receiver = false;
        std::vector<uint8_t> ledKeyNumbers;
        std::vector<openrgb::ModeDescription> modes;
    };
    struct ModeChoice {
        size_t controller;
        openrgb::ModeDescription settings;
    };

    // SdkServerHost, on the server's thread.
    void refreshRequested() override;
    void coloursChanged(size_t controller, std::span<const openrgb::Rgb> colours) override;
    void modeChosen(size_t controller, size_t modeIndex, const openrgb::ModeDescription& settings) override;

    Status run(const Settings& settings);
    // Describes the connected keyboards to the server as they are now.
    void publish();
    void applyModeChoices();
    std::vector<CMovantisKeyboardDevice*> connectedKeyboards() const;
    // Mode and key names are the English ones, whatever the interface's language. The file is
    // read when the server first describes a keyboard: a server that is off never needs it.
    const commands::LanguageTexts& englishTexts();

    CMainWnd& window_;
    ui::WindowId windowId_;
    std::optional<commands::LanguageTexts> english_;
    Status status_ = Status::Off;
    // The keyboards as last described, and whether each was on the receiver then.
    std::vector<std::pair<CMovantisKeyboardDevice*, bool>> announced_;

    // Shared with the server's thread.
    std::mutex mutex_;
    std::vector<Controller> controllers_;
    std::vector<ModeChoice> choices_;

    // Last, so that its thread ends before anything it reaches goes away.
    openrgb::SdkServer server_{*this};
};

}  // namespace norvane
