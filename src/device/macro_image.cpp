/*
 * Lays macros out in the keyboard's macro memory format and sends them. macroImageSize gives the
 * byte count both other functions rely on: buildMacroImage rejects an image its 16-bit fields
 * cannot describe, and sendMacroImage compares it with the device capacity before anything is
 * written.
 */
#include "device/macro_image.h"

#include <algorithm>
#include <climits>

#include "device/command_builders.h"
#include "device/command_results.h"

namespace norvane {
namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kOffsetSize = 2;
constexpr size_t kRecordHeaderSize = 4;
constexpr size_t kEventSize = 4;
constexpr size_t kLargestImage = 0xFFFF;
constexpr uint8_t kDownBit = 0x80;

// Writes the low 16 bits of value, low byte first; the size check in buildMacroImage keeps every
// value written at most 0xFFFF.
void putLittleEndian16(std::vector<uint8_t>& image, size_t offset, size_t value)
{
    image[offset] = static_cast<uint8_t>(value);
    image[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

size_t macroImageSize(const MacroImageList& macros)
{
    size_t size = kHeaderSize;
    for (const auto& events : macros) size += kOffsetSize + kRecordHeaderSize + kEventSize * events.size();
    return size;
}

std::vector<uint8_t> buildMacroImage(const MacroImageList& macros)
{
    const size_t size = macroImageSize(macros);
    if (size > kLargestImage) return {};

    std::vector<uint8_t> image(size, 0);
    image[0] = 0xAA;
    image[1] = 0x55;
    putLittleEndian16(image, 2, size);
    putLittleEndian16(image, 4, macros.size());

    // Example with two macros of 3 and 1 events: size 44, offsets at 16 and 18, the first record
    // at 20 with events at 24, 28 and 32, the second at 36 with its event at 40. Bytes 2 and 3 of
    // each record header stay zero from the fill.
    size_t record = kHeaderSize + kOffsetSize * macros.size();
    for (size_t index = 0; index < macros.size(); ++index) {
        const auto& events = macros[index];
        putLittleEndian16(image, kHeaderSize + kOffsetSize * index, record);
        putLittleEndian16(image, record, events.size());
        size_t at = record + kRecordHeaderSize;
        for (const MacroImageEvent& event : events) {
            putLittleEndian16(image, at, event.delay);
            image[at + 2] = static_cast<uint8_t>((event.type & 0x7F) | (event.down ? kDownBit : 0));
            image[at + 3] = event.button;
            at += kEventSize;
        }
        record = at;
    }
    return image;
}

int sendMacroImage(CommandChannel& channel, const DeviceInfoBlock& info, const MacroImageList& macros)
{
    const size_t size = macroImageSize(macros);
    const size_t capacity = info.macroCapacity();
    // Example: size 110 against capacity 100 gives 10 / 4 + 1 = 3 events to remove, a positive
    // result kept apart from 0 and the failure code; it is capped at INT_MAX.
    if (size > capacity) return static_cast<int>(std::min<size_t>((size - capacity) / kEventSize + 1, INT_MAX));

    const std::vector<uint8_t> image = buildMacroImage(macros);
    // EndConfig follows BeginConfig even when the channel is not opened or the write fails; with
    // no opened channel written stays kCommandOk.
    BeginConfig(channel);
    int written = kCommandOk;
    if (channel.opened()) written = WriteMacroImage(channel, image);
    EndConfig(channel);
    // A failed write must not pass for a written image: the caller tells the user.
    return written == kCommandOk ? 0 : kCommandWriteFailed;
}

}  // namespace norvane
