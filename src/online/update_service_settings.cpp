/*
 * Reads where the update service is and which extra authority file to trust, taking each value
 * from the environment first and from the settings file otherwise.
 */
#include "online/update_service_settings.h"

#include <cstdlib>

namespace norvane {
namespace {

std::string configured(const char* variable, const std::optional<SettingsFile>& settings, const char* key)
{
    // An empty environment variable counts as unset, so the settings file still applies; without a
    // settings file the value is empty.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] != '\0') return value;
    if (!settings) return {};
    return settings->readText(key).value_or(std::string());
}

}  // namespace

UpdateServiceSettings UpdateServiceSettings::load(const std::optional<SettingsFile>& settings)
{
    UpdateServiceSettings service;
    service.address = configured("NORVANE_UPDATE_SERVER", settings, "UpdateServer");
    service.extraCaFile = configured("NORVANE_UPDATE_CA_FILE", settings, "UpdateCaFile");
    return service;
}

}  // namespace norvane
