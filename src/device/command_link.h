#pragma once

#include "device/command_channel.h"
#include "device/hid_backend.h"

#include <string>

namespace norvane {

// The link a device's command channel uses: its cable (mode 1) or its 2.4 GHz receiver (mode 2).
enum class CommandLink { Direct, Receiver };

// Opens the channel's interface of the link (the receiver's for Receiver, the direct one
// otherwise) on the path, read and write, under transferLock; on success the channel is opened on
// that link. False when the interface cannot be opened, with the reason in error; the channel then
// stays as it was (not opened).
bool openCommandLink(CommandChannel& channel, const std::string& path, CommandLink link, HidOpenError& error);

// Clears opened and closes both interfaces. A transfer waiting on one of them is cut short, so the
// lock is not taken: a transfer holds it while it waits for its reply.
void closeCommandLink(CommandChannel& channel);

// Moves the channel onto the other link: opened is cleared, both interfaces are closed (the one
// left may belong to a device node that is gone), and the interface of the new link is opened on
// the path, as openCommandLink does. On failure the channel is left not opened.
bool switchCommandLink(CommandChannel& channel, const std::string& path, CommandLink link, HidOpenError& error);

// After a switch to the receiver of a device that reports its status: asks the receiver whether
// it reaches the device, until it does, at most 26 times, 50 ms apart, logging "获取2.4G模式失败"
// for the first 25 failures and "获取2" at the end. Blocks the caller for up to 1.3 s plus the
// queries' own time.
void waitForReceiverLink(CommandChannel& channel);

}  // namespace norvane
