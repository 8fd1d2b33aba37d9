/*
 * Dispatches each decoded SDK packet by its type, answering from the controller descriptions the
 * caller passes in and appending any replies, as whole packets, to out. Count and controller-data
 * requests are answered directly. LED, zone, single-LED and mode packets change the addressed
 * controller's description in place and then report through SessionEvents. The session keeps two
 * values between packets: the negotiated version_, which decodes later mode changes, and the
 * client's name. A mode change that arrives before any version request is decoded with version 0.
 */
#include "models/openrgb/sdk_session.h"

#include "models/openrgb/mode_settings.h"
#include "models/openrgb/sdk_requests.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace norvane::openrgb {
namespace {

// The payload of an empty profile or plugin list: data_size 6 and a count of 0.
constexpr std::array<uint8_t, 6> kEmptyList{6, 0, 0, 0, 0, 0};
// A client name longer than this is cut; it is only shown.
constexpr size_t kMaxClientNameBytes = 256;

// Wraps one little-endian 32-bit value as a complete payload; the controller-count and
// protocol-version replies use it.
std::vector<uint8_t> u32Payload(uint32_t value)
{
    PayloadWriter writer;
    writer.u32(value);
    // bytes() returns a reference into the writer, which dies on return, so the buffer is moved
    // out rather than copied.
    return std::move(writer.bytes());
}

// The caller must already have checked modeIndex against modes.size(). The stored mode is replaced
// by the settings, so the description afterwards holds the client's choice as well as the active
// index.
void setModeActive(ControllerDescription& controller, size_t modeIndex, const ModeDescription& settings)
{
    controller.activeMode = static_cast<int32_t>(modeIndex);
    controller.modes[modeIndex] = settings;
}

}  // namespace

bool SdkSession::describesControllers(const PacketHeader& header)
{
    return header.id == static_cast<uint32_t>(PacketId::RequestControllerCount) ||
           header.id == static_cast<uint32_t>(PacketId::RequestControllerData);
}

void SdkSession::handle(const Packet& packet, std::vector<ControllerDescription>& controllers, SessionEvents& events,
                        std::vector<uint8_t>& out)
{
    const std::span<const uint8_t> payload = packet.payload;
    const uint32_t device = packet.header.device;
    // Null when the device index is past the list, for example device 3 with three controllers;
    // every per-controller case below then does nothing and sends no reply.
    ControllerDescription* controller = device < controllers.size() ? &controllers[device] : nullptr;
    switch (static_cast<PacketId>(packet.header.id)) {
    case PacketId::RequestControllerCount:
        appendPacket(out, 0, PacketId::RequestControllerCount, u32Payload(static_cast<uint32_t>(controllers.size())));
        break;
    case PacketId::RequestControllerData:
        answerControllerData(packet, controllers, out);
        break;
    case PacketId::RequestProtocolVersion:
        // The session uses the lower of the two versions, for example 5 asked and 4 supported
        // gives 4, while the reply always states the server's own version.
        version_ = std::min(requestedVersion(payload), kServerProtocolVersion);
        appendPacket(out, 0, PacketId::RequestProtocolVersion, u32Payload(kServerProtocolVersion));
        break;
    case PacketId::SetClientName: {
        // NUL-terminated, or without the NUL from very old clients.
        const std::string_view name(reinterpret_cast<const char*>(payload.data()), payload.size());
        // find gives npos when there is no NUL, so the 256-byte cap decides; "abc\0xyz" keeps
        // "abc", and 300 bytes without a NUL keep the first 256.
        clientName_ = std::string(name.substr(0, std::min({name.find('\0'), kMaxClientNameBytes})));
        break;
    }
    case PacketId::RequestProfileList:
        // Both list requests get the same fixed empty-list payload, since nothing is offered here.
        appendPacket(out, 0, PacketId::RequestProfileList, kEmptyList);
        break;
    case PacketId::RequestPluginList:
        appendPacket(out, 0, PacketId::RequestPluginList, kEmptyList);
        break;
    case PacketId::UpdateLeds:
        if (controller != nullptr) updateLeds(packet, *controller, device, events);
        break;
    case PacketId::UpdateZoneLeds:
        if (controller != nullptr) updateZoneLeds(packet, *controller, device, events);
        break;
    case PacketId::UpdateSingleLed:
        if (controller != nullptr) updateSingleLed(packet, *controller, device, events);
        break;
    case PacketId::UpdateMode:
    case PacketId::SaveMode:
        // The keyboard stores every mode it is given, so saving is choosing.
        if (controller != nullptr) updateMode(packet, *controller, device, events);
        break;
    case PacketId::SetCustomMode:
        if (controller != nullptr) setCustomMode(*controller, device, events);
        break;
    default:
        // Profiles, plugins' own packets, zone sizes and segments: a keyboard has none to change.
        break;
    }
}

