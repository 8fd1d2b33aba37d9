/*
 * Runs a separate audio capture program and talks to it. start launches a watchdog worker and the
 * program, then loads the music styles document and sends the selected style. Messages go to the
 * capture window found by class and title; it is cached under captureMutex_ because both the UI
 * thread and the watchdog use it. Copy data is taken only from the process id recorded at launch
 * and is fed under feedMutex_, to the selected keyboard on the ordinary path or straight to the
 * only keyboard. The watchdog relaunches the program whenever its named mutex is not held. It
 * reconnects a running program's window only after connectCapture has set connectionOpened_.
 */
#include "shell/audio_capture_link.h"

#include "audio_record/audio_record_protocol.h"
#include "editors/light_pages/music_wnd.h"
#include "models/movantis_usb_device.h"
#include "platform/debug_log.h"
#include "platform/named_mutex.h"
#include "platform/window_messenger.h"
#include "shell/cancellable_send.h"
#include "shell/file_error.h"
#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"
#include "shell/mutex_release_watch.h"
#include "shell/shell_messages.h"
#include "ui/container.h"
#include "ui/progress.h"

#include <QProcess>

#include <cerrno>
#include <poll.h>

namespace norvane {
namespace {

// This file name is appended to the program folder.
constexpr const char* kCaptureProgramName = "AudioRecord";
constexpr const char* kStartFailedTextKey = "record_open_failed_text";
// The data tag accepted for band values, next to the frame tag.
constexpr uint64_t kAudioBandsData = 2;

// The control with the name nearest to a control: in its own container or the closest one above.
ui::Control* findNear(ui::Control* from, const QString& name)
{
    // The search starts with the control itself and then climbs through its parents; the first
    // match wins.
    for (ui::Control* container = from; container != nullptr; container = container->parent()) {
        if (ui::Control* found = container->findControl(name)) return found;
    }
    return nullptr;
}

// Waits until the watch sees the capture program's mutex let go, or the watch fails; false when the
// stop event came first.
bool waitForRelease(MutexReleaseWatch& release, Event& stop)
{
    for (;;) {
        // The two descriptors are set up again on every pass, and poll waits with no time limit.
        pollfd entries[2] = {{stop.fd(), POLLIN, 0}, {release.fd(), POLLIN, 0}};
        const int ready = ::poll(entries, 2, -1);
        // Stop is checked first, so it wins even when a release is ready at the same moment.
        if (stop.isSet()) return false;
        // A poll error other than EINTR ends the wait as if released, so the caller goes on to
        // check the mutex; EINTR just loops.
        if (ready < 0 && errno != EINTR) return true;
        if ((entries[1].revents & POLLIN) != 0 && release.takeRelease()) return true;
        // A watch that has stopped watching ends the wait, so the caller can replace it.
        if (!release.watching()) return true;
    }
}

}  // namespace

std::optional<int64_t> AudioCaptureLink::startDetached(const std::string& path)
{
    qint64 process = 0;
    // Starts the program with no arguments and reports its process id through `process`.
    if (!QProcess::startDetached(QString::fromStdString(path), {}, QString(), &process)) return std::nullopt;
    return process;
}

// The paths are joined as plain strings, so folders.program must end in a separator.
AudioCaptureLink::AudioCaptureLink(CMainWnd& window, const DeviceFolders& folders, ProgramStarter starter)
    : window_(window),
      file_(folders.userData, folders.program + "DefaultData/"),
      starter_(std::move(starter)),
      programPath_(folders.program + kCaptureProgramName),
      audioRecordMessage_(window.messages().audioRecord)
{
}

void AudioCaptureLink::addRoutes(NotificationRouter& router)
{
    router.clicks.addName(QStringLiteral("music_setting_btn"), [this](const ui::Notification&, int) { openMusicWindow(); });
    router.fields.addName(QStringLiteral("R_light_slider"), [this](const ui::Notification& notification, int) {
        onSliderChanged(notification, audio_record::kRedSlider, "R_light_label", "R %1");
    });
    router.fields.addName(QStringLiteral("G_light_slider"), [this](const ui::Notification& notification, int) {
        onSliderChanged(notification, audio_record::kGreenSlider, "G_light_label", "G %1");
    });
    router.fields.addName(QStringLiteral("B_light_slider"), [this](const ui::Notification& notification, int) {
        onSliderChanged(notification, audio_record::kBlueSlider, "B_light_label", "B %1");
    });
}

void AudioCaptureLink::start(WorkerSlots& workers)
{
    // The watchdog starts before the first launch; its first look comes one period later.
    workers.start(kWatchdogSlot, [this](Event& stop) { captureWatchdog(stop); });
    startCapture();
    document_ = file_.loadDocument();
    // The style is sent only if a capture window is already cached.
    sendStyleToCapture(loadMusicStyles());
}

void AudioCaptureLink::startCapture()
{
    // On the UI thread the failure box can be shown directly; the watchdog has to send a message
    // instead.
    if (!launchCapture()) showStartFailure();
}

bool AudioCaptureLink::launchCapture()
{
    const std::optional<int64_t> process = starter_(programPath_);
    if (!process) {
        debugLogf("audio capture: %s could not be started", programPath_.c_str());
        return false;
    }
    // The process id is atomic because the copy-data checks read it.
    captureProcess_.store(*process);
    return true;
}

void AudioCaptureLink::showStartFailure()
{
    CMsgWnd::showMessage(&window_, QString(), QString::fromLatin1(kStartFailedTextKey), window_.displayDpi(), true, CMsgWnd::kNotice);
}

// Once the capture program runs and is connected, the watchdog sleeps until its mutex may have
// been let go; before that, and wherever the mutex cannot be watched, it looks once a period. Every
// look is the mutex check, a period after the wake, when a holder that was ending has surely ended.
void AudioCaptureLink::captureWatchdog(Event& stop)
{
    // The watch is held through a pointer so it can be replaced when it stops watching.
    auto release = std::make_unique<MutexReleaseWatch>(audio_record::kCaptureMutexName);
    // The first pass waits only one period, not for a release.
    bool lookSoon = true;
    for (;;) {
        // When there is no reason to look soon, the loop sleeps until a release or a stop.
        if (!lookSoon && !waitForRelease(*release, stop)) break;
        if (stop.wait(kWatchdogPeriodMs)) break;
        // Watched before the check, so that a release right after it is not missed.
        if (!release->watching()) release = std::make_unique<MutexReleaseWatch>(audio_record::kCaptureMutexName);
        // Any release seen since the last look is taken, so it makes the next look come soon.
        const bool releasedMeanwhile = release->takeRelease();
        if (NamedMutex::isHeld(audio_record::kCaptureMutexName)) {
            // Started, but its window was not there yet when it was looked for.
            if (connectionOpened_.load() && !captureFound()) connectCaptureFrom(&stop);
            // The loop looks again soon after a release, when the mutex cannot be watched, before
            // the first connection, or while no window is found; otherwise it waits for a release.
            lookSoon = releasedMeanwhile || !release->watching() || !connectionOpened_.load() || !captureFound();
            continue;
        }
        // The box is shown by the UI thread; the watchdog waits until the user has closed it.
        if (!launchCapture()) sendUnlessStopped(window_.id(), WM_CAPTURE_START_FAILED_MSG, 0, 0, stop);
        // The delay gives a fresh program time to create its window before connecting.
        if (stop.wait(kConnectDelayMs)) break;
        // The connect is tried even after a failed launch; it simply finds no window.
        connectCaptureFrom(&stop);
        lookSoon = true;
    }
    debugLog("AudioDaemonThreadPrc stop");
}

void AudioCaptureLink::connectCapture()
{
    // Set first, so from now on the watchdog may reconnect a program whose window was missing.
    connectionOpened_.store(true);
    connectCaptureFrom(nullptr);
}

void AudioCaptureLink::connectCaptureFrom(const Event* stop)
{
    const WindowHandle found = findCaptureWindow();
    // Whatever is found, valid or not, replaces the cached window.
    if (!found.valid()) return;
    // Only the first code carries this window's id as lParam; the others carry 0.
    sendCodes({audio_record::kIntroduce, audio_record::kPrepare, audio_record::kStartSending}, static_cast<int64_t>(window_.id()), stop);
}

void AudioCaptureLink::endCapture()
{
    if (findCaptureWindow().valid()) sendCodes({audio_record::kStopSending, audio_record::kRelease, audio_record::kEnd}, 0, nullptr);
}

void AudioCaptureLink::sendCodes(std::initializer_list<uint64_t> codes, int64_t firstLParam, const Event* stop)
{
    const WindowHandle capture = captureWindow();
    int64_t lParam = firstLParam;
    for (uint64_t code : codes) {
        // Each code has its own time limit; the stop event, when given, can end a send early.
        sendMessage(capture, WindowMessage{audioRecordMessage_, code, lParam, {}}, kCodeSendTimeLimitMs, stop);
        lParam = 0;
    }
}

WindowHandle AudioCaptureLink::findCaptureWindow()
{
    // The slow search runs outside the lock; only storing the result is locked.
    const WindowHandle found = findWindow(std::string(audio_record::kCaptureClassName), std::string(audio_record::kCaptureTitle));
    std::lock_guard lock(captureMutex_);
    captureWindow_ = found;
    return found;
}

WindowHandle AudioCaptureLink::captureWindow() const
{
    std::lock_guard lock(captureMutex_);
    return captureWindow_;
}

void AudioCaptureLink::sendStyleToCapture(const MusicStyleSet& styles)
{
    const WindowHandle capture = captureWindow();
    if (!capture.valid()) return;
    std::optional<std::vector<uint8_t>> payload = styleColourPayload(styles);
    // No payload means the selected style has no colour.
    if (!payload) {
        debugLogf("audio capture: music style %u has no colour, nothing sent", static_cast<unsigned>(styles.selectedStyle));
        return;
    }
    WindowMessage message;
    message.message = WM_COPYDATA;
    message.wParam = window_.id();
    message.copyData = {audio_record::kStyleColourData, std::move(*payload)};
    // A capture program that does not answer in time is left alone.
    sendMessage(capture, message, kStyleSendTimeLimitMs);
    debugLog("2222222222");
}

MusicStyleSet AudioCaptureLink::loadMusicStyles()
{
    // The cached styles_ always follow the document just read.
    styles_ = readMusicStyles(document_);
    return styles_;
}

void AudioCaptureLink::storeMusicStyles(const MusicStyleSet& styles)
{
    // This changes only the document in memory; saveAudioFile writes the file.
    writeMusicStyles(document_, styles);
    styles_ = styles;
}

void AudioCaptureLink::saveAudioFile()
{
    file_.saveDocument(document_);
}

void AudioCaptureLink::restoreDefaults()
{
    Json::Value defaults = file_.restoreDefaults();
    // Without shipped defaults the user's styles are kept rather than emptied.
    if (defaults.isNull()) return;
    document_ = std::move(defaults);
    loadMusicStyles();
}

void AudioCaptureLink::openMusicWindow()
{
    // Only one music window opens at a time; a call while it is modal returns at once.
    if (musicWnd_ != nullptr) return;
    MusicWnd music(loadMusicStyles());
    const ui::SkinResult result = music.create(&window_, window_.displayDpi());
    if (!result.ok()) {
        reportSkinError(result);
        return;
    }
    music.centre();
    // musicWnd_ points to the stack window only during the modal run, so closeChildWindows can
    // close it.
    musicWnd_ = &music;
    const int answer = music.runModal();
    musicWnd_ = nullptr;
    // Only an applied answer sends, stores and saves the styles, in that order.
    if (answer != MusicWnd::kApplied) return;
    sendStyleToCapture(music.styles());
    storeMusicStyles(music.styles());
    saveAudioFile();
}

void AudioCaptureLink::closeChildWindows()
{
    // Closing with 0 is not an applied answer, so nothing is sent or saved.
    if (musicWnd_ != nullptr) musicWnd_->close(0);
}

void AudioCaptureLink::onCopyData(const WindowMessage& message)
{
    const CopyData& data = message.copyData;
    // Empty data or any other tag is ignored.
    if (data.bytes.empty() || (data.dwData != audio_record::kAudioFrameData && data.dwData != kAudioBandsData)) return;
    const int64_t capture = captureProcess_.load();
    // A process id of 0 means no program was launched; data from any other process is dropped.
    if (capture == 0 || message.senderProcess != capture) {
        debugLogf("audio capture: copy data of process %d dropped, it is not the capture program", static_cast<int>(message.senderProcess));
        return;
    }
    if (data.dwData == audio_record::kAudioFrameData) {
        processAudioFrame(data);
        return;
    }
    // The keyboard is chosen before the lock is taken.
    CMovantisUSBDevice* keyboard = selectedKeyboard();
    std::lock_guard lock(feedMutex_);
    // audioBands_ is filled under the lock because takeCopyDataDirectly writes it too.
    copyLittleEndianValues(data.bytes, audioBands_);
    if (keyboard != nullptr) keyboard->FeedAudioBands(audioBands_);
}

bool AudioCaptureLink::takeCopyDataDirectly(const WindowMessage& message)
{
    const CopyData& data = message.copyData;
    const int64_t capture = captureProcess_.load();
    const bool frame = data.dwData == audio_record::kAudioFrameData;
    // False leaves the message to the ordinary path.
    if ((!frame && data.dwData != kAudioBandsData) || data.bytes.empty() || capture == 0 || message.senderProcess != capture) {
        return false;
    }
    std::lock_guard lock(feedMutex_);
    if (directKeyboard_ == nullptr) return false;
    if (frame) {
        // A frame counts as taken even when takeFrame gives no levels yet.
        if (const std::optional<AudioFrameLevels::Values> levels = frames_.takeFrame(data.bytes)) directKeyboard_->FeedAudioLevels(*levels);
        return true;
    }
    copyLittleEndianValues(data.bytes, audioBands_);
    directKeyboard_->FeedAudioBands(audioBands_);
    return true;
}

void AudioCaptureLink::keyboardsChanged()
{
    const std::vector<CMovantisUSBDevice*> keyboards = window_.deviceList().devicesOfKind(DeviceKind::Keyboard);
    std::lock_guard lock(feedMutex_);
    // Direct feeding needs exactly one keyboard; with none or two, it is off.
    directKeyboard_ = keyboards.size() == 1 ? keyboards.front() : nullptr;
}

void AudioCaptureLink::stopDirectFeed()
{
    std::lock_guard lock(feedMutex_);
    directKeyboard_ = nullptr;
}

void AudioCaptureLink::processAudioFrame(const CopyData& data)
{
    CMovantisUSBDevice* keyboard = selectedKeyboard();
    std::lock_guard lock(feedMutex_);
    // frames_ is shared with the direct path, so frames are taken under the lock.
    const std::optional<AudioFrameLevels::Values> levels = frames_.takeFrame(data.bytes);
    if (levels && keyboard != nullptr) keyboard->FeedAudioLevels(*levels);
}

// The keyboard of the selected device item when it is one, else the first keyboard object.
CMovantisUSBDevice* AudioCaptureLink::selectedKeyboard() const
{
    const std::vector<CMovantisUSBDevice*> keyboards = window_.deviceList().devicesOfKind(DeviceKind::Keyboard);
    CMovantisUSBDevice* active = window_.activeDevice();
    for (CMovantisUSBDevice* keyboard : keyboards) {
        if (keyboard == active) return keyboard;
    }
    return keyboards.empty() ? nullptr : keyboards.front();
}

void AudioCaptureLink::onSliderChanged(const ui::Notification& notification, uint64_t code, const char* label, const char* format)
{
    // Only value changes are sent.
    if (notification.type != u"valuechanged") return;
    const auto* slider = dynamic_cast<const ui::Slider*>(notification.sender);
    if (slider == nullptr) return;
    const WindowHandle capture = captureWindow();
    // For example, the red slider at 128 sends kRedSlider with lParam 128, and its label shows "R
    // 128".
    if (capture.valid()) sendMessage(capture, WindowMessage{audioRecordMessage_, code, slider->value(), {}}, kCodeSendTimeLimitMs);
    if (ui::Control* text = findNear(notification.sender, QString::fromLatin1(label))) {
        text->setTextIsKey(false);
        text->setText(QString::fromLatin1(format).arg(slider->value()));
    }
}

}  // namespace norvane
