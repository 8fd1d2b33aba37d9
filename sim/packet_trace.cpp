/*
 * Records reports into a vector that grows to capacity_ and then overwrites its slots as a ring.
 * entries unrolls the ring starting from oldest_, and setCapacity rebuilds the vector in that
 * order.
 */
#include "sim/packet_trace.h"

#include <algorithm>

namespace norvane::sim {

void PacketTrace::record(Direction direction, Link link, const CommandReport& bytes)
{
    if (capacity_ == 0) return;
    const TraceEntry entry{direction, link, bytes, std::chrono::steady_clock::now()};
    if (entries_.size() < capacity_) {
        entries_.push_back(entry);
        return;
    }
    entries_[oldest_] = entry;
    // Example: with capacity 3 and oldest_ 2, the new entry replaces slot 2 and oldest_ wraps to
    // 0.
    oldest_ = (oldest_ + 1) % entries_.size();
}

std::vector<TraceEntry> PacketTrace::entries() const
{
    std::vector<TraceEntry> ordered;
    ordered.reserve(entries_.size());
    ordered.insert(ordered.end(), entries_.begin() + static_cast<std::ptrdiff_t>(oldest_), entries_.end());
    ordered.insert(ordered.end(), entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(oldest_));
    return ordered;
}

void PacketTrace::clear()
{
    entries_.clear();
    oldest_ = 0;
}

void PacketTrace::setCapacity(size_t capacity)
{
    std::vector<TraceEntry> kept = entries();
    // Shrinking drops the oldest entries and keeps the newest capacity ones.
    if (kept.size() > capacity) kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(capacity));
    entries_ = std::move(kept);
    oldest_ = 0;
    capacity_ = capacity;
}

}  // namespace norvane::sim
