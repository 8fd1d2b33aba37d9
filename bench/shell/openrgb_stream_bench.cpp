// Measures the OpenRGB SDK server of the running program with a client that streams the keyboard's
// LED colours in Direct mode, as an effect engine does: the program's processor time (user plus
// system, as a share of one core) while the client sends 60 frames a second, and the latency from
// a client's UPDATELEDS to the frame at the keyboard. The program runs offscreen with its window
// shown (or hidden) and the simulated keyboard by cable, whose firmware runs in the program and is
// measured with it; the keyboard's last streamed frame is read through
// the simulated keyboard's plug message, which the latency includes (one local round trip).
//   openrgb_stream_bench [--seconds=N] [--samples=N] [--fps=N] [--hidden]
//       defaults: 20 s, 200 latency samples, 60 frames/s (0: Direct mode alone), window shown
#include "loopback_connection.h"
#include "models/openrgb/controller_description.h"
#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "private_program_environment.h"
#include "program_usage.h"
#include "shell/simulation_plug_message.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace norvane;
using namespace norvane::openrgb;
using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr double kCoreShareTarget = 0.03;

// A blocking client of the server with the protocol's framing.
class SdkClient {
public:
    explicit SdkClient(uint16_t port) : connection_(port) {}

    bool connected() const { return connection_.connected(); }
    bool send(PacketId id, const std::vector<uint8_t>& payload)
    {
        std::vector<uint8_t> packet;
        appendPacket(packet, 0, id, payload);
        return connection_.sendAll(packet);
    }
    // The payload of the next packet, skipping notices; none after 5 s.
    std::optional<std::vector<uint8_t>> reply()
    {
        for (;;) {
            std::vector<uint8_t> header = connection_.read(kHeaderSize, kReplyLimit);
            if (header.size() != kHeaderSize) return std::nullopt;
            const std::optional<PacketHeader> decoded = decodeHeader(std::span(header).first<kHeaderSize>());
            if (!decoded) return std::nullopt;
            std::vector<uint8_t> payload = connection_.read(decoded->size, kReplyLimit);
            if (payload.size() != decoded->size) return std::nullopt;
            if (decoded->id != static_cast<uint32_t>(PacketId::DeviceListUpdated)) return payload;
        }
    }

private:
    static constexpr std::chrono::milliseconds kReplyLimit{5000};
    test::LoopbackConnection connection_;
};

std::vector<uint8_t> u32Payload(uint32_t value)
{
    PayloadWriter writer;
    writer.u32(value);
    return std::move(writer.bytes());
}

// The number of LEDs and the first mode of a version 5 controller block.
struct Described {
    size_t leds = 0;
    ModeDescription direct;
};

std::optional<Described> readBlock(const std::vector<uint8_t>& block)
{
    PayloadReader reader(block);
    reader.u32();
    reader.i32();
    for (int text = 0; text < 6; ++text) reader.string();
    const uint16_t modes = reader.u16();
    reader.i32();
    Described described;
    for (uint16_t mode = 0; mode < modes; ++mode) {
        ModeDescription read = readMode(reader, 5);
        if (mode == 0) described.direct = read;
    }
    const uint16_t zones = reader.u16();
    for (uint16_t zone = 0; zone < zones; ++zone) {
        reader.string();
        reader.skip(16);
        reader.skip(reader.u16());
        reader.skip(2 + 4);
    }
    described.leds = reader.u16();
    if (reader.failed() || described.direct.name != "Direct") return std::nullopt;
    return described;
}

std::vector<uint8_t> ledsPayload(size_t leds, Rgb colour)
{
    PayloadWriter writer;
    writer.u32(static_cast<uint32_t>(6 + 4 * leds));
    writer.count(leds);
    for (size_t led = 0; led < leds; ++led) writer.colour(colour);
    return std::move(writer.bytes());
}

// The colour the simulated keyboard last received for LED 0.
std::optional<uint32_t> streamedColour(const WindowHandle& window, uint32_t message)
{
    const SendResult result = sendMessage(window, WindowMessage{message, kSimulatedStreamedColour, 0, {}}, 1000);
    if (result.status != SendStatus::Answered || (result.answer & kSimulatedFrameColour) == 0) return std::nullopt;
    return static_cast<uint32_t>(result.answer & 0xFFFFFF);
}

