/*
 * The shared USB device base. It owns the command and event channels and runs one event thread for
 * each link, direct and receiver, that turns input reports into HandleEventCode calls. It also
 * keeps an atomic colour per LED that the page's light controls mirror, and it maps page controls
 * to key numbers and LEDs by their names. Renders are coalesced: renderRequested_ lets only one
 * frame-timer arming through at a time. SetLedCount and SetKeyButtonCount must run before
 * AttachPage, because AttachPage only fills slots that already exist in the sized vectors.
 */
#include "models/movantis_usb_device.h"

#include "device/command_builders.h"
#include "models/colour_frame.h"
#include "platform/debug_log.h"

#include <charconv>
#include <filesystem>

namespace norvane {
namespace {

constexpr uint16_t kSyncRequestEvent = 0x0401;
constexpr uint32_t kBaseSyncDelayMs = 500;
// The stop event is polled this often while no report is awaited.
constexpr uint32_t kEventPollMs = 1;
// After a failed read (the interface is going away) the thread waits this long before the next
// read instead of spinning until the interface is closed.
constexpr uint32_t kFailedReadPauseMs = 100;

constexpr LightControlColour kLightControlWhite{0xFF, 0xFF, 0xFF, 0xFF};

// n from "<prefix>n" with n decimal digits only.
std::optional<size_t> indexAfterPrefix(std::string_view text, std::string_view prefix)
{
    if (!text.starts_with(prefix) || text.size() == prefix.size()) return std::nullopt;
    const std::string_view digits = text.substr(prefix.size());
    size_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

CMovantisUSBDevice::CMovantisUSBDevice(HidBackend& backend, DeviceFolders folders)
    : CMovantisUSBDevice(backend, std::move(folders), kEventThreadStopLimitMs)
{
}

// Each stop callback sets its link's cancel event, so that a read waiting with no time limit
// returns and the thread can see its stop event.
CMovantisUSBDevice::CMovantisUSBDevice(HidBackend& backend, DeviceFolders folders, uint32_t eventThreadStopLimitMs)
    : folders_(std::move(folders)),
      commandChannel_(backend),
      eventChannel_(backend),
      directEventThread_(eventThreadStopLimitMs, [this] { eventInterface(EventLink::Direct).cancelEvent().set(); }),
      receiverEventThread_(eventThreadStopLimitMs,
                           [this] { eventInterface(EventLink::Receiver).cancelEvent().set(); })
{
}

CMovantisUSBDevice::~CMovantisUSBDevice()
{
    StopEventThreads();
}

void CMovantisUSBDevice::SetIdentity(const InterfaceSlot& slot)
{
    identity_ = slot;
}

void CMovantisUSBDevice::SetKeyButtonCount(size_t count)
{
    keyButtons_.assign(count, std::nullopt);
}

void CMovantisUSBDevice::SetLedCount(size_t count)
{
    ledCount_ = count;
    // A fresh frame replaces the old one, so every earlier colour is lost and each LED starts at
    // 0.
    colourFrame_ = std::make_unique<std::atomic<uint32_t>[]>(count);
    for (size_t led = 0; led < count; ++led) colourFrame_[led].store(0, std::memory_order_relaxed);
    lightControls_.assign(count, std::nullopt);
    RequestFrameRender();
}

void CMovantisUSBDevice::SetHasStatus(bool hasStatus)
{
    hasStatus_ = hasStatus;
    if (page_ != nullptr) page_->setPowerDisplayHasStatus(hasStatus);
}

std::string CMovantisUSBDevice::DataFolder() const
{
    // Empty when either name is unset. userData is joined without a separator, so it must already
    // end with one. A failed create_directories is ignored, so the returned folder may not exist.
    if (folders_.userData.empty() || deviceFolderName_.empty()) return {};
    std::string folder = folders_.userData + deviceFolderName_ + "/";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string CMovantisUSBDevice::DefaultDataFolder() const
{
    if (folders_.program.empty()) return {};
    return folders_.program + "DefaultData/";
}

std::string CMovantisUSBDevice::DefaultProfilePath() const
{
    const std::string folder = DefaultDataFolder();
    if (folder.empty() || deviceFolderName_.empty()) return {};
    return folder + deviceFolderName_ + ".Json";
}

int CMovantisUSBDevice::OpenEventInterface(const InterfaceSlot& slot, DeviceKind linkKind)
{
    const EventLink link = eventLinkOf(linkKind);
    // The thread is stopped before the interface is closed and reopened, so it never reads from a
    // handle that is being replaced.
    stopEventThread(link);
    int opened;
    {
        std::lock_guard lock(eventLock(link));
        HidDevice& device = eventInterface(link);
        device.closeDevice();
        opened = device.openPath(slot.path, true, true, true, true);
        markEventInterfaceOpen(link, opened == 1);
    }
    // The thread starts only when openPath returned 1. Any other result is passed back unchanged.
    if (opened == 1) eventThread(link).start([this, link](Event& stop) { runEventThread(link, stop); });
    return opened;
}

void CMovantisUSBDevice::CloseEventInterface(DeviceKind linkKind)
{
    const EventLink link = eventLinkOf(linkKind);
    stopEventThread(link);
    std::lock_guard lock(eventLock(link));
    markEventInterfaceOpen(link, false);
    eventInterface(link).closeDevice();
}

bool CMovantisUSBDevice::IsEventInterfaceOpen(EventLink link)
{
    // The receiver link's open mark is the channel's receiver mode, which markEventInterfaceOpen
    // sets as link mode 2.
    return link == EventLink::Direct ? eventChannel_.opened() : eventChannel_.usesReceiver();
}

int CMovantisUSBDevice::SetHostLighting(bool on)
{
    // exchange makes LightingDisplayChanged fire only on a real change. The result is 1 when
    // lighting is off, the device is not a keyboard or the command channel is closed; otherwise it
    // is HostLightingOn's result.
    if (hostLighting_.exchange(on) != on) LightingDisplayChanged();
    if (!on || Kind() != DeviceKind::Keyboard || !commandChannel_.opened()) return 1;
    return HostLightingOn(commandChannel_);
}

void CMovantisUSBDevice::SetWindowHidden(bool hidden)
{
    // Setting the same state again does nothing, not even a display change.
    if (windowHidden_.exchange(hidden) == hidden) return;
    if (!hidden) {
        // Whatever changed while hidden was not shown: show the frame as it is now.
        renderRequested_.store(false);
        RequestFrameRender();
    }
    LightingDisplayChanged();
}

std::optional<size_t> CMovantisUSBDevice::KeyButtonControl(size_t keyNumber) const
{
    return keyNumber < keyButtons_.size() ? keyButtons_[keyNumber] : std::nullopt;
}

std::optional<size_t> CMovantisUSBDevice::LightControl(size_t led) const
{
    return led < lightControls_.size() ? lightControls_[led] : std::nullopt;
}

void CMovantisUSBDevice::AttachPage(DevicePage& page)
{
    page_ = &page;
    // With no device folder name, the page is kept but every key and light mapping and the frame
    // are dropped. The status display and visibility handler are also left unset.
    if (deviceFolderName_.empty()) {
        keyButtons_.clear();
        lightControls_.clear();
        ledCount_ = 0;
        colourFrame_.reset();
        return;
    }

    std::fill(keyButtons_.begin(), keyButtons_.end(), std::nullopt);
    std::fill(lightControls_.begin(), lightControls_.end(), std::nullopt);
    const std::vector<norvane::KeyButtonControl> controls = page.keyButtonControls();
    for (size_t control = 0; control < controls.size(); ++control) {
        // A control named "key_n" maps key n, and a control whose userData is "light_n" maps LED
        // n, each to the control's index. Numbers beyond the sized vectors are skipped, and a
        // later control with the same number replaces an earlier one.
        if (auto key = indexAfterPrefix(controls[control].name, "key_"); key && *key < keyButtons_.size()) {
            keyButtons_[*key] = control;
        }
        if (auto led = indexAfterPrefix(controls[control].userData, "light_"); led && *led < lightControls_.size()) {
            lightControls_[*led] = control;
            page.setLightColour(control, kLightControlWhite);
        }
    }
    page.setPowerDisplayHasStatus(hasStatus_);
    // The handler holds only a weak pointer, so it does nothing once pageHandlerTarget_'s shared
    // pointer is gone.
    page.setLightVisibilityHandler([target = std::weak_ptr(pageHandlerTarget_)] {
        if (const std::shared_ptr<CMovantisUSBDevice*> device = target.lock()) (*device)->RequestFrameRender();
    });
    RequestFrameRender();
}

void CMovantisUSBDevice::RenderFrame()
{
    if (page_ == nullptr) return;
    for (size_t led = 0; led < lightControls_.size(); ++led) {
        if (!lightControls_[led]) continue;
        const size_t control = *lightControls_[led];
        // Colours appear only on the key page type and only on visible controls. Every other light
        // control gets a default-constructed colour.
        const bool shown = pageType_ == kKeyPageType && page_->isLightControlVisible(control);
        page_->setLightColour(control, shown ? unpackFrameColour(GetKeyColour(led)) : LightControlColour{});
    }
}

void CMovantisUSBDevice::SetKeyColour(size_t led, uint32_t colour)
{
    // An LED outside the frame is ignored. A render is requested only when the stored colour
    // actually changes.
    if (led < ledCount_ && colourFrame_[led].exchange(colour, std::memory_order_relaxed) != colour) {
        RequestFrameRender();
    }
}

bool CMovantisUSBDevice::StoreFrameColours(std::span<const uint32_t> colours)
{
    // The light thread is the frame's usual writer: an entry that keeps its colour is only read.
    bool changed = false;
    // Stops at whichever is shorter, the span or the frame. The caller decides whether to render,
    // based on the returned change flag.
    for (size_t led = 0; led < colours.size() && led < ledCount_; ++led) {
        if (colourFrame_[led].load(std::memory_order_relaxed) == colours[led]) continue;
        colourFrame_[led].store(colours[led], std::memory_order_relaxed);
        changed = true;
    }
    return changed;
}

void CMovantisUSBDevice::RequestFrameRender(uint32_t delayMs)
{
    // Shown again, the window asks for a render itself.
    if (windowHidden_.load()) return;
    // Only the first request while one is pending arms the timer. Later ones are absorbed until
    // the mark is cleared.
    if (renderRequested_.exchange(true) || !commandChannel_.opened()) return;
    ArmTimer(kFrameTimer, delayMs);
}

uint32_t CMovantisUSBDevice::GetKeyColour(size_t led) const
{
    // An LED outside the frame reads as 0.
    return led < ledCount_ ? colourFrame_[led].load(std::memory_order_relaxed) : 0;
}

void CMovantisUSBDevice::ShowFunctionPage(int pageType)
{
    pageType_ = pageType;
    RequestFrameRender();
    if (page_ == nullptr) return;
    const auto selectKeyTab = [this](int tab) {
        page_->selectFunctionTab(0);
        page_->selectKeyFunctionTab(tab);
    };
    // Page types choose tabs as follows. Types 2 and 6 give function tab 0 with key tab 1. Types 3
    // and 8 give function tab 1. Type 4 gives function tab 3 for keyboards and mice, otherwise key
    // tab 2. Type 7 gives key tab 2, type 5 gives function tab 2, and any other type gives key tab
    // 0.
    switch (pageType) {
    case 2:
    case 6:
        selectKeyTab(1);
        break;
    case 3:
    case 8:
        page_->selectFunctionTab(1);
        break;
    case 4:
        if (Kind() == DeviceKind::Keyboard || Kind() == DeviceKind::Mouse) {
            page_->selectFunctionTab(3);
        } else {
            selectKeyTab(2);
        }
        break;
    case 7:
        selectKeyTab(2);
        break;
    case 5:
        page_->selectFunctionTab(2);
        break;
    default:
        selectKeyTab(0);
        break;
    }
}

void CMovantisUSBDevice::SetColourRecord(const ColourRecord& record)
{
    colourRecord_ = record;
    if (page_ != nullptr) page_->showColourRecord(record);
}

void CMovantisUSBDevice::HandleEventCode(EventLink, uint16_t code)
{
    // Only the sync request code is handled here. It leads to a device-event timer firing after
    // 500 ms.
    if (code != kSyncRequestEvent) return;
    debugLog("接收到自动添加设备的同步信息要求  TEST");
    debugLog("接收到自动添加设备的同步信息要求");
    ArmTimer(kDeviceEventTimer, kBaseSyncDelayMs);
}

void CMovantisUSBDevice::StopEventThreads()
{
    stopEventThread(EventLink::Direct);
    stopEventThread(EventLink::Receiver);
}

void CMovantisUSBDevice::ArmTimer(int timerId, uint32_t delayMs)
{
    // Without a list entry, the timer request is dropped.
    if (DeviceListEntry* entry = listEntry_.load()) entry->armTimer(timerId, delayMs);
}

HidDevice& CMovantisUSBDevice::eventInterface(EventLink link)
{
    return link == EventLink::Direct ? eventChannel_.commandInterface() : eventChannel_.receiverInterface();
}

std::recursive_mutex& CMovantisUSBDevice::eventLock(EventLink link)
{
    return link == EventLink::Direct ? eventChannel_.transferLock() : eventChannel_.commandLock();
}

void CMovantisUSBDevice::markEventInterfaceOpen(EventLink link, bool open)
{
    if (link == EventLink::Direct) {
        eventChannel_.setOpened(open);
    } else {
        // The event channel carries no commands: its link mode is only the receiver's open mark.
        eventChannel_.setLinkMode(open ? 2 : 1);
    }
}

WorkerThread& CMovantisUSBDevice::eventThread(EventLink link)
{
    return link == EventLink::Direct ? directEventThread_ : receiverEventThread_;
}

void CMovantisUSBDevice::stopEventThread(EventLink link)
{
    // A thread that was not running left no wake-up behind, so there is nothing to reset.
    if (eventThread(link).stop() == WorkerThread::StopResult::NotRunning) return;
    // The wake-up may not have been taken by a read; left set it would cut the next read short.
    eventInterface(link).cancelEvent().reset();
}

void CMovantisUSBDevice::runEventThread(EventLink link, Event& stop)
{
    HidDevice& device = eventInterface(link);
    std::vector<uint8_t> report;
    // While the interface is marked closed, the loop only polls the stop event every millisecond.
    while (!stop.wait(kEventPollMs)) {
        if (!IsEventInterfaceOpen(link)) continue;
        const uint32_t length = device.caps().inputReportByteLength;
        report.assign(length, 0);
        uint32_t received = 0;
        // No time limit: stopping the thread cancels the read.
        if (device.readReport(report.data(), length, &received, kInfinite) != 1) {
            // A stop during this pause ends the loop at the next wait.
            stop.wait(kFailedReadPauseMs);
            continue;
        }
        device.unpackInputReport(report.data(), received);
        const std::vector<HidReportItem>& items = device.inputItems();
        // A report whose first item is not set carries no event code and is skipped.
        if (items.empty() || !items.front().isSet) continue;
        const HidReportItem& first = items.front();
        // A button item gives its first usage, or 0 if it has none; a value item gives its own
        // usage.
        const uint16_t code = first.isButton ? (first.usages.empty() ? 0 : first.usages.front()) : first.usage;
        HandleEventCode(link, code);
    }
    debugLog(EventThreadExitLine());
}

}  // namespace norvane
