#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// The environment for one run of the program in folders of its own (runtime, settings, data), so
// runs never meet each other, a running copy or the user's stored choices. The folder is removed
// with the object.
class PrivateProgramEnvironment {
public:
    // offscreen: the program draws without a display (QT_QPA_PLATFORM=offscreen).
    PrivateProgramEnvironment(const std::string& name, bool offscreen, std::vector<std::string> extra = {})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("norvane-" + name + "-XXXXXX")).string();
        folder_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(folder_ + "/runtime");
        std::filesystem::permissions(folder_ + "/runtime", std::filesystem::perms::owner_all);

        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            const std::string name = variable.substr(0, variable.find('='));
            const bool replaced = name == "XDG_RUNTIME_DIR" || name == "XDG_CONFIG_HOME" || name == "XDG_DATA_HOME" ||
                                  name == "NORVANE_DEBUG" || (offscreen && name == "QT_QPA_PLATFORM");
            if (!replaced) variables_.push_back(variable);
        }
        variables_.push_back("XDG_RUNTIME_DIR=" + folder_ + "/runtime");
        variables_.push_back("XDG_CONFIG_HOME=" + folder_ + "/config");
        variables_.push_back("XDG_DATA_HOME=" + folder_ + "/data");
        if (offscreen) variables_.push_back("QT_QPA_PLATFORM=offscreen");
        for (std::string& variable : extra) variables_.push_back(std::move(variable));
        for (std::string& variable : variables_) pointers_.push_back(variable.data());
        pointers_.push_back(nullptr);
    }
    ~PrivateProgramEnvironment() { std::filesystem::remove_all(folder_); }
    PrivateProgramEnvironment(const PrivateProgramEnvironment&) = delete;
    PrivateProgramEnvironment& operator=(const PrivateProgramEnvironment&) = delete;

    // For posix_spawn: the NULL-terminated list of variables.
    char** data() { return pointers_.data(); }
    // The program's runtime folder (XDG_RUNTIME_DIR), where its window's endpoint lies.
    std::string runtimeFolder() const { return folder_ + "/runtime"; }

private:
    std::string folder_;
    std::vector<std::string> variables_;
    std::vector<char*> pointers_;
};
