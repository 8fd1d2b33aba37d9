/*
 * Carries norvane-ctl requests from the endpoint's thread to the main window's user-interface
 * thread and runs them there. forwardCtlRequest checks and decodes the copy data, files the
 * request in the mailbox under a fresh number and sends that number to the window as
 * WM_CTL_REQUEST_MSG. CtlRequests::run, on the UI thread, takes the request back out and runs it
 * through the shared command code with a WindowKeyboardHost over the window's keyboard. It then
 * sends what was printed back to the tool's reply window in pieces. Both threads share the
 * mailbox, and each filed request is taken out once, by run or by the forwarder once the send
 * returns.
 */
#include "shell/ctl_requests.h"

#include "models/keyboard_commands/command_runner.h"
#include "models/movantis_keyboard_device.h"
#include "platform/debug_log.h"
#include "platform/window_messenger.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/main_wnd.h"
#include "shell/shell_messages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace norvane {
namespace {

using commands::CommandOutput;

// Each reply piece may wait this long for the tool's endpoint to answer; a piece that gets no
// answer ends the reply.
constexpr uint32_t kReplyTimeLimitMs = 5000;

// The window's keyboard as the commands reach it: its device object (made when the window
// prepared its pages, whether connected or not), and the profile list its page shows.
class WindowKeyboardHost final : public commands::KeyboardHost {
public:
    // The device is looked up once, here: the first keyboard-kind device object of the device
    // list, if it is a CMovantisKeyboardDevice, and the profile control of its page. Either may
    // stay null, and the methods below check for that.
    explicit WindowKeyboardHost(CMainWnd& window) : window_(window)
    {
        const std::vector<CMovantisUSBDevice*> keyboards = window.deviceList().devicesOfKind(DeviceKind::Keyboard);
        device_ = keyboards.empty() ? nullptr : dynamic_cast<CMovantisKeyboardDevice*>(keyboards.front());
        CDevicePageUI* page = device_ != nullptr ? window.deviceList().pageOf(device_) : nullptr;
        profileControl_ = page != nullptr ? page->profileControl() : nullptr;
    }

    std::string dataFolder() override { return device_ != nullptr ? device_->DataFolder() : std::string(); }
    std::string programFolder() override { return window_.folders().program; }

    // Null, with the failure already written to the output, when there is no device or its command
    // channel is not open.
    CommandChannel* commandChannel(CommandOutput& output) override
    {
        if (!connected(output)) return nullptr;
        return &device_->commandChannel();
    }

    // Besides an open channel, the device must know its key count and profile path; until both are
    // set the command fails with a hint to retry.
    CMovantisKeyboardDevice* keyboard(CommandOutput& output) override
    {
        if (!connected(output)) return nullptr;
        // The connect timer synchronises the keyboard half a second after it arrived.
        if (device_->DeviceInfo().keyCount() == 0 || device_->ProfilePath().empty()) {
            output.fail("the keyboard is still connecting to the program; try again in a moment");
            return nullptr;
        }
        return device_;
    }

    // The page's list when there is a page; otherwise a private list read from the data folder and
    // the device's default profile path on the first call, then reused. With no device or no data
    // folder the unread fallback is returned.
    const ProfileList& profiles() override
    {
        if (profileControl_ != nullptr) return profileControl_->list();
        // Without a page the list file is read as it is.
        if (!fallbackRead_ && !dataFolder().empty() && device_ != nullptr) {
            fallback_.setDeviceKind(DeviceKind::Keyboard);
            fallback_.setPaths(dataFolder(), device_->DefaultProfilePath());
            fallback_.initList();
            fallbackRead_ = true;
        }
        return fallback_;
    }

    // Works only through the page's control: false for no page, for an index outside 0 to count-1,
    // or when the control's current index did not become the requested one.
    bool selectProfile(int index) override
    {
        if (profileControl_ == nullptr || index < 0 || index >= profileControl_->list().profileCount()) return false;
        profileControl_->selectProfile(index, false);
        return profileControl_->list().currentIndex() == index;
    }

    bool importProfile(const std::string& path) override
    {
        return profileControl_ != nullptr && profileControl_->importProfile(path);
    }

    void macroListChanged() override
    {
        if (device_ != nullptr) device_->LoadLibraries();
    }

private:
    bool connected(CommandOutput& output) const
    {
        if (device_ != nullptr && device_->commandChannel().opened()) return true;
        output.fail("no Norvane RT-C350 keyboard is connected to the program");
        return false;
    }

