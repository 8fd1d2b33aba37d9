/*
 * Runs one device selector item. The kind and role pick its pictures and name key. The pictures
 * are set on the child option named "device_select", and they switch to the synchronised set while
 * the "synchro_device_select" check is selected. Each timer fires once and is killed at once, and
 * its handler re-arms it as needed. The connect timer synchronises the device and then starts the
 * frame, status and receiver-online timers. Reachability changes are reported to the window
 * together with the item's index.
 */
#include "controls/device_option_ui.h"

#include "controls/device_option_pictures.h"
#include "controls/device_window_messages.h"
#include "models/movantis_usb_device.h"
#include "platform/debug_log.h"
#include "ui/attribute_values.h"
#include "ui/window.h"

#include <QMetaObject>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace norvane {
namespace {

const QString kSelectOptionName = QStringLiteral("device_select");
const QString kSynchroCheckName = QStringLiteral("synchro_device_select");
const QString kNameLabelName = QStringLiteral("device_select_name");

QString pictureString(const QString& file, const QRect& dest)
{
    // QRect's right and bottom are inclusive, hence +1: QRect(0, 0, 40, 30) becomes dest
    // '0,0,40,30'.
    return QStringLiteral("file='%1' dest='%2,%3,%4,%5'")
        .arg(file)
        .arg(dest.left())
        .arg(dest.top())
        .arg(dest.right() + 1)
        .arg(dest.bottom() + 1);
}

}  // namespace

void CDeviceOptionUI::setKindRole(int kind, int role)
{
    kind_ = kind;
    role_ = role;
    // The role is used as the picture sub-kind, and the label receives the language key itself.
    setDeviceName(deviceOptionPictures(kind, role).nameKey);
    refreshPictures();
}

void CDeviceOptionUI::setGroup(const QString& group)
{
    if (ui::Option* option = selectOption()) option->setGroup(group);
}

void CDeviceOptionUI::bindTab(const QString& tabLayoutName, int index)
{
    tabLayoutName_ = tabLayoutName;
    tabIndex_ = index;
}

void CDeviceOptionUI::setPowerPage(const QString& powerSwitchName, int index)
{
    powerSwitchName_ = powerSwitchName;
    powerPageIndex_ = index;
}

bool CDeviceOptionUI::isSelected() const
{
    const ui::Option* option = selectOption();
    return option != nullptr && option->isSelected();
}

void CDeviceOptionUI::setSelected(bool selected, bool notify)
{
    if (ui::Option* option = selectOption()) option->setSelected(selected, notify);
}

bool CDeviceOptionUI::isSynchronised() const
{
    const ui::Option* check = synchroCheck();
    return check != nullptr && check->isSelected();
}

void CDeviceOptionUI::setSynchronised(bool synchronised)
{
    if (ui::Option* check = synchroCheck()) check->setSelected(synchronised, false);
    refreshPictures();
}

void CDeviceOptionUI::setDeviceName(const QString& nameKey)
{
    if (Control* label = findControl(kNameLabelName)) label->setText(nameKey);
}

int CDeviceOptionUI::itemIndex() const
{
    // An item without a parent reports -1.
    return parent() != nullptr ? parent()->indexOf(this) : -1;
}

void CDeviceOptionUI::armTimer(int timerId, uint32_t delayMs)
{
    QWidget* owner = widget();
    if (owner == nullptr) return;
    // Delays above INT32_MAX are clamped so the cast to int cannot turn negative: 0xFFFFFFFF
    // becomes 2147483647.
    const int delay = static_cast<int>(std::min<uint32_t>(delayMs, INT32_MAX));
    // On the widget's own thread the timer is set directly; from any other thread, setTimer is
    // queued to the widget's thread.
    if (QThread::currentThread() == owner->thread()) {
        setTimer(timerId, delay);
        return;
    }
    // The widget is the context: a call still queued when the item goes away is dropped with it.
    QMetaObject::invokeMethod(owner, [this, timerId, delay] { setTimer(timerId, delay); }, Qt::QueuedConnection);
}

void CDeviceOptionUI::refreshPictures()
{
    ui::Option* option = selectOption();
    if (option == nullptr) return;
    const DeviceOptionPictures pictures = deviceOptionPictures(kind_, role_);
    const bool synchronised = isSynchronised();
    // While the synchro check is selected, both state images use the synchronised pictures.
    option->setAttribute(QStringLiteral("normalimage"),
                         pictureString(synchronised ? pictures.synchroNormal : pictures.normal, pictureDest_));
    option->setAttribute(QStringLiteral("selectedimage"),
                         pictureString(synchronised ? pictures.synchroSelected : pictures.selected, pictureDest_));
}

bool CDeviceOptionUI::setAttribute(const QString& name, const QString& value)
{
    if (name == u"picturedest") {
        const auto dest = ui::parseEdgeRect(value);
        // An unparsable or empty rectangle is rejected and the previous destination is kept.
        if (!dest || dest->isEmpty()) return false;
        pictureDest_ = *dest;
        refreshPictures();
        return true;
    }
    return ui::Container::setAttribute(name, value);
}

