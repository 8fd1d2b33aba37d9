#pragma once

#include <array>
#include <string_view>

namespace norvane {

// One row of the update catalogue: a device model, or (the last row) the software itself. The
// main window copies the rows into the update list of the settings window and shows the
// software row's version text in the About window.
struct DeviceCatalogueEntry {
    int versionFormat;   // nonzero: versions are hexadecimal; 0 for the software row
    int linkState;       // 1; the main window sets -1 for a device on the receiver link
    int currentVersion;  // filled by the main window when the settings window opens
    std::string_view vendorName;
    std::string_view chipModel;
    std::string_view shortName;    // the software row holds the product name
    std::string_view displayName;  // the name shown
    std::string_view versionText;
};

inline constexpr std::array<DeviceCatalogueEntry, 4> kDeviceCatalogue{{
    {1, 1, 0, "ZELMO", "RP72Q31B", "MS", "MS", ""},
    {1, 1, 0, "ZELMO", "RP72Q30B", "KB", "KB", ""},
    {2, 1, 0, "ZELMO", "RP72Q05B_1", "Q57", "Q57", ""},
    {0, 1, 0, "ZELMO", "ALL", "Norvane RT-C350", "AP", "V0102"},
}};

// The row that stands for the software itself (always the last one).
const DeviceCatalogueEntry& softwareCatalogueEntry();

}  // namespace norvane
