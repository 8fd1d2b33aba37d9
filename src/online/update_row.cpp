/*
 * Copies a catalogue entry into an update row and derives what the update list needs from it: the
 * name and installed version shown before the service answers, and the key the service is asked
 * with. It also reads the build's dotted version as the software row's number.
 */
#include "online/update_row.h"

#include "online/version_text.h"

#include <cctype>

namespace norvane {

UpdateRow UpdateRow::fromCatalogue(const DeviceCatalogueEntry& entry)
{
    UpdateRow row;
    row.versionFormat = entry.versionFormat;
    row.linkState = entry.linkState;
    row.currentVersion = entry.currentVersion;
    row.vendorName = entry.vendorName;
    row.chipModel = entry.chipModel;
    row.shortName = entry.shortName;
    row.displayName = entry.displayName;
    row.versionText = entry.versionText;
    return row;
}

std::string UpdateRow::itemName() const
{
    return chipModel == "ALL" ? std::string("AP") : displayName;
}

std::string UpdateRow::installedVersionText() const
{
    return isHexadecimal() ? formatVersion(currentVersion, true) : versionText;
}

std::string UpdateRow::appKey() const
{
    // Example: vendor "V", format 1, chip "C", short name "S" and link state -1 give "V_1_C_S_-1".
    return vendorName + "_" + std::to_string(versionFormat) + "_" + chipModel + "_" + shortName + "_" +
           std::to_string(linkState);
}

int softwareVersionNumber(std::string_view dottedVersion)
{
    std::string digits;
    for (const char c : dottedVersion) {
        if (c == '.') continue;
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return 0;
        digits.push_back(c);
    }
    // More than nine digits could overflow int in stoi, so such versions give 0; "1.0.2" gives
    // 102, "1.a" gives 0.
    if (digits.empty() || digits.size() > 9) return 0;
    return std::stoi(digits);
}

int buildSoftwareVersion()
{
    return softwareVersionNumber(NORVANE_VERSION);
}

}  // namespace norvane
