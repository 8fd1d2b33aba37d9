#include "platform/process_program.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace norvane {
namespace {

TEST(ProcessProgramTest, NamesThisProcessByItsProgramFile)
{
    EXPECT_EQ(processProgramName(::getpid()), std::filesystem::read_symlink("/proc/self/exe").filename().string());
}

// A proc tree of the test's own: a program replaced while it runs, and a process of another user
// whose program link may not be read.
TEST(ProcessProgramTest, TakesTheLinkElseTheShortNameAndNothingForNoProcess)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "norvane-proc-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "100");
    std::filesystem::create_symlink("/opt/game/bin/game-client (deleted)", root / "100" / "exe");
    std::filesystem::create_directories(root / "200");
    std::ofstream(root / "200" / "comm") << "steamwebhelper\n";

    EXPECT_EQ(processProgramName(100, root.string()), "game-client");
    EXPECT_EQ(processProgramName(200, root.string()), "steamwebhelper");
    EXPECT_EQ(processProgramName(300, root.string()), "");
    EXPECT_EQ(processProgramName(0, root.string()), "");
    EXPECT_EQ(processProgramName(-1), "");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace norvane
