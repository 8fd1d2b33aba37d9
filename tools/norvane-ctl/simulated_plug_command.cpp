/*
 * Sends commands to the simulated keyboard of a running program as a window message to its main
 * window, and reports the outcome in a CommandOutput. Each public function picks an action code, a
 * value, a success text and a refusal text, then hands them to sendSimulatedCommand. That helper
 * finds the window, registers the message name, sends the request and waits for an answer. It
 * fails when there is no window, no answer, or an answer other than kSimulatedPlugDone; otherwise
 * it prints the success text.
 */
#include "simulated_plug_command.h"

#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "shell/simulation_plug_message.h"

#include <cstdio>
#include <string>

namespace norvane::ctl {
namespace {

// A send that has not ended as Answered by this limit in milliseconds is reported as "the program
// did not answer".
constexpr uint32_t kAnswerTimeLimitMs = 3000;

// A program on the hardware never registered the message, so it answers 0 like a refusal.
constexpr const char* kNotSimulating = "the running program does not simulate the keyboard; start it with --simulate";
constexpr const char* kNotReaching =
    "the simulated keyboard cannot reach the program (is it plugged in?), or the program does not simulate it";

// Sends one command of the plug message; prints done when the program carried it out.
void sendSimulatedCommand(int action, int64_t value, const std::string& done, const char* refused, commands::CommandOutput& output)
{
    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    if (!window.valid()) {
        output.fail("the program is not running; start it with --simulate");
        return;
    }
    const uint32_t message = registerWindowMessage(kSimulatedPlugMessageName);
    // The action code rides in the first parameter and the value in the second; the last field
    // stays empty.
    const WindowMessage request{message, static_cast<uint64_t>(action), value, {}};
    const SendResult result = sendMessage(window, request, kAnswerTimeLimitMs);
    if (result.status != SendStatus::Answered) {
        output.fail("the program did not answer");
    } else if (result.answer != kSimulatedPlugDone) {
        output.fail(refused);
    } else {
        output.printf("simulated keyboard: %s\n", done.c_str());
    }
}

}  // namespace

void runSimulatedPlug(bool plug, bool receiver, commands::CommandOutput& output)
{
    // For example, plug=false and receiver=true sends kSimulatedUnplug with kSimulatedReceiver,
    // and prints "receiver unplugged" on success.
    sendSimulatedCommand(plug ? kSimulatedPlug : kSimulatedUnplug, receiver ? kSimulatedReceiver : kSimulatedCable,
                         std::string(receiver ? "receiver" : "cable") + (plug ? " plugged in" : " unplugged"), kNotSimulating,
                         output);
}

void runSimulatedProfileSwitch(unsigned profile, commands::CommandOutput& output)
{
    // The refusal text is kNotReaching because a simulating program can still refuse when the
    // simulated keyboard is not plugged in.
    sendSimulatedCommand(kSimulatedOnboardProfile, profile, "onboard profile " + std::to_string(profile), kNotReaching, output);
}

void runSimulatedEvent(unsigned code, commands::CommandOutput& output)
{
    char text[32];
    // Code 0x1a prints as "event 0x001a sent"; snprintf cuts anything that would not fit the 32
    // bytes.
    std::snprintf(text, sizeof text, "event 0x%04x sent", code);
    sendSimulatedCommand(kSimulatedEvent, code, text, kNotReaching, output);
}

void runSimulatedLightKeys(unsigned modeCode, unsigned brightness, unsigned speed, commands::CommandOutput& output)
{
    char text[80];
    std::snprintf(text, sizeof text, "light mode code %u, brightness %u, speed %u", modeCode, brightness, speed);
    // Each setting is narrowed to uint8_t before simulatedLightSetting packs them, so a value of
    // 300 arrives as 44.
    sendSimulatedCommand(kSimulatedLightKeys,
                         simulatedLightSetting(static_cast<uint8_t>(modeCode), static_cast<uint8_t>(brightness), static_cast<uint8_t>(speed)),
                         text, kNotSimulating, output);
}

}  // namespace norvane::ctl
