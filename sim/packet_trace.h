#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "sim/keyboard_link.h"

namespace norvane::sim {

enum class Direction { ToKeyboard, FromKeyboard };

struct TraceEntry {
    Direction direction;
    Link link;
    CommandReport bytes;
    // When the report crossed the link.
    std::chrono::steady_clock::time_point time;
};

// The command reports that crossed either link, oldest first. It keeps the latest entries up to
// its capacity, so a long simulated session (lighting frames stream all the time) stays bounded;
// once full, each new entry takes the place of the oldest, so recording allocates nothing.
class PacketTrace {
public:
    static constexpr size_t kDefaultCapacity = 65536;

    void record(Direction direction, Link link, const CommandReport& bytes);
    std::vector<TraceEntry> entries() const;
    void clear();
    void setCapacity(size_t capacity);

private:
    // A ring once it holds capacity_ entries: the oldest is at oldest_.
    std::vector<TraceEntry> entries_;
    size_t oldest_ = 0;
    size_t capacity_ = kDefaultCapacity;
};

}  // namespace norvane::sim
