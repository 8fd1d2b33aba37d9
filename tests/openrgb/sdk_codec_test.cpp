/*
 * Tests the SDK server side. It covers the size of the controller block at each protocol version
 * and SdkSession's replies to requests fed through a PacketStream. It also covers which LED colour
 * packets are applied, how mode bodies are read and limited to the advertised mode, and
 * PacketStream's framing. converse runs a byte stream through one session, so state such as the
 * negotiated version carries from one call to the next. Expected replies are written with the hex
 * helpers and compared byte for byte.
 */
#include "models/openrgb/controller_description.h"
#include "models/openrgb/mode_settings.h"
#include "models/openrgb/packet_stream.h"
#include "models/openrgb/sdk_requests.h"
#include "models/openrgb/sdk_session.h"
#include "openrgb_test_support.h"

#include <gtest/gtest.h>

namespace norvane::openrgb {
namespace {

using test::concat;
using test::hex;
using test::text;

// The demo keyboard's block at protocol version 4, field by field as the protocol document
// lays it out.
std::vector<uint8_t> demoBlockVersion4()
{
    return concat({
        hex("d0 00 00 00  05 00 00 00"),
        hex("08 00"), text("Demo KB"), hex("00"),
        hex("08 00"), text("Norvane"), hex("00"),
        hex("05 00"), text("Demo"), hex("00"),
        hex("04 00"), text("1.0"), hex("00"),
        hex("01 00 00"),
        hex("04 00"), text("USB"), hex("00"),
        hex("01 00  00 00 00 00"),
        hex("07 00"), text("Direct"), hex("00"),
        hex("00 00 00 00  20 00 00 00"),
        hex("00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"),
        hex("00 00 00 00  00 00 00 00  00 00 00 00"),
        hex("00 00 00 00  00 00 00 00  01 00 00 00  00 00"),
        hex("01 00"),
        hex("09 00"), text("Keyboard"), hex("00"),
        hex("02 00 00 00  02 00 00 00  02 00 00 00  02 00 00 00"),
        hex("10 00  01 00 00 00  02 00 00 00  00 00 00 00  01 00 00 00  00 00"),
        hex("02 00"),
        hex("0c 00"), text("Key: Escape"), hex("00  00 00 00 00"),
        hex("08 00"), text("Key: F1"), hex("00  01 00 00 00"),
        hex("02 00  00 00 00 00  00 00 00 00"),
    });
}

TEST(SdkCodecTest, ControllerBlockMatchesTheDocumentedLayoutAndGrowsWithTheVersion)
{
    const std::vector<uint8_t> expected = demoBlockVersion4();
    // The size is checked first, so a wrong table fails plainly before the byte comparison.
    ASSERT_EQ(expected.size(), 208u);
    EXPECT_EQ(serializeController(test::demoKeyboard(), 4), expected);

    // Vendor from 1, brightness from 3, segment counts from 4, flags and alternative names from 5;
    // a version past the server's is served at the server's.
    const std::vector<std::pair<uint32_t, size_t>> sizes{{0, 184}, {1, 194}, {2, 194}, {3, 206}, {4, 208}, {5, 218}, {6, 218}};
    // The first u32 of each block, read back with PayloadReader, must equal the whole block's
    // length.
    for (const auto& [version, size] : sizes) {
        const std::vector<uint8_t> block = serializeController(test::demoKeyboard(), version);
        ASSERT_EQ(block.size(), size) << "version " << version;
        PayloadReader reader(block);
        EXPECT_EQ(reader.u32(), size) << "data_size at version " << version;
    }
}

// Feeds requests to a session over one stream and collects its replies.
std::vector<uint8_t> converse(SdkSession& session, const std::vector<uint8_t>& requests,
                              std::vector<ControllerDescription>& controllers, test::RecordedEvents& events)
{
    // The 1 MiB limit is above any request here. The loop stops at the first result that is not a
    // whole packet, so trailing partial bytes are left unread.
    PacketStream stream(1024 * 1024);
    stream.append(requests);
    std::vector<uint8_t> replies;
    Packet packet;
    while (stream.next(packet) == PacketStream::Result::Packet) session.handle(packet, controllers, events, replies);
    return replies;
}

TEST(SdkCodecTest, HandshakeIsAnsweredPacketForPacket)
{
    struct Step {
        const char* what;
        std::vector<uint8_t> request;
        std::vector<uint8_t> reply;
    };
    // The steps run in order on one session. The client asks for 4 and the server answers with its
    // own 5, but the session then uses 4, as checked after the loop.
    const std::vector<Step> steps{
        {"protocol version: the server's own", hex("4F 52 47 42 | 00 00 00 00 | 28 00 00 00 | 04 00 00 00 + 04 00 00 00"),
         hex("4F 52 47 42 | 00 00 00 00 | 28 00 00 00 | 04 00 00 00 + 05 00 00 00")},
        {"client name: no reply", hex("4F 52 47 42 | 00 00 00 00 | 32 00 00 00 | 05 00 00 00 + 54 65 73 74 00"), {}},
        {"controller count", hex("4F 52 47 42 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00"),
         hex("4F 52 47 42 | 00 00 00 00 | 00 00 00 00 | 04 00 00 00 + 01 00 00 00")},
        {"controller data as version 4", hex("4F 52 47 42 | 00 00 00 00 | 01 00 00 00 | 04 00 00 00 + 04 00 00 00"),
         concat({hex("4F 52 47 42 | 00 00 00 00 | 01 00 00 00 | D0 00 00 00"), demoBlockVersion4()})},
        {"controller index out of range: no reply", hex("4F 52 47 42 | 01 00 00 00 | 01 00 00 00 | 04 00 00 00 + 04 00 00 00"), {}},
        {"empty profile list", hex("4F 52 47 42 | 00 00 00 00 | 96 00 00 00 | 00 00 00 00"),
         hex("4F 52 47 42 | 00 00 00 00 | 96 00 00 00 | 06 00 00 00 + 06 00 00 00 00 00")},
        {"empty plugin list", hex("4F 52 47 42 | 00 00 00 00 | C8 00 00 00 | 00 00 00 00"),
         hex("4F 52 47 42 | 00 00 00 00 | C8 00 00 00 | 06 00 00 00 + 06 00 00 00 00 00")},
        {"unknown packet: read and dropped", hex("4F 52 47 42 | 00 00 00 00 | 39 30 00 00 | 02 00 00 00 + AA BB"), {}},
        {"profile load: no reply", concat({hex("4F 52 47 42 | 00 00 00 00 | 98 00 00 00 | 04 00 00 00"), text("abc"), hex("00")}), {}},
    };
    SdkSession session;
    std::vector<ControllerDescription> controllers{test::demoKeyboard()};
    test::RecordedEvents events;
    // Each step's replies are compared on their own; an empty vector means nothing was sent.
    for (const Step& step : steps) EXPECT_EQ(converse(session, step.request, controllers, events), step.reply) << step.what;
    EXPECT_EQ(session.version(), 4u);
    EXPECT_EQ(session.clientName(), "Test");
    // None of these requests changes colours or modes.
    EXPECT_TRUE(events.colourChanges.empty());
    EXPECT_TRUE(events.modes.empty());
}

TEST(SdkCodecTest, AVersionZeroClientGetsTheOldestBlock)
{
    SdkSession session;
    std::vector<ControllerDescription> controllers{test::demoKeyboard()};
    test::RecordedEvents events;
    // No payload, and openrgb-sdk's payload 0 after an unanswered version request, both mean 0.
    for (const auto& request : {hex("4F 52 47 42 00 00 00 00 01 00 00 00 00 00 00 00"),
                                hex("4F 52 47 42 00 00 00 00 01 00 00 00 04 00 00 00 00 00 00 00")}) {
        const std::vector<uint8_t> reply = converse(session, request, controllers, events);
        ASSERT_EQ(reply.size(), 16u + 184u);
        // Bytes 12 to 15 of the reply hold the header's payload size field.
        EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 12, reply.begin() + 16), hex("B8 00 00 00"));
    }
}

