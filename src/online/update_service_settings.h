#pragma once

#include "platform/settings_file.h"

#include <optional>
#include <string>

namespace norvane {

// Where the vendor's update service is. Nothing is configured on a fresh install, and the service
// then shows as unreachable.
//
// Each value comes from the environment when set there (for tests and trials), otherwise from the
// user's settings file:
//   address      NORVANE_UPDATE_SERVER   or "UpdateServer"  e.g. "https://updates.example.com"
//   extra CA     NORVANE_UPDATE_CA_FILE  or "UpdateCaFile"  a PEM file of authorities trusted
//                                                           besides the system's
struct UpdateServiceSettings {
    std::string address;
    std::string extraCaFile;

    static UpdateServiceSettings load(const std::optional<SettingsFile>& settings);
};

}  // namespace norvane