// The processor time of the program's user-interface thread (the thread whose id is the
// process's), in seconds: where the keyboard picture is drawn.
double uiThreadSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14 || index == 15) ticks += std::stoull(field);
    }
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv)
{
    std::chrono::seconds measured(20);
    int samples = 200;
    int framesPerSecond = 60;
    bool hidden = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--seconds=", 0) == 0) measured = std::chrono::seconds(std::max(1, std::atoi(argument.c_str() + 10)));
        if (argument.rfind("--samples=", 0) == 0) samples = std::max(1, std::atoi(argument.c_str() + 10));
        if (argument.rfind("--fps=", 0) == 0) framesPerSecond = std::max(0, std::atoi(argument.c_str() + 6));
        if (argument == "--hidden") hidden = true;
    }

    const uint16_t port = test::freeLoopbackPort();
    PrivateProgramEnvironment environment("openrgb", true);
    ::setenv("XDG_RUNTIME_DIR", environment.runtimeFolder().c_str(), 1);
    const std::filesystem::path config = std::filesystem::path(environment.runtimeFolder()).parent_path() / "config/Norvane RT-C350";
    std::filesystem::create_directories(config);
    std::ofstream(config / "settings.json") << "{\n   \"OpenRGBPort\" : " << port << ",\n   \"OpenRGBServer\" : 1\n}\n";

    std::string program = NORVANE_PROGRAM;
    std::string option = "--simulate=wired";
    // Without a tray (offscreen) the window starts minimised, which the program counts as hidden.
    std::string minimized = "--minimized";
    char* arguments[] = {program.data(), option.data(), hidden ? minimized.data() : nullptr, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) {
        std::fprintf(stderr, "the program could not be started\n");
        return 1;
    }
    const auto finish = [&](int status, const char* failure) {
        if (failure != nullptr) std::fprintf(stderr, "%s\n", failure);
        ::kill(pid, SIGTERM);
        int ended = 0;
        ::waitpid(pid, &ended, 0);
        return status;
    };

    // The server listens from the start; the keyboard is described once it is synchronised.
    std::unique_ptr<SdkClient> client;
    std::optional<Described> described;
    for (const auto deadline = Clock::now() + kStartLimit; !described && Clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        auto attempt = std::make_unique<SdkClient>(port);
        if (!attempt->connected() || !attempt->send(PacketId::RequestProtocolVersion, u32Payload(5)) || !attempt->reply()) continue;
        attempt->send(PacketId::RequestControllerCount, {});
        const auto count = attempt->reply();
        if (!count || count->size() != 4 || (*count)[0] == 0) continue;
        attempt->send(PacketId::RequestControllerData, u32Payload(5));
        if (const auto block = attempt->reply()) described = readBlock(*block);
        if (described) client = std::move(attempt);
    }
    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    if (!described || !window.valid()) return finish(1, "the program's server did not describe the keyboard");

    ModeDescription direct = described->direct;
    direct.brightness = direct.brightnessMax;
    PayloadWriter mode;
    mode.u32(0);
    mode.i32(0);
    writeMode(mode, direct, 5);
    mode.patchU32(0, static_cast<uint32_t>(mode.size()));
    client->send(PacketId::UpdateMode, mode.bytes());
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // Processor time while the frames stream, each of other colours (none: Direct mode alone).
    const ProgramUsage before = programUsage(pid);
    const double uiBefore = uiThreadSeconds(pid);
    const auto start = Clock::now();
    if (framesPerSecond == 0) std::this_thread::sleep_for(measured);
    const auto period = std::chrono::microseconds(1000000 / std::max(1, framesPerSecond));
    auto next = start;
    for (uint32_t frame = 0; framesPerSecond > 0 && Clock::now() < start + measured; ++frame) {
        const auto phase = static_cast<uint8_t>(frame);
        client->send(PacketId::UpdateLeds, ledsPayload(described->leds, Rgb{phase, static_cast<uint8_t>(255 - phase), 64}));
        next += period;
        std::this_thread::sleep_until(next);
    }
    const ProgramUsage after = programUsage(pid);
    const double uiAfter = uiThreadSeconds(pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const UsageRate rate = usageRate(before, after, seconds);

    // Latency: a frame of a colour not yet shown, then asking the keyboard until it shows it.
    const uint32_t plug = registerWindowMessage(kSimulatedPlugMessageName);
    std::vector<double> latencies;
    for (int sample = 0; sample < samples; ++sample) {
        const Rgb colour{static_cast<uint8_t>(sample % 2 == 0 ? 255 : 0), 0, static_cast<uint8_t>(sample % 2 == 0 ? 0 : 255)};
        // Full brightness scales 255 to 254 on the wire.
        const uint32_t expected = (colour.red != 0 ? 0xFE0000u : 0) | (colour.blue != 0 ? 0xFEu : 0);
        const auto sent = Clock::now();
        client->send(PacketId::UpdateLeds, ledsPayload(described->leds, colour));
        std::optional<uint32_t> shown;
        while ((shown = streamedColour(window, plug)) && *shown != expected && Clock::now() - sent < std::chrono::seconds(1)) {
        }
        if (shown == expected) latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    finish(0, nullptr);

    std::printf("OpenRGB SDK client streaming %zu LEDs at %d frames/s for %.0f s, window %s:\n", described->leds, framesPerSecond,
                seconds, hidden ? "hidden" : "shown");
    std::printf("  program processor time %.2f %% of one core (target under %.0f %%), %.0f wake-ups/s\n", rate.coreShare * 100,
                kCoreShareTarget * 100, rate.wakeUpsPerSecond);
    const double uiShare = (uiAfter - uiBefore) / seconds;
    std::printf("  of which the user-interface thread (the keyboard picture) %.2f %%, the other threads (server, lighting,\n"
                "  streaming, simulated firmware) %.2f %%\n",
                uiShare * 100, (rate.coreShare - uiShare) * 100);
    std::printf("UPDATELEDS to the frame at the keyboard, %zu of %d samples arrived:\n", latencies.size(), samples);
    std::printf("  median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n", percentile(latencies, 0.5), percentile(latencies, 0.95),
                percentile(latencies, 1.0));
    const bool ok = rate.coreShare < kCoreShareTarget && latencies.size() == static_cast<size_t>(samples);
    std::printf("%s\n", ok ? "within target" : "OUTSIDE TARGET");
    return ok ? 0 : 1;
}
