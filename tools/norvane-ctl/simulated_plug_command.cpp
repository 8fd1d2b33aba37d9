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

// Sends the command to the running program's main window; 0 (kExitOk) when it was done.
int sendSimulationCommand(int action, int64_t argument)
{
    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    if (!window.valid()) return fail("the program is not running; start it with --simulate");
    const uint32_t message = registerWindowMessage(kSimulatedPlugMessageName);
    const WindowMessage request{message, static_cast<uint64_t>(action), argument, {}};
    const SendResult result = sendMessage(window, request, kAnswerTimeLimitMs);
    if (result.status != SendStatus::Answered) return fail("the program did not answer");
    // A program on the hardware never registered the message, so it answers 0.
    if (result.answer != kSimulatedPlugDone) return fail("the running program does not simulate the keyboard; start it with --simulate");
    return kExitOk;
}

}  // namespace

int runSimulatedPlug(bool plug, bool receiver)
{
    const int status = sendSimulationCommand(plug ? kSimulatedPlug : kSimulatedUnplug, receiver ? kSimulatedReceiver : kSimulatedCable);
    if (status == kExitOk) std::printf("simulated keyboard: %s %s\n", receiver ? "receiver" : "cable", plug ? "plugged in" : "unplugged");
    return status;
}

int runSimulatedLightKeys(int modeCode, int brightness, int speed)
{
    const int status = sendSimulationCommand(kSimulatedLightKeys,
                                             simulatedLightSetting(static_cast<uint8_t>(modeCode), static_cast<uint8_t>(brightness),
                                                                   static_cast<uint8_t>(speed)));
    if (status == kExitOk) std::printf("simulated keyboard: light mode code %d, brightness %d, speed %d\n", modeCode, brightness, speed);
    return status;
}

}  // namespace norvane::ctl
