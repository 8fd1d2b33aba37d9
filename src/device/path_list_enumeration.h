#pragma once

#include "device/hid_backend.h"

#include <string>
#include <utility>
#include <vector>

namespace norvane {

// An enumeration pass over a list of paths taken when the pass began, for backends that learn
// the present interfaces all at once.
class PathListEnumeration final : public HidEnumeration {
public:
    explicit PathListEnumeration(std::vector<std::string> paths) : paths_(std::move(paths)) {}

    Status pathAt(uint32_t index, std::string& path) override
    {
        if (index >= paths_.size()) return Status::End;
        path = paths_[index];
        return Status::Ok;
    }

private:
    std::vector<std::string> paths_;
};

}  // namespace norvane
