#include "simulated_plug_command.h"

#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "shell/simulation_plug_message.h"

#include <string>

namespace norvane::ctl {
namespace {

constexpr uint32_t kAnswerTimeLimitMs = 3000;

}  // namespace

void runSimulatedPlug(bool plug, bool receiver, commands::CommandOutput& output)
{
    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    if (!window.valid()) {
        output.fail("the program is not running; start it with --simulate");
        return;
    }
    const uint32_t message = registerWindowMessage(kSimulatedPlugMessageName);
    const WindowMessage request{message, static_cast<uint64_t>(plug ? kSimulatedPlug : kSimulatedUnplug),
                                receiver ? kSimulatedReceiver : kSimulatedCable, {}};
    const SendResult result = sendMessage(window, request, kAnswerTimeLimitMs);
    if (result.status != SendStatus::Answered) {
        output.fail("the program did not answer");
        return;
    }
    // A program on the hardware never registered the message, so it answers 0.
    if (result.answer != kSimulatedPlugDone) {
        output.fail("the running program does not simulate the keyboard; start it with --simulate");
        return;
    }
    output.printf("simulated keyboard: %s %s\n", receiver ? "receiver" : "cable", plug ? "plugged in" : "unplugged");
}

}  // namespace norvane::ctl
