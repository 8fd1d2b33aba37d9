#pragma once

#include "device/command_channel.h"
#include "device/device_info_block.h"
#include "device/hid_backend.h"
#include "device/supported_interface_table.h"
#include "models/device_folders.h"
#include "models/device_list_entry.h"
#include "models/device_page.h"
#include "platform/worker_thread.h"
#include "profiles/key_code.h"
#include "profiles/profile_records.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// The two links a device's event reports arrive on.
enum class EventLink { Direct, Receiver };

// The receiver kinds (6, 9) report through the receiver; every other kind directly.
constexpr EventLink eventLinkOf(DeviceKind linkKind)
{
    return linkKind == DeviceKind::KeyboardReceiver || linkKind == DeviceKind::MouseReceiver ? EventLink::Receiver
                                                                                             : EventLink::Direct;
}

// The model of one connected device: its identity, its command channel and event interfaces, its
// files, the colour frame its page shows, and the operations the main window and the device list
// entry drive it with. Device kinds override the virtual operations; the base does what every
// kind shares and nothing more. The page and the list entry are reached through their interfaces
// once attached; without them the operations that only show things do nothing.
//
// The main window creates one object per device model, on the user-interface thread, in this
// order: the creation setters, SetIdentity, SetTypeIndex, SetLightLibraryName, SetListEntry,
// AttachPage. It then opens the command channel on an arriving interface and arms the list
// entry's connect timer.
class CMovantisUSBDevice {
public:
    static constexpr uint32_t kEventThreadStopLimitMs = 1000;
    static constexpr int kKeyPageType = 1;

    explicit CMovantisUSBDevice(HidBackend& backend, DeviceFolders folders = DeviceFolders::fromEnvironment());
    virtual ~CMovantisUSBDevice();
    CMovantisUSBDevice(const CMovantisUSBDevice&) = delete;
    CMovantisUSBDevice& operator=(const CMovantisUSBDevice&) = delete;

    virtual std::string_view ClassName() const { return "MovantisUSBDevice"; }

    // Identity: the interface through which the device was found.
    void SetIdentity(const InterfaceSlot& slot);
    const InterfaceSlot& Identity() const { return identity_; }
    DeviceKind Kind() const { return identity_.kind; }
    InterfaceRole Role() const { return identity_.role; }

    // Creation setters.
    void SetPageXmlPath(std::string path) { pageXmlPath_ = std::move(path); }
    const std::string& PageXmlPath() const { return pageXmlPath_; }
    void SetKeyButtonCount(size_t count);
    size_t KeyButtonCount() const { return keyButtons_.size(); }
    // Resizes the colour frame and clears it to 0.
    void SetLedCount(size_t count);
    size_t LedCount() const { return ledCount_; }
    void SetTypeTableRow(int row) { typeTableRow_ = row; }
    int TypeTableRow() const { return typeTableRow_; }
    // Also shown on the power display of an attached page.
    void SetHasStatus(bool hasStatus);
    bool HasStatus() const { return hasStatus_; }
    void SetDeviceFolderName(std::string name) { deviceFolderName_ = std::move(name); }
    const std::string& DeviceFolderName() const { return deviceFolderName_; }
    void SetLightLibraryName(std::string name) { lightLibraryName_ = std::move(name); }
    const std::string& LightLibraryName() const { return lightLibraryName_; }
    // The device's entry in the device list; set before any link is opened.
    void SetListEntry(DeviceListEntry* entry) { listEntry_.store(entry); }

    // The user's data folder of the device (data root + device folder name + "/"), created with
    // its parents when missing; empty when the data root or the folder name is unknown.
    std::string DataFolder() const;
    // "DefaultData/" in the program folder, and the device's default profile in it.
    std::string DefaultDataFolder() const;
    std::string DefaultProfilePath() const;

    // The command channel, and the channel whose two interfaces carry the event reports: the direct
    // event interface is its commandInterface (guarded by its transferLock, open while its opened
    // flag is set), the receiver's its receiverInterface (guarded by its commandLock, open while
    // its use-receiver flag is set).
    CommandChannel& commandChannel() { return commandChannel_; }
    CommandChannel& eventChannel() { return eventChannel_; }
    const DeviceInfoBlock& DeviceInfo() const { return deviceInfo_; }

