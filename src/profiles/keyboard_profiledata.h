#pragma once

#include "profiles/basic_profiledata.h"

#include <vector>

namespace norvane {

// The keyboard's profile document: the common sections plus "SystemStages" and the custom
// colour groups of "CustomLightMode".
class CKeyboardProfiledata : public CBasicProfiledata {
public:
    SystemStages systemStages();
    // Writes the six members one by one; other members of "SystemStages" are kept.
    void setSystemStages(const SystemStages& stages);

    // The colours of the group, one per key. Missing groups and keys are completed in the tree
    // with zero colours, so the next save writes them.
    std::vector<LightColor> customLightMode(Json::ArrayIndex group, Json::ArrayIndex keyCount);
    void setCustomLightMode(const std::vector<LightColor>& colors, Json::ArrayIndex group);
    int customLightModeGroupIndex();
    void setCustomLightModeGroupIndex(int index);

private:
    Json::Value& colorGroup(Json::ArrayIndex group);
};

}  // namespace norvane