TEST(SdkCodecTest, LedColoursAreTakenOnlyFromPacketsThatFitTheController)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
        std::vector<Rgb> colours;  // empty: the packet is dropped
    };
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    const Rgb green{0, 255, 0};
    // Each case uses a new session and a new demo keyboard, so a dropped packet must leave the
    // demo's default colours.
    const std::vector<Case> cases{
        {"all LEDs", hex("4F 52 47 42 00 00 00 00 1A 04 00 00 0E 00 00 00  0E 00 00 00 02 00 FF 00 00 00 00 00 FF 00"), {red, blue}},
        {"all LEDs, data_size 4 short as old clients send it",
         hex("4F 52 47 42 00 00 00 00 1A 04 00 00 0E 00 00 00  0A 00 00 00 02 00 FF 00 00 00 00 00 FF 00"), {red, blue}},
        {"the first LEDs only", hex("4F 52 47 42 00 00 00 00 1A 04 00 00 0A 00 00 00  0A 00 00 00 01 00 00 00 FF 00"), {blue, {}}},
        {"one zone", hex("4F 52 47 42 00 00 00 00 1B 04 00 00 12 00 00 00  12 00 00 00 00 00 00 00 02 00 FF 00 00 00 00 00 FF 00"),
         {red, blue}},
        {"one LED", hex("4F 52 47 42 00 00 00 00 1C 04 00 00 08 00 00 00  01 00 00 00 00 FF 00 00"), {{}, green}},
        {"more colours than LEDs",
         hex("4F 52 47 42 00 00 00 00 1A 04 00 00 12 00 00 00  12 00 00 00 03 00 FF 00 00 00 FF 00 00 00 FF 00 00 00"), {}},
        {"data_size that fits neither form",
         hex("4F 52 47 42 00 00 00 00 1A 04 00 00 0E 00 00 00  0F 00 00 00 02 00 FF 00 00 00 00 00 FF 00"), {}},
        {"colour count beyond the payload", hex("4F 52 47 42 00 00 00 00 1A 04 00 00 0A 00 00 00  0A 00 00 00 02 00 FF 00 00 00"), {}},
        {"zone out of range",
         hex("4F 52 47 42 00 00 00 00 1B 04 00 00 0E 00 00 00  0E 00 00 00 01 00 00 00 01 00 FF 00 00 00"), {}},
        {"LED out of range", hex("4F 52 47 42 00 00 00 00 1C 04 00 00 08 00 00 00  02 00 00 00 00 FF 00 00"), {}},
        {"negative LED", hex("4F 52 47 42 00 00 00 00 1C 04 00 00 08 00 00 00  FF FF FF FF 00 FF 00 00"), {}},
        {"single LED of the wrong size", hex("4F 52 47 42 00 00 00 00 1C 04 00 00 0C 00 00 00  01 00 00 00 00 FF 00 00 00 00 00 00"), {}},
        {"controller out of range", hex("4F 52 47 42 01 00 00 00 1A 04 00 00 0E 00 00 00  0E 00 00 00 02 00 FF 00 00 00 00 00 FF 00"), {}},
    };
    for (const Case& c : cases) {
        SdkSession session;
        std::vector<ControllerDescription> controllers{test::demoKeyboard()};
        test::RecordedEvents events;
        // Colour packets are never answered.
        EXPECT_TRUE(converse(session, c.packet, controllers, events).empty()) << c.what;
        if (c.colours.empty()) {
            EXPECT_TRUE(events.colourChanges.empty()) << c.what;
            EXPECT_EQ(controllers[0].colours, test::demoKeyboard().colours) << c.what;
        } else {
            EXPECT_EQ(events.colourChanges, std::vector<size_t>{0}) << c.what;
            EXPECT_EQ(controllers[0].colours, c.colours) << c.what;
        }
    }
}