    // Opens the event interface of the link (kind 1, 2, 3, 7 direct; 6, 9 receiver) on the slot's
    // path, after closing one already open, and starts its event thread. 1 when opened, else 0.
    int OpenEventInterface(const InterfaceSlot& slot, DeviceKind linkKind);
    // Stops the link's event thread, then closes its interface.
    void CloseEventInterface(DeviceKind linkKind);
    bool IsEventInterfaceOpen(EventLink link);

    // Host lighting control, on from the start as the main window's lighting control is;
    // switching it on tells a keyboard (kind 1) so. The command's result, or 1 when nothing had
    // to be sent.
    int SetHostLighting(bool on);
    bool HostLighting() const { return hostLighting_.load(); }
    // Set while the main window is hidden to the tray: nobody sees the page, so its frame is not
    // shown (and a lighting engine need not compute it); clearing it shows the current frame.
    void SetWindowHidden(bool hidden);
    bool WindowHidden() const { return windowHidden_.load(); }
    // Whether the user attends to the program: its window is active, or the mouse is over it.
    // The main window tells every device; the lighting may read it on its own thread.
    void SetUiAttention(bool attention) { uiAttention_.store(attention); }
    bool UiAttention() const { return uiAttention_.load(); }

    // The page no longer shows the current frame (an entry, the page type or the light controls'
    // visibility changed). Thread-safe. The first request after a render arms the list entry's
    // frame timer one picture period ahead, so that a frame changing all the time is shown once
    // per period and an unchanging one costs nothing; while the link is closed nothing is armed (the
    // connect timer starts rendering), nor while the window is hidden. A caller that itself changes
    // the frame only once a picture period asks for the render at once (delayMs 0).
    void RequestFrameRender(uint32_t delayMs = kPictureFramePeriodMs);
    // Whether a render was requested since the last call, clearing the request.
    bool TakeFrameRenderRequest() { return renderRequested_.exchange(false); }

    // The selected key of a layer, -1 when none.
    int SelectedKey(KeyLayer layer) const { return layer == KeyLayer::First ? selectedKey_ : selectedSecondKey_; }
    const LightInfo& LightSettings() const { return lightSettings_; }
    // The key button and light control of key number / LED n, as AttachPage found them.
    std::optional<size_t> KeyButtonControl(size_t keyNumber) const;
    std::optional<size_t> LightControl(size_t led) const;

    // Virtual operations, in the order the device kinds share.

    // Finds the page's key buttons ("key_n") and light controls (user data "light_n"), paints
    // the light controls white and follows their visibility. With no device folder name the device
    // has no page: both counts and lists are cleared.
    virtual void AttachPage(DevicePage& page);
    virtual void ApplyLightSettings() {}
    // Shows the colour frame on the light controls while the key page is shown; blank otherwise.
    virtual void RenderFrame();
    // One LED's colour frame entry (see colour_frame.h); outside the frame set does nothing and
    // get yields 0. A changed entry asks for a render.
    virtual void SetKeyColour(size_t led, uint32_t colour);
    // The frame entries of the first LEDs at once (entries past the frame are ignored); true when
    // any of them changed. The caller asks for the render (RequestFrameRender) when it is due.
    bool StoreFrameColours(std::span<const uint32_t> colours);
    virtual uint32_t GetKeyColour(size_t led) const;
    virtual void SyncOnConnect() {}
    virtual void SyncOnDeviceEvent() {}
    virtual void RefreshStatus() {}
    virtual bool IsReceiverLinkUp() { return true; }
    virtual int LoadProfile() { return 0; }
    virtual void RefreshPage() {}
    virtual void RepairMacroAssignments() {}
    virtual void RestoreDefaults() {}
    virtual std::vector<uint8_t> CollectMacroList() { return {}; }
    virtual int WriteKeys(int /*profile*/, const std::vector<KeyEntry>& /*keys*/) { return 0; }
    virtual int WriteCurrentKeys(int /*profile*/) { return 0; }
    virtual int WriteCurrentSecondKeys(int /*profile*/) { return 0; }
    virtual int WriteSecondKeys(int /*profile*/, const std::vector<KeyEntry>& /*keys*/) { return 0; }
    virtual int WriteMacros(const std::vector<uint8_t>& /*macros*/) { return 0; }
    virtual int WriteSettings(int /*profile*/, int /*activeProfile*/) { return 0; }
    virtual void LoadLibraries() {}
    // Selects the function tabs of the page type and remembers it.
    virtual void ShowFunctionPage(int pageType);
    virtual int CurrentPageType() const { return pageType_; }
    virtual void LoadProfileFile() {}
    virtual std::string ProfilePath() const { return {}; }
    virtual void SaveProfile() {}
    virtual void SetTypeIndex(int index) { typeIndex_ = index; }
    virtual int TypeIndex() const { return typeIndex_; }
    virtual void SetLightSettings(const LightInfo& settings) { lightSettings_ = settings; }
    // Stores the record and shows it in the page's lighting editor.
    virtual void SetColourRecord(const ColourRecord& record);
    virtual ColourRecord GetColourRecord() const { return colourRecord_; }
    virtual void SelectKey(int keyNumber) { selectedKey_ = keyNumber; }
    virtual void SelectSecondLayerKey(int keyNumber) { selectedSecondKey_ = keyNumber; }
    // Band levels of the music and the six values of the outside colour, from the audio capture
    // program (user-interface thread).
    virtual void FeedAudioLevels(std::span<const int32_t> /*values*/) {}
    virtual void FeedAudioBands(std::span<const int32_t> /*values*/) {}

protected:
    // Constructor of device kinds whose event threads have another stop limit.
    CMovantisUSBDevice(HidBackend& backend, DeviceFolders folders, uint32_t eventThreadStopLimitMs);

