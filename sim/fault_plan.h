#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace norvane::sim {

enum class FaultKind {
    Silence,         // the request is lost: no reply, nothing changes
    StaleReply,      // a reply of another command arrives before the right one
    StatusRejected,  // answered with status 0xFE, nothing changes
    StatusFailed,    // answered with status 0xFF, nothing changes
    Unplug,          // the request is written, then the link it came over is unplugged
};

// A one-shot fault hitting the request that follows afterRequests normally served ones, counted
// over both links from the moment it is injected.
struct Fault {
    FaultKind kind;
    uint32_t afterRequests = 0;
};

class FaultPlan {
public:
    void add(Fault fault);
    void clear();
    // Counts one request and returns the fault due at it. When several are due at once the one
    // injected first fires and the others hit the following requests.
    std::optional<FaultKind> next();

private:
    std::vector<Fault> pending_;
};

}  // namespace norvane::sim