// An UPDATEMODE body for mode index 0 of the demo keyboard, as a client at the version sends it.
std::vector<uint8_t> modeUpdate(uint32_t version, PacketId id, uint32_t brightness)
{
    ModeDescription mode = test::demoKeyboard().modes[0];
    mode.brightness = brightness;
    PayloadWriter writer;
    writer.u32(0);
    writer.i32(0);
    writeMode(writer, mode, version);
    writer.patchU32(0, static_cast<uint32_t>(writer.size()));
    std::vector<uint8_t> packet;
    appendPacket(packet, 0, id, writer.bytes());
    return packet;
}

TEST(SdkCodecTest, ModeBodiesAreReadAtTheNegotiatedVersionWithTheOtherLayoutAsFallback)
{
    // The document's sizes: 67 bytes at version 4, 55 below version 3.
    EXPECT_EQ(modeUpdate(4, PacketId::UpdateMode, 0).size(), 16u + 67u);
    EXPECT_EQ(modeUpdate(2, PacketId::UpdateMode, 0).size(), 16u + 55u);

    struct Case {
        uint32_t negotiated;
        uint32_t bodyVersion;
        PacketId id;
    };
    // The cases cover matching versions, a version-0 SaveMode body read after negotiating 5, and a
    // version-3 body read after negotiating 2.
    for (const Case& c : {Case{4, 4, PacketId::UpdateMode}, Case{0, 0, PacketId::UpdateMode}, Case{5, 0, PacketId::SaveMode},
                          Case{2, 3, PacketId::UpdateMode}}) {
        const std::vector<uint8_t> packet = modeUpdate(c.bodyVersion, c.id, 0);
        // The body is passed without its header.
        const std::optional<ModeChange> change = readModeChange(std::span(packet).subspan(kHeaderSize), c.negotiated);
        ASSERT_TRUE(change) << c.negotiated << "/" << c.bodyVersion;
        EXPECT_EQ(change->mode.name, "Direct");
        EXPECT_EQ(change->mode.colourMode, kColourModePerLed);
    }

    SdkSession session;
    std::vector<ControllerDescription> controllers{test::demoKeyboard()};
    // A second mode, Static, makes index 1 valid and index 2 out of range.
    controllers[0].modes.push_back(controllers[0].modes[0]);
    controllers[0].modes[1].name = "Static";
    test::RecordedEvents events;
    // Version 4 is negotiated first, so the bodies below are read at version 4.
    converse(session, hex("4F 52 47 42 00 00 00 00 28 00 00 00 04 00 00 00 04 00 00 00"), controllers, events);
    std::vector<uint8_t> outOfRange = modeUpdate(4, PacketId::UpdateMode, 0);
    // This byte is the low byte of the mode index. Setting it to 2 points past both modes, so
    // nothing is sent and no event is recorded.
    outOfRange[kHeaderSize + 4] = 2;
    EXPECT_TRUE(converse(session, outOfRange, controllers, events).empty());
    EXPECT_TRUE(events.modes.empty());

    std::vector<uint8_t> secondMode = modeUpdate(4, PacketId::SaveMode, 0);
    // SaveMode for index 1 acts like UpdateMode: an event carries the index and the settings, and
    // activeMode moves to 1.
    secondMode[kHeaderSize + 4] = 1;
    EXPECT_TRUE(converse(session, secondMode, controllers, events).empty());
    ASSERT_EQ(events.modes.size(), 1u);
    EXPECT_EQ(events.modes[0].modeIndex, 1u);
    EXPECT_EQ(events.modes[0].settings.name, "Static");
    EXPECT_EQ(controllers[0].activeMode, 1);

    // The mode meant for software control is Direct, whatever comes before it in the list.
    std::swap(controllers[0].modes[0], controllers[0].modes[1]);
    // After the swap Direct sits at index 1. This header-only packet makes the session choose
    // Direct, so the event carries Direct's settings and activeMode becomes 1, its new place.
    converse(session, hex("4F 52 47 42 00 00 00 00 4C 04 00 00 00 00 00 00"), controllers, events);
    ASSERT_EQ(events.modes.size(), 2u);
    EXPECT_EQ(events.modes[1].settings.name, "Direct");
    EXPECT_EQ(controllers[0].activeMode, 1);
}

