#pragma once

#include <cstdint>

namespace norvane::lighting {

// One step of a phase that runs round 0..limit-1: forwards (direction non-zero) back to 0 when it
// reaches the limit, backwards (direction 0) on to limit - step when it would fall below 0. The
// direction is the effect variant of the light settings.
constexpr uint8_t AdvancePhase(uint8_t direction, int limit, int value, int step)
{
    if (direction != 0) {
        const int next = value + step;
        return static_cast<uint8_t>(next >= limit ? 0 : next);
    }
    const int next = value - step;
    return static_cast<uint8_t>(next < 0 ? limit - step : next);
}

// A key's level one fade step later: bright keys fade fast, dim ones slowly, so that a lit key
// dies away in a soft tail. Schedule 0 fades the middle range a little faster than the others.
constexpr uint8_t FadeKeyLevel(uint8_t level, int schedule)
{
    if (level >= 128) return static_cast<uint8_t>(level - 40);
    if (level >= 64) return static_cast<uint8_t>(level - 30);
    if (level >= 32) return static_cast<uint8_t>(level - (schedule == 0 ? 15 : 10));
    if (level >= 17) return static_cast<uint8_t>(level - 8);
    if (level >= 1) return static_cast<uint8_t>(level - 1);
    return 0;
}

}  // namespace norvane::lighting
