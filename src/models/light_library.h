#pragma once

#include "models/device_page.h"

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvane {

// Readers of the light library's two files, for the lighting editor's lists.

// The mode list of a device variant from the light library's "default_light.json":
// "DefaultLightName"[variant] holds one {"LightName", "visible", "value"} entry per mode. None when
// the file or that list is missing or malformed, so that the lists in use stay as they are.
std::optional<LightModeList> readLightModeList(const Json::Value& file, Json::ArrayIndex variant);

// The effect names of a device variant from the light library ("zelmo_light.config"):
// "LightInfo"[variant] holds one {"LightName", "Guid"} entry per effect. None when missing or
// malformed.
std::optional<std::vector<std::string>> readLightEffectNames(const Json::Value& library, Json::ArrayIndex variant);

// The first mode number whose device code this is.
std::optional<uint8_t> modeNumberOfCode(const LightModeList& modes, uint8_t code);
// The device code of a mode number in the list.
std::optional<uint8_t> codeOfModeNumber(const LightModeList& modes, uint8_t modeNumber);

}  // namespace norvane
