#pragma once

#include "models/device_catalogue.h"

#include <string>
#include <string_view>

namespace norvane {

// One row of the settings window's update list: a copy of a row of the update catalogue with the
// current version the main window found for it (the software row is always the last).
struct UpdateRow {
    int versionFormat = 0;   // nonzero: versions are hexadecimal; 0 for the software row
    int linkState = 1;       // 1; -1 for a device on the receiver link
    int currentVersion = 0;
    std::string vendorName;
    std::string chipModel;    // "ALL" for the software row
    std::string shortName;    // the software row holds the product name
    std::string displayName;  // the name shown; the software row holds "AP"
    std::string versionText;

    static UpdateRow fromCatalogue(const DeviceCatalogueEntry& entry);

    bool isHexadecimal() const { return versionFormat != 0; }
    // The name an item shows before the service answers: "AP" for the software, otherwise the
    // display name.
    std::string itemName() const;
    // The installed version as an item shows it before the service answers: "V%04x" of the
    // current version for hexadecimal rows, the version text otherwise.
    std::string installedVersionText() const;
    // "vendor_format_chip_shortname_linkstate", the key the service knows the product by.
    std::string appKey() const;
};

// A dotted version ("1.0.2") as the software row's current version: the text without its dots read
// as a decimal number (102); 0 when that is not a number.
int softwareVersionNumber(std::string_view dottedVersion);

// The version of this build (the project's version) as softwareVersionNumber reads it.
int buildSoftwareVersion();

}  // namespace norvane
