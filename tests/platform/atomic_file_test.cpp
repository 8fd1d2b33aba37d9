#include "platform/atomic_file.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace norvane {
namespace {

std::string contentOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

size_t fileCount(const std::string& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

TEST(AtomicFile, ReplacesTheContentKeepsThePermissionsAndLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    const std::string path = folder.path() + "/profile.Json";
    ASSERT_TRUE(writeFileAtomically(path, "first, and longer than the second"));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(contentOf(path), "second");
    struct stat status{};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(fileCount(folder.path()), 1u);
}

TEST(AtomicFile, FailsWithoutTheFolderAndLeavesNothingBehind)
{
    TemporaryFolder folder;
    EXPECT_FALSE(writeFileAtomically(folder.path() + "/missing/profile.Json", "x"));
    EXPECT_EQ(fileCount(folder.path()), 0u);
}

}  // namespace
}  // namespace norvane
