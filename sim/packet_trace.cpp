#include "sim/packet_trace.h"

namespace norvane::sim {

void PacketTrace::record(Direction direction, Link link, const CommandReport& bytes)
{
    if (capacity_ == 0) return;
    if (entries_.size() == capacity_) entries_.pop_front();
    entries_.push_back({direction, link, bytes, std::chrono::steady_clock::now()});
}

std::vector<TraceEntry> PacketTrace::entries() const
{
    return {entries_.begin(), entries_.end()};
}

void PacketTrace::clear()
{
    entries_.clear();
}

void PacketTrace::setCapacity(size_t capacity)
{
    capacity_ = capacity;
    while (entries_.size() > capacity_) entries_.pop_front();
}

}  // namespace norvane::sim
