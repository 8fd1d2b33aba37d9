#pragma once

#include "models/keyboard_commands/ctl_request.h"
#include "platform/window_message.h"
#include "ui/window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace norvane {

class CMainWnd;

// Requests filed by the endpoint's thread for the user-interface thread, by number. Thread-safe.
class CtlRequestMailbox {
public:
    uint64_t put(commands::CtlRequest request);
    // The request filed under the number, taken out; none when it was taken already.
    std::optional<commands::CtlRequest> take(uint64_t number);

private:
    std::mutex mutex_;
    uint64_t next_ = 1;
    std::map<uint64_t, commands::CtlRequest> requests_;
};

// On the endpoint's thread: a WM_COPYDATA message that carries a norvane-ctl request
// (ctl_request.h) is checked, filed and handed to the window as WM_CTL_REQUEST_MSG; the window's
// answer is returned. A request that breaks a rule is answered with status 2, a message that is no
// request with 0; a window that went away leaves status 1.
int64_t forwardCtlRequest(CtlRequestMailbox& mailbox, ui::WindowId window, const CopyData& data);

// The main window's side of norvane-ctl: while the program runs, the tool's commands on the
// keyboard and its files come here, and run on the user-interface thread through the same
// command code the tool runs itself, with the window's keyboard device and its page's profile
// list, so that the window shows what they change and the keyboard has one user. What the command
// prints goes back to the tool's endpoint; its exit status is the answer.
class CtlRequests {
public:
    // simulated: the program runs on the simulated keyboard, which requests for it may ask for.
    CtlRequests(CMainWnd& window, bool simulated) : window_(window), simulated_(simulated) {}

    const std::shared_ptr<CtlRequestMailbox>& mailbox() const { return mailbox_; }

    // WM_CTL_REQUEST_MSG: runs the request filed under the number; the answer for the tool.
    int64_t run(uint64_t number);

private:
    CMainWnd& window_;
    bool simulated_;
    std::shared_ptr<CtlRequestMailbox> mailbox_ = std::make_shared<CtlRequestMailbox>();
};

}  // namespace norvane