TEST(SdkCodecTest, AClientsModeSettingsAreKeptInsideTheAdvertisedMode)
{
    // The advertised mode has speed and brightness up to 4, a left/right direction, and one colour
    // that is either mode-specific or random.
    ModeDescription breathing;
    breathing.name = "Breathing";
    breathing.flags = kModeHasSpeed | kModeHasBrightness | kModeHasDirectionLeftRight | kModeHasModeSpecificColour |
                      kModeHasRandomColour;
    breathing.speedMax = 4;
    breathing.brightnessMax = 4;
    breathing.speed = 2;
    breathing.brightness = 3;
    breathing.coloursMin = 1;
    breathing.coloursMax = 1;
    breathing.colours = {Rgb{1, 2, 3}};
    breathing.colourMode = kColourModeModeSpecific;

    // The request tries to change fields the client does not own (name, flags, speedMax) and asks
    // for speed 9, above the maximum.
    ModeDescription request = breathing;
    request.name = "Renamed";
    request.flags = 0xFFFFFFFF;
    request.speedMax = 100;
    request.speed = 9;
    request.brightness = 1;
    request.direction = kDirectionRight;
    request.colourMode = kColourModeRandom;
    request.colours = {Rgb{9, 9, 9}};
    // Name, flags and speedMax stay as advertised and speed is cut to 4. Brightness 1, direction
    // Right, random colour and one colour are all allowed at version 4.
    ModeDescription accepted = acceptModeSettings(breathing, request, 4);
    EXPECT_EQ(accepted.name, "Breathing");
    EXPECT_EQ(accepted.flags, breathing.flags);
    EXPECT_EQ(accepted.speedMax, 4u);
    EXPECT_EQ(accepted.speed, 4u);
    EXPECT_EQ(accepted.brightness, 1u);
    EXPECT_EQ(accepted.direction, kDirectionRight);
    EXPECT_EQ(accepted.colourMode, kColourModeRandom);
    EXPECT_EQ(accepted.colours, std::vector<Rgb>{Rgb(9, 9, 9)});

    // What the mode does not offer stays as it was: a direction of the wrong axis, a colour
    // source it has no flag for, too many colours, and the brightness of a client below version 3.
    request.direction = kDirectionUp;
    request.colourMode = kColourModePerLed;
    request.colours = {Rgb{9, 9, 9}, Rgb{8, 8, 8}};
    accepted = acceptModeSettings(breathing, request, 2);
    EXPECT_EQ(accepted.direction, breathing.direction);
    EXPECT_EQ(accepted.colourMode, breathing.colourMode);
    EXPECT_EQ(accepted.colours, breathing.colours);
    EXPECT_EQ(accepted.brightness, breathing.brightness);
}

