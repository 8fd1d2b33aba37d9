#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace norvane::fuzz {

// The fuzzer's private folder for the files it feeds to the readers, removed at exit. Saves flush
// to disk; a folder in shared memory keeps that from dominating the run. It is also the working
// directory, where effect files are looked up.
inline const std::string& workFolder()
{
    // Never destroyed, so the clean-up at exit can still use it.
    static const std::string* folder = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/norvane-fuzz-XXXXXX" : "/tmp/norvane-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        if (chdir(pattern.c_str()) != 0) std::abort();
        auto* created = new std::string(pattern);
        std::atexit([] { std::filesystem::remove_all(workFolder()); });
        return created;
    }();
    return *folder;
}

// A folder of its own inside the work folder, emptied, so that one input never sees the files of
// the one before.
inline std::string freshFolder(const std::string& name)
{
    const std::string folder = workFolder() + "/" + name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

inline void writeBytes(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void writeText(const std::string& path, const std::string& text)
{
    writeBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace norvane::fuzz
