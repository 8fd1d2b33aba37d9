// Writes the seed inputs of the fuzzers that no shipped file can seed: command replies recorded
// from the simulated keyboard's firmware, the keyboard's report descriptors with a report, window
// message frames, norvane-ctl's requests, an OpenRGB SDK client's session, and small stored files of
// each kind.
//   fuzz_seed_writer CORPUS_ROOT      writes CORPUS_ROOT/<fuzzer>/seed-*

#include "keyboard_reply_harness.h"
#include "models/keyboard_commands/ctl_request.h"
#include "models/openrgb/controller_description.h"
#include "platform/message_frame.h"
#include "reply_hid_backend.h"
#include "sim/factory_memory.h"
#include "sim/firmware.h"
#include "sim/rt_c350_descriptors.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace norvane;
namespace fs = std::filesystem;

// Creates the fuzzer's folder if needed and replaces any seed of the same name.
void writeSeed(const fs::path& root, const std::string& fuzzer, const std::string& name, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(root / fuzzer);
    std::ofstream(root / fuzzer / ("seed-" + name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeTextSeed(const fs::path& root, const std::string& fuzzer, const std::string& name, const std::string& text)
{
    writeSeed(root, fuzzer, name, std::vector<uint8_t>(text.begin(), text.end()));
}

// The replies the firmware gives to what the harness sends, as full 64-byte replies.
std::vector<uint8_t> recordedReplies(uint8_t flags, const fs::path& folder)
{
    // Each flags value starts from fresh factory memory, so the four recordings do not affect one
    // another.
    sim::KeyboardMemory memory = sim::factoryMemory();
    const sim::Link link = (flags & fuzz::kThroughReceiver) ? sim::Link::Receiver : sim::Link::Wired;
    // The flags go first because the harness takes them from the input's first byte.
    std::vector<uint8_t> recording{flags};
    // The source never returns nothing, so the recording runs until the harness finishes its
    // reads.
    fuzz::ReplyHidBackend backend([&](const fuzz::CommandReport& request) -> std::optional<std::vector<uint8_t>> {
        const sim::CommandReport reply = sim::answerCommand(memory, request, link);
        recording.push_back(0);  // control byte: a full reply as it stands
        recording.insert(recording.end(), reply.begin(), reply.end());
        return std::vector<uint8_t>(reply.begin(), reply.end());
    });
    fs::create_directories(folder);
    fuzz::exerciseKeyboardReplies(backend, folder.string(), flags);
    return recording;
}

// A client's packets as openrgb-sdk sends them: version, name, the keyboard's description at two
// versions, both lists, colours by every kind of update, and the mode choices; led by the size of
// the pieces the fuzzer cuts the stream into.
std::vector<uint8_t> openRgbClientSession()
{
    using namespace norvane::openrgb;
    // The leading 7 sets the fuzzer's piece size: 7 % 64 + 1 = 8 bytes per piece.
    std::vector<uint8_t> stream{7};
    const auto u32 = [](uint32_t value) {
        PayloadWriter writer;
        writer.u32(value);
        return writer.bytes();
    };
    appendPacket(stream, 0, PacketId::RequestProtocolVersion, u32(5));
    appendPacket(stream, 0, PacketId::SetClientName, std::vector<uint8_t>{'s', 'e', 'e', 'd', 0});
    appendPacket(stream, 0, PacketId::RequestControllerCount, {});
    appendPacket(stream, 0, PacketId::RequestControllerData, u32(5));
    appendPacket(stream, 0, PacketId::RequestControllerData, u32(0));
    appendPacket(stream, 0, PacketId::RequestProfileList, {});
    appendPacket(stream, 0, PacketId::RequestPluginList, {});
    PayloadWriter leds;
    // The leading u32 is the size the update declares, 6 + 3 × 4 = 18 for three colours; the zone
    // update below declares 10 + 4 = 14 for one.
    leds.u32(6 + 3 * 4);
    leds.count(3);
    for (int i = 0; i < 3; ++i) leds.colour({255, 0, 0});
    appendPacket(stream, 0, PacketId::UpdateLeds, leds.bytes());
    PayloadWriter zone;
    zone.u32(10 + 4);
    zone.u32(0);
    zone.count(1);
    zone.colour({0, 255, 0});
    appendPacket(stream, 0, PacketId::UpdateZoneLeds, zone.bytes());
    PayloadWriter single;
    single.i32(5);
    single.colour({0, 0, 255});
    appendPacket(stream, 0, PacketId::UpdateSingleLed, single.bytes());
    appendPacket(stream, 0, PacketId::SetCustomMode, {});
    ModeDescription mode;
    mode.name = "Breathing";
    mode.flags = kModeHasSpeed | kModeHasBrightness | kModeHasModeSpecificColour;
    mode.speedMax = 4;
    mode.speed = 3;
    mode.colourMode = kColourModeModeSpecific;
    mode.coloursMin = 1;
    mode.coloursMax = 1;
    mode.colours = {{1, 2, 3}};
    PayloadWriter update;
    // A zero placeholder for the size, then mode index 4. After the mode is written, patchU32 puts
    // the whole payload's size at offset 0, so the declared size includes the size field itself.
    update.u32(0);
    update.i32(4);
    writeMode(update, mode, 5);
    update.patchU32(0, static_cast<uint32_t>(update.size()));
    appendPacket(stream, 0, PacketId::UpdateMode, update.bytes());
    // SaveMode carries the same payload as UpdateMode.
    appendPacket(stream, 0, PacketId::SaveMode, update.bytes());
    return stream;
}

// Matches the report-descriptor fuzzer's layout: the length little-endian in two bytes, then the
// descriptor, then the report bytes. A 300-byte descriptor starts with 0x2C, 0x01.
std::vector<uint8_t> descriptorWithReport(const std::vector<uint8_t>& descriptor, std::vector<uint8_t> report)
{
    std::vector<uint8_t> bytes{static_cast<uint8_t>(descriptor.size()), static_cast<uint8_t>(descriptor.size() >> 8)};
    bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
    bytes.insert(bytes.end(), report.begin(), report.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    // Exits with 2 unless exactly the corpus root is given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_writer CORPUS_ROOT\n");
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path scratch = root / ".seed-scratch";
    // Writes firmware-0 to firmware-3, one for each combination of the two flags. Each uses its
    // own scratch folder, so no run sees another's device files.
    for (uint8_t flags : {uint8_t{0}, fuzz::kThroughReceiver, fuzz::kDeviceTableRead, uint8_t(fuzz::kThroughReceiver | fuzz::kDeviceTableRead)}) {
        writeSeed(root, "command_reply", "firmware-" + std::to_string(flags), recordedReplies(flags, scratch / std::to_string(flags)));
    }
    // The scratch folders are removed so that only seed folders remain under the root.
    fs::remove_all(scratch);

    writeSeed(root, "report_descriptor", "boot-keyboard", descriptorWithReport(sim::bootKeyboardDescriptor(), {0x02, 0, 0x04, 0x05, 0, 0, 0, 0}));
    writeSeed(root, "report_descriptor", "vendor-event", descriptorWithReport(sim::vendorInterfaceDescriptor(), {sim::kConsumerReportId, 0x02, 0x04}));
    writeSeed(root, "report_descriptor", "vendor-keys", descriptorWithReport(sim::vendorInterfaceDescriptor(), {sim::kKeyBitmapReportId, 0x01, 0x80, 0, 0x10}));

    // Covers every frame kind, including an Answer, which the frame fuzzer requires to carry no
    // message.
    const std::vector<MessageFrame> frames = {
        {FrameKind::Post, false, "NorvaneSimulatedPlug", 1, 0, 0, {}},
        {FrameKind::Send, false, "a", 0, -1, 0, {}},
        {FrameKind::Send, true, {}, 7, 0, 3, {'a', 'b', 'c'}},
        {FrameKind::Answer, false, {}, 0, 42, 0, {}},
    };
    for (size_t i = 0; i < frames.size(); ++i) writeSeed(root, "message_frame", std::to_string(i), encodeFrame(frames[i]));

    const std::vector<std::vector<std::string>> commandLines = {
        {"--simulate", "keys", "set", "--", "CapsLock", "Left Ctrl+C"},
        {"trace", "light", "Static", "--brightness=3", "--colour=102030", "--direction=left"},
        {"--json", "profiles"},
        {"macros", "export", "Fire", "/tmp/fire.mac"},
    };
    for (size_t i = 0; i < commandLines.size(); ++i) {
        // Each command line is wrapped with the reply title for 1234, as a request arrives.
        writeSeed(root, "ctl_request", std::to_string(i), commands::encodeCtlRequest({commands::ctlReplyTitle(1234), commandLines[i]}));
    }

    writeSeed(root, "openrgb_session", "client", openRgbClientSession());

    // Holds both keys the settings fuzzer reads, LANGUAGE and other.
    writeTextSeed(root, "settings_file", "language", "{\n   \"LANGUAGE\" : 2,\n   \"other\" : \"text\"\n}\n");
    // The selection 1 is the last valid index of the two entries.
    writeTextSeed(root, "profile_list", "two",
                  "{\"profilelist\":[{\"profilename\":\"Profile1\",\"profileUUID\":\"2024_01_02_03_04_05_006\",\"profileislink\":0,"
                  "\"profilelinkmame\":\"\"},{\"profilename\":\"game\",\"profileUUID\":\"2024_01_02_03_04_05_007\","
                  "\"profileislink\":0,\"profilelinkmame\":\"\"}],\"profileselect\":1}");
    writeTextSeed(root, "macro_store", "list",
                  "{\"MacroInfo\":[{\"MacroName\":\"macro_1\",\"Guid\":\"2024_01_02_03_04_05_006\"},{\"MacroName\":\"Fire\",\"Guid\":\"b\"}]}");
    // Starts with a comment line, uses CRLF endings, and gives one delay as a string and one as a
    // number.
    writeTextSeed(root, "macro_store", "events",
                  "// exported\r\n{\"Events\":[{\"Action\":\"down\",\"Button\":4,\"Delay\":\"30\",\"Type\":10},"
                  "{\"Action\":\"up\",\"Button\":1,\"Delay\":70000,\"Type\":1}],\"Version\":64}\r\n");
    return 0;
}
