// Feeds arbitrary bytes to the decoder of window message frames, as a packet from another program
// would arrive: a frame it accepts must follow every rule, encode back to the very same bytes and
// carry a message that frames again into the same message (names match without regard to case).

#include "platform/message_frame.h"
#include "platform/registered_messages.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane;
    // A few names registered here, so that some frames carry a message this process knows.
    static const bool registered = [] {
        registerWindowMessage("NorvaneSimulatedPlug");
        registerWindowMessage("a");
        return true;
    }();
    (void)registered;

    const std::span<const uint8_t> bytes(data, size);
    const auto frame = decodeFrame(bytes);
    if (!frame) return 0;
    const std::vector<uint8_t> encoded = encodeFrame(*frame);
    if (encoded.size() != size || !std::equal(encoded.begin(), encoded.end(), bytes.begin())) std::abort();

    const auto message = messageInFrame(*frame);
    if (frame->kind == FrameKind::Answer) {
        if (message) std::abort();
        return 0;
    }
    if (!message) return 0;
    const auto again = frameForMessage(*message, frame->kind);
    if (!again) std::abort();
    const auto decodedAgain = decodeFrame(encodeFrame(*again));
    const auto messageAgain = decodedAgain ? messageInFrame(*decodedAgain) : std::nullopt;
    if (!messageAgain || messageAgain->message != message->message || messageAgain->wParam != message->wParam ||
        messageAgain->lParam != message->lParam || messageAgain->copyData.dwData != message->copyData.dwData ||
        messageAgain->copyData.bytes != message->copyData.bytes) {
        std::abort();
    }
    return 0;
}
