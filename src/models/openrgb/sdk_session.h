#pragma once

#include "models/openrgb/controller_description.h"
#include "models/openrgb/packet_stream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norvane::openrgb {

// What a client's packets change, for the server to pass on.
class SessionEvents {
public:
    virtual ~SessionEvents() = default;
    // The LED colours of the controller changed; its description's colours hold them.
    virtual void coloursChanged(size_t controller) = 0;
    // A client chose the controller's mode at this index, with these settings (the server's mode
    // with the client's accepted settings, see acceptModeSettings).
    virtual void modeChosen(size_t controller, size_t modeIndex, const ModeDescription& settings) = 0;
};

// The protocol of one client connection, without the socket: it answers each packet from the
// controllers' descriptions, applies LED colours to them, and reports what changed. Requests that
// get no reply in the protocol get none here either, whatever they hold; packets with an unknown
// type, a controller index out of range or a payload that breaks its layout are dropped.
class SdkSession {
public:
    // Whether the packet's reply describes the controllers, which the server then wants current.
    static bool describesControllers(const PacketHeader& header);

    // Handles one packet; replies are appended to out, each a whole packet.
    void handle(const Packet& packet, std::vector<ControllerDescription>& controllers, SessionEvents& events,
                std::vector<uint8_t>& out);

    // The negotiated protocol version: 0 until the client asks for one.
    uint32_t version() const { return version_; }
    const std::string& clientName() const { return clientName_; }

private:
    void answerControllerData(const Packet& packet, const std::vector<ControllerDescription>& controllers,
                              std::vector<uint8_t>& out) const;
    void updateLeds(const Packet& packet, ControllerDescription& controller, size_t index, SessionEvents& events) const;
    void updateZoneLeds(const Packet& packet, ControllerDescription& controller, size_t index, SessionEvents& events) const;
    void updateSingleLed(const Packet& packet, ControllerDescription& controller, size_t index, SessionEvents& events) const;
    void updateMode(const Packet& packet, ControllerDescription& controller, size_t index, SessionEvents& events) const;
    void setCustomMode(ControllerDescription& controller, size_t index, SessionEvents& events) const;

    uint32_t version_ = 0;
    std::string clientName_;
};

}  // namespace norvane::openrgb
