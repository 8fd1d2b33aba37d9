// Feeds arbitrary bytes to the program as the keyboard's command replies. The first byte chooses
// the link and the table read (keyboard_reply_harness.h); then each read of a reply takes
//   one control byte: bit 7 puts the request's bytes 0..6 at the head of the reply (the echo a
//   keyboard sends), bit 6 makes the reply as short as bits 0..5 say (otherwise 64 bytes);
//   then the reply's bytes.
// When the bytes run out the keyboard is gone and every further read fails.

#include "fuzz_work_folder.h"
#include "keyboard_reply_harness.h"
#include "reply_hid_backend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr uint8_t kEchoRequest = 0x80;
constexpr uint8_t kShortReply = 0x40;
constexpr uint8_t kShortLengthMask = 0x3F;
constexpr size_t kEchoBytes = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane;
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    size_t cursor = 1;
    fuzz::ReplyHidBackend backend([&](const fuzz::CommandReport& request) -> std::optional<std::vector<uint8_t>> {
        if (cursor >= size) return std::nullopt;
        const uint8_t control = data[cursor++];
        const size_t length = (control & kShortReply) ? (control & kShortLengthMask) : request.size();
        std::vector<uint8_t> reply(data + cursor, data + cursor + std::min(length, size - cursor));
        cursor += reply.size();
        if (control & kEchoRequest) {
            reply.resize(std::max(reply.size(), kEchoBytes));
            std::memcpy(reply.data(), request.data(), kEchoBytes);
        }
        return reply;
    });
    fuzz::exerciseKeyboardReplies(backend, fuzz::freshFolder("keyboard"), flags);
    return 0;
}