    CMainWnd& window_;
    CMovantisKeyboardDevice* device_ = nullptr;
    CDeviceProfileUI* profileControl_ = nullptr;
    ProfileList fallback_;
    bool fallbackRead_ = false;
};

// Checks run in order: the arguments must parse, the command must use the keyboard, and a
// simulation request is refused unless this program itself runs simulated. The first failing check
// decides the output; only when all pass does the command run against the window's keyboard.
CommandOutput runRequest(const commands::CtlRequest& request, CMainWnd& window, bool simulated)
{
    CommandOutput output;
    commands::KeyboardCommand command;
    std::string error;
    if (!commands::parseCommandLine(request.arguments, command, error)) {
        output.usage(error + "; see norvane-ctl --help");
    } else if (!commands::usesKeyboard(command)) {
        output.usage("the program runs only the commands that use the keyboard");
    } else if (command.simulation != commands::Simulation::Off && !simulated) {
        output.fail("the running program uses the keyboard itself, not the simulated one; leave out --simulate or end the program");
    } else {
        WindowKeyboardHost host(window);
        output = commands::runKeyboardCommand(command, host);
    }
    return output;
}

// The text to the tool's endpoint, piece by piece; the tool gone, the rest is dropped.
bool sendReply(const WindowHandle& tool, uint64_t stream, const std::string& text)
{
    // Sends pieces of at most kCtlReplyPieceBytes each: with a limit of 4096, a 10000-byte text
    // would go as 4096, 4096 and 1808 bytes. An empty text sends nothing and counts as sent.
    for (size_t start = 0; start < text.size(); start += commands::kCtlReplyPieceBytes) {
        const size_t length = std::min(commands::kCtlReplyPieceBytes, text.size() - start);
        WindowMessage piece;
        piece.message = WM_COPYDATA;
        piece.copyData.dwData = stream;
        piece.copyData.bytes.assign(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(start + length));
        // Any status but Answered, such as a timeout, stops the reply, and the remaining pieces
        // are dropped.
        if (sendMessage(tool, piece, kReplyTimeLimitMs).status != SendStatus::Answered) return false;
    }
    return true;
}

}  // namespace

// Numbers start at 1 and only grow, so a number is not reused while the mailbox lives.
uint64_t CtlRequestMailbox::put(commands::CtlRequest request)
{
    std::lock_guard lock(mutex_);
    const uint64_t number = next_++;
    requests_.emplace(number, std::move(request));
    return number;
}

std::optional<commands::CtlRequest> CtlRequestMailbox::take(uint64_t number)
{
    std::lock_guard lock(mutex_);
    const auto found = requests_.find(number);
    if (found == requests_.end()) return std::nullopt;
    commands::CtlRequest request = std::move(found->second);
    requests_.erase(found);
    return request;
}

// Copy data with any other dwData is not a request; it is answered 0 and the mailbox is left
// untouched.
int64_t forwardCtlRequest(CtlRequestMailbox& mailbox, ui::WindowId window, const CopyData& data)
{
    if (data.dwData != commands::kCtlRequestData) return 0;
    std::optional<commands::CtlRequest> request = commands::decodeCtlRequest(data.bytes);
    if (!request) {
        debugLog("norvane-ctl: a request that breaks the rules was dropped");
        return commands::kCtlAnswerBase + commands::kExitUsage;
    }
    const uint64_t number = mailbox.put(std::move(*request));
    // Blocks until the UI thread has handled the message, whose result is run's exit status, or
    // until the send fails.
    const std::optional<intptr_t> answer = ui::Window::sendTo(window, WM_CTL_REQUEST_MSG, static_cast<intptr_t>(number));
    // Not run when the window went away first.
    mailbox.take(number);
    // No answer from the window counts as a failure status.
    return answer.value_or(commands::kCtlAnswerBase + commands::kExitFailure);
}

// A number that was taken already, because the forwarder gave up, is answered with the failure
// status.
int64_t CtlRequests::run(uint64_t number)
{
    const std::optional<commands::CtlRequest> request = mailbox_->take(number);
    if (!request) return commands::kCtlAnswerBase + commands::kExitFailure;
    const CommandOutput output = runRequest(*request, window_, simulated_);
    const WindowHandle tool = findWindow(std::string(commands::kCtlReplyClassName), request->replyTitle);
    // Standard error is sent only when standard output reached the tool in full. The exit status
    // is returned whether or not the tool's window was found.
    if (tool.valid() && sendReply(tool, commands::kCtlOutputData, output.out)) sendReply(tool, commands::kCtlErrorData, output.err);
    return commands::kCtlAnswerBase + output.status;
}

}  // namespace norvane
