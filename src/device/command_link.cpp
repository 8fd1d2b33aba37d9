/*
 * Opens, closes and switches the HID interface behind a CommandChannel, and waits for a receiver
 * to reach its keyboard. Opening holds transferLock and sets the link mode before it marks the
 * channel opened. Closing clears opened before it closes the interfaces, so new exchanges return 0
 * without touching them.
 */
#include "device/command_link.h"

#include "device/command_builders.h"
#include "platform/debug_log.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace norvane {
namespace {

constexpr int kDirectLinkMode = 1;
constexpr int kReceiverLinkMode = 2;
constexpr int kReceiverLinkPolls = 26;
constexpr auto kReceiverLinkPause = std::chrono::milliseconds(50);

}  // namespace

bool openCommandLink(CommandChannel& channel, const std::string& path, CommandLink link, HidOpenError& error)
{
    std::lock_guard lock(channel.transferLock());
    HidDevice& interface = link == CommandLink::Receiver ? channel.receiverInterface() : channel.commandInterface();
    // Only a result of exactly 1 counts as success; opened and the link mode are then left
    // unchanged.
    if (interface.openPath(path, true, true, true, false) != 1) {
        error = interface.lastOpenError();
        return false;
    }
    error = HidOpenError::None;
    channel.setLinkMode(link == CommandLink::Receiver ? kReceiverLinkMode : kDirectLinkMode);
    channel.setOpened(true);
    return true;
}

void closeCommandLink(CommandChannel& channel)
{
    channel.setOpened(false);
    channel.commandInterface().closeDevice();
    channel.receiverInterface().closeDevice();
}

bool switchCommandLink(CommandChannel& channel, const std::string& path, CommandLink link, HidOpenError& error)
{
    closeCommandLink(channel);
    return openCommandLink(channel, path, link, error);
}

void waitForReceiverLink(CommandChannel& channel)
{
    // Each failed poll is followed by a 50 ms pause, the last one included; success stops the loop
    // at once.
    for (int poll = 1; poll <= kReceiverLinkPolls; ++poll) {
        if (QueryReceiverLink(channel)) break;
        if (poll < kReceiverLinkPolls) debugLog("获取2.4G模式失败");
        std::this_thread::sleep_for(kReceiverLinkPause);
    }
    // Logged whether or not the link came up.
    debugLog("获取2");
}

}  // namespace norvane
