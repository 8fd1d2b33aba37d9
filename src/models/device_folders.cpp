/*
 * Fills a DeviceFolders from the platform's data and program folder lookups, using an empty string
 * for a folder that is not found.
 */
#include "models/device_folders.h"

#include "platform/app_paths.h"

namespace norvane {

DeviceFolders DeviceFolders::fromEnvironment()
{
    return DeviceFolders{dataFolder().value_or(std::string()), programFolder().value_or(std::string())};
}

}  // namespace norvane
