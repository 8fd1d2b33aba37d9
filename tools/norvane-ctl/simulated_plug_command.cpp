#include "simulated_plug_command.h"

#include <cstdio>
#include <string>

#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "shell/simulation_plug_message.h"
#include "tool_messages.h"

namespace norvane::ctl {
namespace {

constexpr uint32_t kAnswerTimeLimitMs = 3000;

}  // namespace

int runSimulatedPlug(bool plug, bool receiver)
{
    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    if (!window.valid()) return fail("the program is not running; start it with --simulate");
    const uint32_t message = registerWindowMessage(kSimulatedPlugMessageName);
    const WindowMessage request{message, static_cast<uint64_t>(plug ? kSimulatedPlug : kSimulatedUnplug),
                                receiver ? kSimulatedReceiver : kSimulatedCable, {}};
    const SendResult result = sendMessage(window, request, kAnswerTimeLimitMs);
    if (result.status != SendStatus::Answered) return fail("the program did not answer");
    // A program on the hardware never registered the message, so it answers 0.
    if (result.answer != kSimulatedPlugDone) return fail("the running program does not simulate the keyboard; start it with --simulate");
    std::printf("simulated keyboard: %s %s\n", receiver ? "receiver" : "cable", plug ? "plugged in" : "unplugged");
    return kExitOk;
}

}  // namespace norvane::ctl
