/*
 * Plays the keyboard and its receiver behind HidBackend, with one mutex guarding the memory, plug
 * state, faults, trace and the list of open connections. open registers each connection by raw
 * pointer; the connection removes itself through forget when destroyed, and the destructor
 * detaches any left. A write reaches receiveRequest, which traces the request, consults the fault
 * plan and queues a reply on the writing connection only, while sendEvent copies an event to every
 * connection of its link that receives consumer reports. Unplugging disconnects that link's
 * connections and tells the observer only on a real change.
 */
#include "sim/simulated_keyboard.h"

#include "device/path_list_enumeration.h"

#include <algorithm>
#include <utility>

#include "sim/factory_memory.h"
#include "sim/firmware.h"
#include "sim/keyboard_interfaces.h"
#include "sim/ready_signal.h"
#include "sim/rt_c350_descriptors.h"
#include "sim/simulated_connection.h"

namespace norvane::sim {
namespace {

constexpr uint8_t kReceiverUnreachable = 0xAA;
constexpr uint8_t kReadStatusCommand = 0x1A;
constexpr uint8_t kReadDeviceInfoCommand = 0x03;
// The event that reports a switch of the onboard profile: 0x10 in the high byte, the profile low.
constexpr uint16_t kProfileSwitchedEvent = 0x1000;

// The paths present when the pass began, like a snapshot of the platform's device list.
size_t slot(Link link)
{
    // Index into plugged_: the cable uses 0 and every other link 1.
    return link == Link::Wired ? 0 : 1;
}

// A valid read request of another command than the one being answered, whose reply plays the
// part of a stale report left in the pipe.
CommandReport staleRequestFor(const CommandReport& request)
{
    CommandReport stale{};
    stale[0] = kCommandReportId;
    // The stale request always names a different command than the real one: status, unless the
    // request was itself a status read, then device info.
    stale[3] = request[3] == kReadStatusCommand ? kReadDeviceInfoCommand : kReadStatusCommand;
    stale[4] = kStatusRecordSize;
    // The checksum is taken while bytes 1 and 2 are still zero, then stored low byte first.
    uint16_t checksum = checksumOf(stale);
    stale[1] = static_cast<uint8_t>(checksum);
    stale[2] = static_cast<uint8_t>(checksum >> 8);
    return stale;
}

}  // namespace

SimulatedKeyboard::SimulatedKeyboard() : memory_(factoryMemory()) {}

SimulatedKeyboard::~SimulatedKeyboard()
{
    std::lock_guard lock(mutex_);
    for (SimulatedConnection* connection : connections_) connection->detach();
}

std::unique_ptr<HidEnumeration> SimulatedKeyboard::beginEnumeration()
{
    std::vector<std::string> present;
    std::lock_guard lock(mutex_);
    for (const InterfacePath& entry : interfacePaths()) {
        // A path whose link is unplugged is left out of the list.
        if (plugged_[slot(entry.link)]) present.emplace_back(entry.path);
    }
    return std::make_unique<PathListEnumeration>(std::move(present));
}

std::unique_ptr<HidConnection> SimulatedKeyboard::open(const std::string& path, HidAccess access, HidOpenError& error)
{
    const InterfacePath* entry = findInterfacePath(path);
    std::lock_guard lock(mutex_);
    // An unknown path and a path on an unplugged link both give NotFound.
    if (!entry || !plugged_[slot(entry->link)]) {
        error = HidOpenError::NotFound;
        return nullptr;
    }
    auto connection = std::make_unique<SimulatedConnection>(*this, *entry, access);
    // The raw pointer stays in connections_ until the connection's destructor calls forget.
    connections_.push_back(connection.get());
    error = HidOpenError::None;
    return connection;
}

bool SimulatedKeyboard::probe(const std::string& path)
{
    const InterfacePath* entry = findInterfacePath(path);
    std::lock_guard lock(mutex_);
    return entry && plugged_[slot(entry->link)];
}

void SimulatedKeyboard::plug(Link link)
{
    std::lock_guard lock(mutex_);
    const bool wasPlugged = std::exchange(plugged_[slot(link)], true);
    if (link == Link::Wired) memory_.status[1] = 0;  // powered by the cable
    // The observer hears only a change from unplugged; plugging twice only sets the power status
    // again.
    if (!wasPlugged && plugObserver_) plugObserver_(link, true);
}

void SimulatedKeyboard::unplug(Link link)
{
    std::lock_guard lock(mutex_);
    unplugLocked(link);
}

bool SimulatedKeyboard::isPlugged(Link link) const
{
    std::lock_guard lock(mutex_);
    return plugged_[slot(link)];
}

void SimulatedKeyboard::setPlugObserver(PlugObserver observer)
{
    std::lock_guard lock(mutex_);
    plugObserver_ = std::move(observer);
}

void SimulatedKeyboard::setKeyboardReachable(bool reachable)
{
    std::lock_guard lock(mutex_);
    reachable_ = reachable;
}

void SimulatedKeyboard::setLatency(std::chrono::nanoseconds latency)
{
    std::lock_guard lock(mutex_);
    // Negative latencies count as 0.
    latencyNs_ = std::max<int64_t>(0, latency.count());
}

void SimulatedKeyboard::injectFault(Fault fault)
{
    std::lock_guard lock(mutex_);
    faults_.add(fault);
}

void SimulatedKeyboard::clearFaults()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<TraceEntry> SimulatedKeyboard::trace() const
{
    std::lock_guard lock(mutex_);
    return trace_.entries();
}

void SimulatedKeyboard::clearTrace()
{
    std::lock_guard lock(mutex_);
    trace_.clear();
}

void SimulatedKeyboard::setTraceCapacity(size_t entries)
{
    std::lock_guard lock(mutex_);
    trace_.setCapacity(entries);
}

bool SimulatedKeyboard::sendEvent(Link link, uint16_t code)
{
    std::lock_guard lock(mutex_);
    if (!plugged_[slot(link)] || (link == Link::Receiver && !reachable_)) return false;
    // Report id, then the code low byte first: 0x1002 becomes {3, 0x02, 0x10}.
    const uint8_t report[] = {kConsumerReportId, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
    int64_t readyAt = ReadySignal::now() + latencyNs_;
    for (SimulatedConnection* connection : connections_) {
        if (connection->path().link == link && connection->receives(kConsumerReportId)) {
            connection->deliver(report, sizeof report, readyAt);
        }
    }
    return true;
}

bool SimulatedKeyboard::switchOnboardProfile(Link link, uint8_t profile)
{
    if (profile >= kProfileCount) return false;
    {
        std::lock_guard lock(mutex_);
        // The lock is released before sendEvent, which takes it again; the profile stays switched
        // even when the event cannot be sent.
        memory_.settings[0] = profile;
    }
    return sendEvent(link, static_cast<uint16_t>(kProfileSwitchedEvent | profile));
}

void SimulatedKeyboard::receiveRequest(SimulatedConnection& from, const CommandReport& request)
{
    const Link link = from.path().link;
    const int64_t readyAt = ReadySignal::now() + 2 * latencyNs_;
    // Recorded before faults are consulted, so a silenced request or one that unplugs the link
    // still shows in the trace.
    trace_.record(Direction::ToKeyboard, link, request);

    std::optional<FaultKind> fault = faults_.next();
    if (fault == FaultKind::Silence) return;
    if (fault == FaultKind::Unplug) {
        unplugLocked(link);
        return;
    }
    // The stale reply is queued first with the same ready time, so the reader meets it before the
    // real reply.
    if (fault == FaultKind::StaleReply) sendReply(from, answerCommand(memory_, staleRequestFor(request), link), readyAt);

    CommandReport reply;
    // An unreachable receiver wins over any status fault: the request is echoed with status ok and
    // 0xAA in byte 3.
    if (link == Link::Receiver && !reachable_) {
        reply = echoReply(request, kStatusOk);
        reply[3] = kReceiverUnreachable;
    } else if (fault == FaultKind::StatusRejected) {
        reply = echoReply(request, kStatusRejected);
    } else if (fault == FaultKind::StatusFailed) {
        reply = echoReply(request, kStatusFailed);
    } else {
        reply = answerCommand(memory_, request, link);
    }
    sendReply(from, reply, readyAt);
}

void SimulatedKeyboard::sendReply(SimulatedConnection& to, const CommandReport& reply, int64_t readyAt)
{
    // Traced before deliver, so a reply dropped by a full or disconnected queue still shows.
    trace_.record(Direction::FromKeyboard, to.path().link, reply);
    to.deliver(reply.data(), reply.size(), readyAt);
}

void SimulatedKeyboard::unplugLocked(Link link)
{
    const bool wasPlugged = std::exchange(plugged_[slot(link)], false);
    if (link == Link::Wired) memory_.status[1] = 2;  // on battery
    for (SimulatedConnection* connection : connections_) {
        // Disconnected connections stay in connections_ until their owners destroy them.
        if (connection->path().link == link) connection->disconnect();
    }
    if (wasPlugged && plugObserver_) plugObserver_(link, false);
}

void SimulatedKeyboard::forget(SimulatedConnection* connection)
{
    std::erase(connections_, connection);
}

}  // namespace norvane::sim
