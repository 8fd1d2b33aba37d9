/*
 * Round-trips MessageFrame values through encodeFrame and decodeFrame, damages encoded frames one
 * field at a time to show that decodeFrame refuses them, and checks that encodeFrame and
 * frameForMessage refuse the same oversized inputs. The helpers build a Send carrying a registered
 * name and a copy-data Post whose payload bytes follow i * 7, and expectSame compares every field.
 * The last test links frames to window messages through the registered-message table: a name maps
 * back to an id only if it was registered in this process.
 */
#include "platform/message_frame.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

MessageFrame registeredSend()
{
    MessageFrame frame;
    frame.kind = FrameKind::Send;
    frame.name = "Game_Start";
    // The wParam has its top bit set and the lParam is negative, so the round trip would show any
    // truncation or sign loss in the 64-bit fields.
    frame.wParam = 0xFEDCBA9876543210ULL;
    frame.lParam = -2;
    return frame;
}

MessageFrame copyDataPost(size_t size)
{
    MessageFrame frame;
    frame.kind = FrameKind::Post;
    frame.copyData = true;
    frame.dwData = 10;
    for (size_t i = 0; i < size; ++i) frame.payload.push_back(static_cast<uint8_t>(i * 7));
    return frame;
}

void expectSame(const MessageFrame& a, const MessageFrame& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.keepConnection, b.keepConnection);
    EXPECT_EQ(a.copyData, b.copyData);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.wParam, b.wParam);
    EXPECT_EQ(a.lParam, b.lParam);
    EXPECT_EQ(a.dwData, b.dwData);
    EXPECT_EQ(a.payload, b.payload);
}

TEST(MessageFrame, EveryKindSurvivesTheRoundTrip)
{
    MessageFrame answer;
    answer.kind = FrameKind::Answer;
    answer.lParam = INT64_MIN;
    MessageFrame keptSend = registeredSend();
    keptSend.keepConnection = true;
    MessageFrame keptPost = copyDataPost(40);
    keptPost.keepConnection = true;
    for (const MessageFrame& frame :
         {registeredSend(), copyDataPost(0), copyDataPost(2000), copyDataPost(kMaxCopyDataBytes), answer, keptSend, keptPost}) {
        std::vector<uint8_t> bytes = encodeFrame(frame);
        // An encoded frame is the fixed header followed by the name bytes and then the payload
        // bytes, with nothing else; for registeredSend that is kFrameHeaderBytes + 10 for
        // "Game_Start".
        ASSERT_EQ(bytes.size(), kFrameHeaderBytes + frame.name.size() + frame.payload.size());
        auto decoded = decodeFrame(bytes);
        ASSERT_TRUE(decoded.has_value());
        expectSame(*decoded, frame);
    }
}

