#pragma once

#include "online/update_row.h"

#include <vector>

namespace norvane {

class DeviceListSelector;

// The main window's copy of the update catalogue, refreshed each time the settings window opens:
// a device row takes the version of its connected device, the software row the version of this
// build. A device on the receiver link whose item is hidden keeps the version of the previous
// opening.
class UpdateRowList {
public:
    UpdateRowList();

    // Refreshes the current versions and gives the rows whose current version is not 0, in
    // catalogue order (the software row last).
    std::vector<UpdateRow> refresh(const DeviceListSelector& selector);

private:
    std::vector<UpdateRow> rows_;
};

}  // namespace norvane