TEST(SdkCodecTest, PacketStreamReassemblesPiecesAndBreaksOnLostFraming)
{
    // The count request is a bare header and the version request carries a 4-byte payload; below
    // they yield ids 0 and 40.
    const std::vector<uint8_t> count = hex("4F 52 47 42 00 00 00 00 00 00 00 00 00 00 00 00");
    const std::vector<uint8_t> version = hex("4F 52 47 42 00 00 00 00 28 00 00 00 04 00 00 00 05 00 00 00");
    const std::vector<uint8_t> both = concat({version, count});

    // Byte by byte, then both in one piece.
    PacketStream stream(64);
    Packet packet;
    std::vector<uint32_t> ids;
    // Bytes arrive one at a time, and next returns a packet only once a whole packet is buffered.
    for (const uint8_t byte : both) {
        stream.append(std::span(&byte, 1));
        while (stream.next(packet) == PacketStream::Result::Packet) ids.push_back(packet.header.id);
    }
    stream.append(both);
    while (stream.next(packet) == PacketStream::Result::Packet) ids.push_back(packet.header.id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{40, 0, 40, 0}));
    // Nothing is left over after both packets. The first 10 bytes of a header then give NeedMore,
    // and partial() reports them.
    EXPECT_FALSE(stream.partial());
    stream.append(std::span(version).first(10));
    EXPECT_EQ(stream.next(packet), PacketStream::Result::NeedMore);
    EXPECT_TRUE(stream.partial());

    PacketStream wrongMagic(64);
    // One wrong magic byte breaks the stream, and it stays Broken after a valid packet is
    // appended, so there is no resynchronising.
    wrongMagic.append(hex("4F 52 47 43 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(wrongMagic.next(packet), PacketStream::Result::Broken);
    wrongMagic.append(count);
    EXPECT_EQ(wrongMagic.next(packet), PacketStream::Result::Broken);

    // Too large is refused from the header alone, before the payload could be held.
    PacketStream tooLarge(64);
    // Only a 16-byte header is appended, so the refusal comes before any payload byte.
    tooLarge.append(hex("4F 52 47 42 00 00 00 00 1A 04 00 00 41 00 00 00"));
    EXPECT_EQ(tooLarge.next(packet), PacketStream::Result::Broken);
}

}  // namespace
}  // namespace norvane::openrgb
