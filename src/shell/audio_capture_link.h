#pragma once

#include "editors/audio_frame_levels.h"
#include "editors/audio_light_file.h"
#include "editors/music_styles.h"
#include "models/device_folders.h"
#include "platform/event.h"
#include "platform/window_message.h"

#include <json/value.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace norvane {

class CMainWnd;
class CMovantisUSBDevice;
class MusicWnd;
class NotificationRouter;
class WorkerSlots;

namespace ui {
struct Notification;
}

// The main window's side of the music-reactive light: it starts the capture program "AudioRecord"
// beside the executable and keeps it running (the watchdog on worker slot 1), opens and closes its
// frames, sends it the sliders and the chosen music style's colour, turns its audio frames into
// band levels for the selected keyboard, and keeps the music styles in "AudioFile.json", edited in
// the music window.
//
// Only the capture program this window started is listened to: copy data from any other process
// is dropped.
class AudioCaptureLink {
public:
    static constexpr int kWatchdogSlot = 1;
    static constexpr uint32_t kStyleSendTimeLimitMs = 1500;
    // Each message of the opening and closing sequences and each slider value; the capture
    // program answers at once, so this only keeps a hung one from holding the sender.
    static constexpr uint32_t kCodeSendTimeLimitMs = 1500;
    static constexpr uint32_t kWatchdogPeriodMs = 1000;
    static constexpr uint32_t kConnectDelayMs = 500;

    // Starts the program at the path without a window and leaves it to run on its own; its process
    // id, none when it could not be started. Called on the UI thread and on the watchdog's.
    using ProgramStarter = std::function<std::optional<int64_t>(const std::string& path)>;
    // The desktop's way: a detached process.
    static std::optional<int64_t> startDetached(const std::string& path);

    AudioCaptureLink(CMainWnd& window, const DeviceFolders& folders, ProgramStarter starter);

    // "music_setting_btn" and the sliders "R_light_slider", "G_light_slider", "B_light_slider".
    void addRoutes(NotificationRouter& router);
    // Window preparation: the watchdog, the capture program, then the audio light document and
    // its styles (sent to nobody yet: the capture program is looked for only by timer 1011).
    void start(WorkerSlots& workers);

    void startCapture();
    // Finds the capture program's window and sends it the opening sequence (0 with this window,
    // 3, 1); the closing sequence (2, 4, 5) for endCapture, when the window shuts down.
    void connectCapture();
    void endCapture();
    void sendStyleToCapture(const MusicStyleSet& styles);

    // The record of the audio light document, which becomes the window's copy.
    MusicStyleSet loadMusicStyles();
    void storeMusicStyles(const MusicStyleSet& styles);
    void saveAudioFile();
    // The device reset: the shipped "AudioFile.json" becomes the user's, and its styles the
    // window's. Nothing is sent to the capture program.
    void restoreDefaults();

    // "music_setting_btn": the music window, modal; nothing when it is open already.
    void openMusicWindow();
    void closeChildWindows();
    bool isMusicWindowOpen() const { return musicWnd_ != nullptr; }

    // WM_COPYDATA from another program (senderProcess set): frames (dwData 1) and the six-value
    // input (dwData 2) of the capture program.
    void onCopyData(const WindowMessage& message);
    // On the endpoint's thread: the capture program's frames and six-value input go straight to
    // the keyboard, without waking the UI thread, while there is one keyboard object (the selection
    // cannot then change which keyboard takes them). True when it was taken; anything else is for
    // onCopyData.
    bool takeCopyDataDirectly(const WindowMessage& message);
    // The device objects may have changed (an arrival creates them): the keyboard fed directly.
    void keyboardsChanged();
    // Before the device objects go: nothing is fed directly any more.
    void stopDirectFeed();
    // WM_CAPTURE_START_FAILED_MSG.
    void showStartFailure();

    const MusicStyleSet& musicStyles() const { return styles_; }
    const Json::Value& audioLightDocument() const { return document_; }
    bool captureFound() const { return captureWindow().valid(); }

private:
    void captureWatchdog(Event& stop);
    // Starts the capture program; false when it could not be started.
    bool launchCapture();
    // On the watchdog's thread with its stop event, on the UI thread without.
    void connectCaptureFrom(const Event* stop);
    // Looks the capture program's window up and keeps what was found (nothing: 0).
    WindowHandle findCaptureWindow();
    WindowHandle captureWindow() const;
    void sendCodes(std::initializer_list<uint64_t> codes, int64_t firstLParam, const Event* stop);
    void onSliderChanged(const ui::Notification& notification, uint64_t code, const char* label, const char* format);
    void processAudioFrame(const CopyData& data);
    CMovantisUSBDevice* selectedKeyboard() const;

    CMainWnd& window_;
    AudioLightFile file_;
    ProgramStarter starter_;
    std::string programPath_;
    uint32_t audioRecordMessage_;

    Json::Value document_;
    MusicStyleSet styles_;
    // The frames, the six-value input and the keyboard fed from the endpoint's thread; the UI
    // thread sets the keyboard, and the frames and input are shared by both ways in.
    std::mutex feedMutex_;
    AudioFrameLevels frames_;
    std::array<int32_t, 6> audioBands_{};
    CMovantisUSBDevice* directKeyboard_ = nullptr;
    MusicWnd* musicWnd_ = nullptr;

    // Written by the watchdog and the UI thread.
    mutable std::mutex captureMutex_;
    WindowHandle captureWindow_;
    std::atomic<int64_t> captureProcess_{0};
    // Set when timer 1011 looked for the capture program: only from then on does the watchdog
    // connect to a capture program that runs but was not found yet.
    std::atomic<bool> connectionOpened_{false};
};

}  // namespace norvane