void SdkSession::answerControllerData(const Packet& packet, const std::vector<ControllerDescription>& controllers,
                                      std::vector<uint8_t>& out) const
{
    // An index out of range gets no reply, as from OpenRGB itself.
    const uint32_t device = packet.header.device;
    if (device >= controllers.size()) return;
    // The version is read from this request's own payload, not from version_, so each block's
    // layout follows what this particular request asks.
    const std::vector<uint8_t> block = serializeController(controllers[device], requestedVersion(packet.payload));
    appendPacket(out, device, PacketId::RequestControllerData, block);
}

void SdkSession::updateLeds(const Packet& packet, ControllerDescription& controller, size_t index,
                            SessionEvents& events) const
{
    const std::optional<std::vector<Rgb>> colours = readLedColours(packet.payload);
    // More colours than LEDs drop the whole packet; fewer change the first LEDs.
    if (!colours || colours->size() > controller.leds.size()) return;
    // resize keeps existing colours and only adds missing entries, so a short list changes only
    // the first LEDs; with 10 LEDs and 4 colours, LEDs 0 to 3 change.
    controller.colours.resize(controller.leds.size());
    std::copy(colours->begin(), colours->end(), controller.colours.begin());
    events.coloursChanged(index);
}

void SdkSession::updateZoneLeds(const Packet& packet, ControllerDescription& controller, size_t index,
                                SessionEvents& events) const
{
    const std::optional<ZoneColours> zone = readZoneColours(packet.payload);
    if (!zone || zone->zone >= controller.zones.size()) return;
    size_t start = 0;
    // A zone starts after all earlier zones' LEDs; with zones of 6 and 4 LEDs, zone 1 starts at
    // LED 6.
    for (size_t before = 0; before < zone->zone; ++before) start += controller.zones[before].ledCount;
    const size_t count = controller.zones[zone->zone].ledCount;
    // The packet is dropped if it carries more colours than the zone holds, or if the zone runs
    // past the LED list. With fewer colours, only the zone's first LEDs change.
    if (zone->colours.size() > count || start + count > controller.leds.size()) return;
    controller.colours.resize(controller.leds.size());
    std::copy(zone->colours.begin(), zone->colours.end(), controller.colours.begin() + static_cast<std::ptrdiff_t>(start));
    events.coloursChanged(index);
}

void SdkSession::updateSingleLed(const Packet& packet, ControllerDescription& controller, size_t index,
                                 SessionEvents& events) const
{
    const std::optional<SingleLedColour> single = readSingleLedColour(packet.payload);
    // A negative or too-large LED index drops the packet without any event.
    if (!single || single->led < 0 || static_cast<size_t>(single->led) >= controller.leds.size()) return;
    controller.colours.resize(controller.leds.size());
    controller.colours[static_cast<size_t>(single->led)] = single->colour;
    events.coloursChanged(index);
}

void SdkSession::updateMode(const Packet& packet, ControllerDescription& controller, size_t index,
                            SessionEvents& events) const
{
    const std::optional<ModeChange> change = readModeChange(packet.payload, version_);
    if (!change || change->modeIndex < 0 || static_cast<size_t>(change->modeIndex) >= controller.modes.size()) return;
    const auto modeIndex = static_cast<size_t>(change->modeIndex);
    // The stored mode is the base that the client's settings are accepted into. The merged result,
    // not the raw request, is what gets stored and reported.
    const ModeDescription settings = acceptModeSettings(controller.modes[modeIndex], change->mode, version_);
    setModeActive(controller, modeIndex, settings);
    events.modeChosen(index, modeIndex, settings);
}

void SdkSession::setCustomMode(ControllerDescription& controller, size_t index, SessionEvents& events) const
{
    // The mode meant for software control: "Direct", else "Custom", else "Static", with colours
    // the client can set.
    for (const std::string_view name : {"Direct", "Custom", "Static"}) {
        for (size_t modeIndex = 0; modeIndex < controller.modes.size(); ++modeIndex) {
            const ModeDescription& mode = controller.modes[modeIndex];
            if (mode.name != name ||
                (mode.colourMode != kColourModePerLed && mode.colourMode != kColourModeModeSpecific)) {
                continue;
            }
            // This is a copy because mode refers into controller.modes, which setModeActive
            // overwrites.
            const ModeDescription settings = mode;
            setModeActive(controller, modeIndex, settings);
            events.modeChosen(index, modeIndex, settings);
            return;
        }
    }
}

}  // namespace norvane::openrgb