// Each case damages one field of a valid frame the way a confused or hostile peer might.
TEST(MessageFrame, ABrokenFrameIsRefused)
{
    // The damaged offsets follow the case labels. Offset 4 holds the version, 5 the kind (with
    // 0x80 marking a kept connection), 6 the body, 7 the name length, 24 the dwData field, and 32
    // to 35 the payload length.
    const std::vector<uint8_t> send = encodeFrame(registeredSend());
    const std::vector<uint8_t> copy = encodeFrame(copyDataPost(40));
    struct Case {
        const char* what;
        std::vector<uint8_t> base;
        void (*damage)(std::vector<uint8_t>&);
    };
    // Several cases change two bytes so that the declared lengths still add up to the buffer size,
    // which leaves the broken rule as the only reason to refuse. For example, copy data with a
    // name sets the name length to 1 and the payload length to 39, keeping the total at 40.
    const Case cases[] = {
        {"shorter than a header", send, [](std::vector<uint8_t>& b) { b.resize(kFrameHeaderBytes - 1); }},
        {"payload cut short", copy, [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"a byte too many", copy, [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"payload length claims more", copy, [](std::vector<uint8_t>& b) { b[32] = 41; }},
        {"payload length near 4 GiB", copy, [](std::vector<uint8_t>& b) { b[35] = 0xFF; }},
        {"name length claims more", send, [](std::vector<uint8_t>& b) { b[7] += 1; }},
        {"wrong magic", send, [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"another version", send, [](std::vector<uint8_t>& b) { b[4] = 2; }},
        {"kind 0", send, [](std::vector<uint8_t>& b) { b[5] = 0; }},
        {"kind 4", send, [](std::vector<uint8_t>& b) { b[5] = 4; }},
        {"kind 4 on a kept connection", send, [](std::vector<uint8_t>& b) { b[5] = 0x84; }},
        {"kind 0x40", send, [](std::vector<uint8_t>& b) { b[5] = 0x42; }},
        {"unknown body", send, [](std::vector<uint8_t>& b) { b[6] = 2; }},
        {"registered message without a name", send, [](std::vector<uint8_t>& b) {
             b.resize(kFrameHeaderBytes);
             b[7] = 0;
         }},
        {"NUL in the name", send, [](std::vector<uint8_t>& b) { b[kFrameHeaderBytes + 2] = 0; }},
        {"registered message with dwData", send, [](std::vector<uint8_t>& b) { b[24] = 1; }},
        {"copy data with a name", copy, [](std::vector<uint8_t>& b) { b[7] = 1; b[32] = 39; }},
        {"answer with wParam", send, [](std::vector<uint8_t>& b) {
             b.resize(kFrameHeaderBytes);
             b[5] = 3;
             b[7] = 0;
         }},
        {"answer that keeps the connection", encodeFrame(MessageFrame{FrameKind::Answer, false, {}, 0, 5, 0, {}}),
         [](std::vector<uint8_t>& b) { b[5] |= 0x80; }},
        {"payload over the limit", encodeFrame(copyDataPost(kMaxCopyDataBytes)), [](std::vector<uint8_t>& b) {
             b.push_back(0);
             b[32] += 1;
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.base;
        c.damage(bytes);
        EXPECT_EQ(decodeFrame(bytes), std::nullopt) << c.what;
    }
}

TEST(MessageFrame, EncodingRefusesWhatDecodingWouldRefuse)
{
    MessageFrame longName = registeredSend();
    longName.name.assign(kMaxMessageNameLength + 1, 'n');
    // An empty vector means refusal: a name one byte over kMaxMessageNameLength, or a payload one
    // byte over kMaxCopyDataBytes, encodes to nothing.
    EXPECT_TRUE(encodeFrame(longName).empty());
    EXPECT_TRUE(encodeFrame(copyDataPost(kMaxCopyDataBytes + 1)).empty());

    // The id lies above 0xC000 but has no registered name, so no frame can carry it.
    WindowMessage unregistered{0xC000 + 0x3FFF, 0, 0, {}};
    EXPECT_EQ(frameForMessage(unregistered, FrameKind::Post), std::nullopt);
    WindowMessage tooLarge{WM_COPYDATA, 0, 0, {1, std::vector<uint8_t>(kMaxCopyDataBytes + 1)}};
    EXPECT_EQ(frameForMessage(tooLarge, FrameKind::Send), std::nullopt);
}

TEST(MessageFrame, AFrameBecomesAMessageOnlyForNamesRegisteredHere)
{
    uint32_t id = registerWindowMessage("test frame message");
    // registerWindowMessage gives an id for the name, frameForMessage replaces the id with that
    // name, and messageInFrame looks the name up again to restore the id.
    MessageFrame frame = *frameForMessage(WindowMessage{id, 1, 2, {}}, FrameKind::Post);
    EXPECT_EQ(frame.name, "test frame message");
    auto message = messageInFrame(frame);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->message, id);
    EXPECT_EQ(message->lParam, 2);

    frame.name = "test frame message nobody registered";
    EXPECT_EQ(messageInFrame(frame), std::nullopt);

    auto copy = messageInFrame(copyDataPost(3));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->message, WM_COPYDATA);
    EXPECT_EQ(copy->copyData.dwData, 10u);
    EXPECT_EQ(copy->copyData.bytes, (std::vector<uint8_t>{0, 7, 14}));
}

}  // namespace
}  // namespace norvane