    // One decoded event report (the first usage of its first input item), on the link's event
    // thread. The base asks for a synchronisation on 0x0401.
    virtual void HandleEventCode(EventLink link, uint16_t code);
    virtual std::string_view EventThreadExitLine() const { return "MS设备同步线程设定退出"; }
    // Host lighting or the window-hidden flag changed (user-interface thread).
    virtual void LightingDisplayChanged() {}

    // A device kind's destructor calls this first, so that no event thread reaches an override
    // of a part already destroyed.
    void StopEventThreads();

    DevicePage* Page() const { return page_; }
    // Thread-safe; nothing happens without a list entry.
    void ArmTimer(int timerId, uint32_t delayMs);

    // The mirrors device kinds keep in step with the device.
    DeviceInfoBlock& deviceInfoMirror() { return deviceInfo_; }
    void setLightSettingsMirror(const LightInfo& settings) { lightSettings_ = settings; }

private:
    HidDevice& eventInterface(EventLink link);
    std::recursive_mutex& eventLock(EventLink link);
    void markEventInterfaceOpen(EventLink link, bool open);
    WorkerThread& eventThread(EventLink link);
    void stopEventThread(EventLink link);
    void runEventThread(EventLink link, Event& stop);

    DeviceFolders folders_;
    CommandChannel commandChannel_;
    CommandChannel eventChannel_;
    DeviceInfoBlock deviceInfo_;

    DevicePage* page_ = nullptr;
    std::atomic<DeviceListEntry*> listEntry_{nullptr};
    std::string pageXmlPath_;
    std::string lightLibraryName_;
    std::string deviceFolderName_;

    std::vector<std::optional<size_t>> keyButtons_;
    std::vector<std::optional<size_t>> lightControls_;
    size_t ledCount_ = 0;
    // Written by the lighting thread and read by the page refresh without a lock; a frame torn
    // between two entries shows for one refresh at most.
    std::unique_ptr<std::atomic<uint32_t>[]> colourFrame_;
    std::atomic<bool> renderRequested_{true};
    // Lets the page's visibility handler reach the device only while the device exists.
    std::shared_ptr<CMovantisUSBDevice*> pageHandlerTarget_ = std::make_shared<CMovantisUSBDevice*>(this);

    LightInfo lightSettings_;
    ColourRecord colourRecord_;
    int typeTableRow_ = -1;
    bool hasStatus_ = false;
    std::atomic<bool> hostLighting_{true};
    std::atomic<bool> windowHidden_{false};
    std::atomic<bool> uiAttention_{false};
    int selectedKey_ = -1;
    int selectedSecondKey_ = -1;
    int pageType_ = kKeyPageType;
    int typeIndex_ = 0;
    InterfaceSlot identity_;

    // Last, so that they stop before anything they use goes away.
    WorkerThread directEventThread_;
    WorkerThread receiverEventThread_;
};

}  // namespace norvane