void CDeviceOptionUI::onTimer(int id)
{
    // Every arming fires once; a handler that wants more arms its timer again.
    killTimer(id);
    // With no device, a firing timer is still killed but does nothing.
    if (device_ == nullptr) return;
    switch (id) {
    case kConnectTimer:
        onConnectTimer();
        break;
    case kFrameTimer:
        onFrameTimer();
        break;
    case kDeviceEventTimer:
        device_->SyncOnDeviceEvent();
        break;
    case kStatusTimer:
        onStatusTimer();
        break;
    case kPageRefreshTimer:
        device_->RefreshPage();
        break;
    case kReceiverOnlineTimer:
        onReceiverOnlineTimer();
        break;
    default:
        break;
    }
}

ui::Option* CDeviceOptionUI::selectOption() const
{
    return const_cast<CDeviceOptionUI*>(this)->find<ui::Option>(kSelectOptionName);
}

ui::Option* CDeviceOptionUI::synchroCheck() const
{
    return const_cast<CDeviceOptionUI*>(this)->find<ui::Option>(kSynchroCheckName);
}

// The link was opened: a device behind its receiver that does not answer stays hidden and is asked
// again later; otherwise the device is synchronised and its refreshing starts.
void CDeviceOptionUI::onConnectTimer()
{
    CommandChannel& channel = device_->commandChannel();
    if (channel.opened() && channel.usesReceiver()) {
        // A link behind a receiver must be up before syncing. Otherwise the connect step is
        // retried after kConnectRetryMs, and the frame, status and receiver timers are not armed.
        if (!device_->IsReceiverLinkUp()) {
            // The window takes the item off the list (and hides it) on this message.
            if (isVisible()) sendWirelessState(false);
            setTimer(kConnectTimer, kConnectRetryMs);
            return;
        }
        sendWirelessState(true);
    }
    device_->SyncOnConnect();
    // The window learns which item was synchronised from the item's index.
    if (ui::Window* owner = window()) owner->postMessage(WM_DEVICE_SYNCHRONISED_MSG, itemIndex());
    setTimer(kFrameTimer, kFirstFrameMs);
    // Status polling starts only for devices that have a status and an opened channel.
    if (device_->HasStatus() && channel.opened()) setTimer(kStatusTimer, kFirstStatusMs);
    if (channel.opened() && channel.usesReceiver()) setTimer(kReceiverOnlineTimer, kFirstReceiverCheckMs);
}

// The device arms the frame timer again when its frame next changes; a frame that stays as it is
// costs no wake-ups.
void CDeviceOptionUI::onFrameTimer()
{
    // A render happens only when the device has a pending request, which this call consumes.
    if (device_->TakeFrameRenderRequest()) device_->RenderFrame();
}

void CDeviceOptionUI::onStatusTimer()
{
    device_->RefreshStatus();
    // Polling goes on only while the device still has a status.
    if (device_->HasStatus()) setTimer(kStatusTimer, kStatusMs);
}

void CDeviceOptionUI::onReceiverOnlineTimer()
{
    const CommandChannel& channel = device_->commandChannel();
    if (channel.usesReceiver()) {
        const bool reachable = device_->IsReceiverLinkUp();
        // Messages are sent only on a change: a reachable device that is hidden is shown again,
        // and an unreachable one that is visible is hidden. Visibility thus records what the
        // window was last told.
        if (reachable && !isVisible()) {
            sendWirelessState(true);
            if (device_->HasStatus()) {
                debugLog("2.4gcesvdfherhue  12312423 123342341");
                device_->RefreshStatus();
            }
        } else if (!reachable && isVisible()) {
            debugLog("2.4gcesvdfherhue");
            sendWirelessState(false);
        }
    } else if (channel.opened()) {
        debugLog("2.4gcesvdfherhue  12312423");
    }
    // The check repeats only while the channel is opened and goes through a receiver.
    if (channel.usesReceiver() && channel.opened()) setTimer(kReceiverOnlineTimer, kReceiverCheckMs);
}

void CDeviceOptionUI::sendWirelessState(bool reachable)
{
    // The message carries the item's index and 1 for reachable or 0 for not.
    if (ui::Window* owner = window()) owner->sendMessage(WM_WIRELESS_STATE_MSG, itemIndex(), reachable ? 1 : 0);
}

void CDeviceSynchroCheckUI::setSelected(bool selected, bool notify)
{
    ui::CheckBox::setSelected(selected, notify);
    // The search climbs from the parent to the nearest CDeviceOptionUI ancestor and stops there,
    // so that item's pictures follow the new check state.
    for (ui::Control* ancestor = parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        if (auto* item = dynamic_cast<CDeviceOptionUI*>(ancestor)) {
            item->refreshPictures();
            return;
        }
    }
}

}  // namespace norvane
