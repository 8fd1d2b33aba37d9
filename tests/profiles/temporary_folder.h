/*
 * Gives tests a scratch folder made by mkdtemp under the system temporary directory, deleted
 * recursively when the TemporaryFolder is destroyed, plus helpers that write and read a file's raw
 * bytes. file() builds paths inside the folder and names() lists its entries, so a test can write
 * inputs, run code, then check what the folder holds. Copying is deleted so that only one object
 * removes the folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::test {

// A fresh folder under the temporary directory, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "norvane-profiles-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        // Directory order is unspecified, so the names come back unsorted.
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            result.push_back(entry.path().filename().string());
        }
        return result;
    }

private:
    std::string path_;
};

inline void writeBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace norvane::test
