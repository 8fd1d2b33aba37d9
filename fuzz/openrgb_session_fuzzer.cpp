// Feeds arbitrary bytes to the OpenRGB SDK server's side of a client connection, as they would
// arrive on its socket: cut into packets in pieces of the size the first byte gives, each packet
// handled by the protocol session against the keyboard's controller description. Every reply must
// be one whole packet whose size is its payload's (a controller block's data_size too), and the
// description must stay whole: one colour per LED and an active mode of its list.

#include "models/lighting/key_layout_tables.h"
#include "models/openrgb/keyboard_controller.h"
#include "models/openrgb/packet_stream.h"
#include "models/openrgb/sdk_session.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

using namespace norvane;
using namespace norvane::openrgb;

struct IgnoredEvents final : SessionEvents {
    void coloursChanged(size_t) override {}
    void modeChosen(size_t, size_t, const ModeDescription&) override {}
};

ControllerDescription keyboard()
{
    KeyboardFacts facts;
    for (int mode = 0; mode <= 30; ++mode) {
        facts.modes.names.push_back("light_mode_name_" + std::to_string(mode));
        facts.modes.visible.push_back(true);
        facts.modes.codes.push_back(static_cast<uint8_t>(mode));
    }
    for (size_t key = 0; key < lighting::kFirstVirtualKey; ++key) facts.maps.ledIndex[key] = static_cast<uint8_t>(key);
    facts.light.selectItem = 5;
    return describeKeyboard(facts, commands::LanguageTexts::parse("")).description;
}

uint32_t u32At(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void checkReplies(const std::vector<uint8_t>& out)
{
    size_t at = 0;
    while (at < out.size()) {
        if (out.size() - at < kHeaderSize || std::memcmp(out.data() + at, kMagic, sizeof kMagic) != 0) std::abort();
        const uint32_t id = u32At(out.data() + at + 8);
        const uint32_t size = u32At(out.data() + at + 12);
        if (out.size() - at - kHeaderSize < size) std::abort();
        if (id == static_cast<uint32_t>(PacketId::RequestControllerData) && (size < 4 || u32At(out.data() + at + kHeaderSize) != size)) {
            std::abort();
        }
        at += kHeaderSize + size;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static const ControllerDescription described = keyboard();
    const size_t piece = data[0] % 64 + 1;
    std::vector<ControllerDescription> controllers{described};
    PacketStream stream(64 * 1024);
    SdkSession session;
    IgnoredEvents events;
    const std::span<const uint8_t> input(data + 1, size - 1);
    for (size_t at = 0; at < input.size(); at += piece) {
        stream.append(input.subspan(at, std::min(piece, input.size() - at)));
        Packet packet;
        while (stream.next(packet) == PacketStream::Result::Packet) {
            std::vector<uint8_t> out;
            session.handle(packet, controllers, events, out);
            checkReplies(out);
            const ControllerDescription& controller = controllers[0];
            if (controller.colours.size() != controller.leds.size()) std::abort();
            if (controller.activeMode < 0 || static_cast<size_t>(controller.activeMode) >= controller.modes.size()) std::abort();
            if (session.version() > kServerProtocolVersion) std::abort();
        }
    }
    return 0;
}
