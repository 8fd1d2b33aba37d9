/*
 * Hands a command to the running program instead of the hardware. programRuns checks the program's
 * instance mutex. runInProgram finds the main window, opens a reply endpoint titled from this
 * process id, sends the encoded request with that title as a WM_COPYDATA message, and waits for
 * the answer. While the send is pending, takeReplyPiece collects the pieces of output and error
 * text into a shared Reply, and the answer less kCtlAnswerBase becomes the exit status.
 */
#include "program_route.h"

#include "models/keyboard_commands/ctl_request.h"
#include "platform/message_endpoint.h"
#include "platform/named_mutex.h"
#include "platform/window_messenger.h"
#include "shell/program_instance.h"
#include "shell/simulation_plug_message.h"

#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace norvane::ctl {
namespace {

// A command that writes many macros through the receiver takes a few seconds on the hardware.
constexpr uint32_t kRequestTimeLimitMs = 120000;
// More than any command prints; a program sending more is cut short.
constexpr size_t kMaxReplyBytes = 16 * 1024 * 1024;

// What the program sends to the tool's endpoint while it runs the command.
struct Reply {
    // Guards out and err between takeReplyPiece and the final move in runInProgram.
    std::mutex mutex;
    std::string out;
    std::string err;
};

int64_t takeReplyPiece(Reply& reply, const WindowMessage& message)
{
    // Returns 0 for any message it does not take and 1 when the piece is stored.
    if (message.message != WM_COPYDATA) return 0;
    const std::vector<uint8_t>& bytes = message.copyData.bytes;
    std::lock_guard lock(reply.mutex);
    std::string* text = message.copyData.dwData == commands::kCtlOutputData  ? &reply.out
                        : message.copyData.dwData == commands::kCtlErrorData ? &reply.err
                                                                             : nullptr;
    // The cap counts both streams together and drops a piece whole. With 10 bytes of room, a
    // 20-byte piece is refused, though a later 5-byte piece still fits.
    if (text == nullptr || reply.out.size() + reply.err.size() + bytes.size() > kMaxReplyBytes) return 0;
    text->append(bytes.begin(), bytes.end());
    return 1;
}

}  // namespace

bool programRuns()
{
    return NamedMutex::isHeld(kInstanceMutexName);
}

commands::CommandOutput runInProgram(const commands::KeyboardCommand& command)
{
    commands::CommandOutput output;
    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    if (!window.valid()) {
        output.fail("the program runs, but its window cannot be reached yet; try again once it has started");
        return output;
    }
    // Shared, so the Reply lives as long as both the endpoint's handler and this function need it.
    auto reply = std::make_shared<Reply>();
    const std::string title = commands::ctlReplyTitle(static_cast<long>(::getpid()));
    MessageEndpoint::OpenError error = MessageEndpoint::OpenError::None;
    std::unique_ptr<MessageEndpoint> endpoint = MessageEndpoint::open(
        std::string(commands::kCtlReplyClassName), title,
        [reply](const WindowMessage& message) { return takeReplyPiece(*reply, message); }, error);
    if (!endpoint) {
        output.fail("cannot open an endpoint for the program's answer");
        return output;
    }
    WindowMessage request;
    request.message = WM_COPYDATA;
    request.copyData.dwData = commands::kCtlRequestData;
    request.copyData.bytes = commands::encodeCtlRequest({title, commands::commandArguments(command)});
    // An empty encoding is taken to mean the command line is too long to send.
    if (request.copyData.bytes.empty()) {
        output.fail("the command line is too long to hand to the program");
        return output;
    }
    const SendResult result = sendMessage(window, request, kRequestTimeLimitMs);
    // Every piece of the reply came before the answer; the endpoint takes no more.
    endpoint.reset();
    if (result.status != SendStatus::Answered) {
        output.fail(result.status == SendStatus::TimedOut ? "the program did not answer in time" : "the program could not be reached");
        return output;
    }
    // The answer must decode to an exit status from kExitOk to kExitUsage. A raw answer of 0 is
    // taken as a program that does not handle these requests.
    const int64_t status = result.answer - commands::kCtlAnswerBase;
    if (status < commands::kExitOk || status > commands::kExitUsage) {
        output.fail(result.answer == 0 ? "the running program does not take norvane-ctl commands; end it or update it"
                                       : "the program gave an answer norvane-ctl does not know");
        return output;
    }
    // The text is moved out under the lock because the handler writes under the same mutex.
    std::lock_guard lock(reply->mutex);
    output.out = std::move(reply->out);
    output.err = std::move(reply->err);
    output.status = static_cast<int>(status);
    // A failing status with nothing on standard error still gets a reason printed.
    if (output.status != commands::kExitOk && output.err.empty()) output.fail("the program could not run the command");
    return output;
}

}  // namespace norvane::ctl
