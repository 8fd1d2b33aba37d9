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

// Sends one command of the plug message; prints done when the program carried it out.
int sendSimulatedCommand(int action, int64_t value, const std::string& done, const char* refused)
{
    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    if (!window.valid()) return fail("the program is not running; start it with --simulate");
    const uint32_t message = registerWindowMessage(kSimulatedPlugMessageName);
    const WindowMessage request{message, static_cast<uint64_t>(action), value, {}};
    const SendResult result = sendMessage(window, request, kAnswerTimeLimitMs);
    if (result.status != SendStatus::Answered) return fail("the program did not answer");
    if (result.answer != kSimulatedPlugDone) return fail(refused);
    std::printf("simulated keyboard: %s\n", done.c_str());
    return kExitOk;
}

// A program on the hardware never registered the message, so it answers 0 like a refusal.
constexpr const char* kNotSimulating = "the running program does not simulate the keyboard; start it with --simulate";
constexpr const char* kNotReaching =
    "the simulated keyboard cannot reach the program (is it plugged in?), or the program does not simulate it";

}  // namespace

int runSimulatedPlug(bool plug, bool receiver)
{
    return sendSimulatedCommand(plug ? kSimulatedPlug : kSimulatedUnplug, receiver ? kSimulatedReceiver : kSimulatedCable,
                                std::string(receiver ? "receiver" : "cable") + (plug ? " plugged in" : " unplugged"),
                                kNotSimulating);
}

int runSimulatedProfileSwitch(unsigned profile)
{
    return sendSimulatedCommand(kSimulatedOnboardProfile, profile, "onboard profile " + std::to_string(profile), kNotReaching);
}

int runSimulatedEvent(unsigned code)
{
    char text[32];
    std::snprintf(text, sizeof text, "event 0x%04x sent", code);
    return sendSimulatedCommand(kSimulatedEvent, code, text, kNotReaching);
}

int runSimulatedLightKeys(int modeCode, int brightness, int speed)
{
    char text[80];
    std::snprintf(text, sizeof text, "light mode code %d, brightness %d, speed %d", modeCode, brightness, speed);
    return sendSimulatedCommand(kSimulatedLightKeys,
                                simulatedLightSetting(static_cast<uint8_t>(modeCode), static_cast<uint8_t>(brightness),
                                                      static_cast<uint8_t>(speed)),
                                text, kNotSimulating);
}

}  // namespace norvane::ctl
