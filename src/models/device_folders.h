#pragma once

#include <string>

namespace norvane {

// The two roots a device object keeps its files under. Each ends in "/" or is empty when unknown.
struct DeviceFolders {
    std::string userData;  // the user's data folder of the program ("…/Norvane RT-C350/")
    std::string program;   // the folder of the executable, which holds "DefaultData/"

    // The folders of the running program, from the environment.
    static DeviceFolders fromEnvironment();
};

}  // namespace norvane
