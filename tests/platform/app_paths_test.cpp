/*
 * Checks where the program keeps its runtime, data and settings folders, and that the runtime
 * folder is private. Each test points XDG_RUNTIME_DIR, TMPDIR, XDG_CACHE_HOME, XDG_DATA_HOME,
 * XDG_CONFIG_HOME or HOME at TemporaryFolder paths or fixed strings through ScopedEnvironment. It
 * then calls runtimeFolder, dataFolder, settingsFolder or programFolder and compares the returned
 * path, which ends in a slash, and the folder's mode. When the first runtime candidate is not
 * private or is too long, the tests expect the folder under XDG_CACHE_HOME and one debug log line
 * naming the path that was rejected.
 */
#include "platform/app_paths.h"

#include "platform/debug_log.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace norvane {
namespace {

// lstat rather than stat, so a link reports its own mode and not its target's; 07777 keeps the
// permission and special bits, and a missing path gives 0, which no expectation accepts.
mode_t modeOf(const std::string& path)
{
    struct stat status{};
    return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

TEST(RuntimeFolder, IsAPrivateFolderUnderXdgRuntimeDirOrTheTemporaryFolder)
{
    TemporaryFolder runtime;
    TemporaryFolder temporary;
    ScopedEnvironment tmpdir("TMPDIR", temporary.path());
    {
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.path());
        // With XDG_RUNTIME_DIR set, the folder name carries no user id; under TMPDIR, which users
        // share, the effective uid is appended.
        EXPECT_EQ(runtimeFolder(), runtime.path() + "/norvane-rt-c350/");
        EXPECT_EQ(modeOf(runtime.path() + "/norvane-rt-c350"), 0700u);
    }
    {
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
        const std::string expected = temporary.path() + "/norvane-rt-c350-" + std::to_string(::geteuid());
        EXPECT_EQ(runtimeFolder(), expected + "/");
        EXPECT_EQ(modeOf(expected), 0700u);
        // A second start finds the folder it made before.
        EXPECT_EQ(runtimeFolder(), expected + "/");
    }
}

TEST(RuntimeFolder, CreatesTheFolderWithMode0700WhateverTheUmask)
{
    TemporaryFolder temporary;
    ScopedEnvironment tmpdir("TMPDIR", temporary.path());
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
    // A umask of 0777 would clear every bit of a folder made with mode 0700, so getting 0700 shows
    // the mode is set whatever the umask is; the old mask is restored before any assertion can
    // return.
    mode_t old = ::umask(0777);
    auto folder = runtimeFolder();
    ::umask(old);
    ASSERT_TRUE(folder.has_value());
    // The trailing slash is cut off so that lstat looks at the folder itself.
    EXPECT_EQ(modeOf(folder->substr(0, folder->size() - 1)), 0700u);
}

// In a shared temporary folder anyone could have made the folder first, and a runtime path too long
// for a socket address could hold no endpoint: a private folder in the user's cache stands in.
TEST(RuntimeFolder, AFolderThatIsNotPrivateOrTooLongGivesWayToOneInTheCache)
{
    struct Case {
        const char* what;
        // prepare leaves at the path what another user could have put there; elsewhere is a
        // private folder a link can point at.
        void (*prepare)(const std::string& path, const std::string& elsewhere);
    };
    const Case cases[] = {
        {"open to others", [](const std::string& path, const std::string&) {
             ::mkdir(path.c_str(), 0700);
             ::chmod(path.c_str(), 0755);
         }},
        {"group writable", [](const std::string& path, const std::string&) {
             ::mkdir(path.c_str(), 0700);
             ::chmod(path.c_str(), 0770);
         }},
        {"a link to a private folder", [](const std::string& path, const std::string& elsewhere) {
             ::symlink(elsewhere.c_str(), path.c_str());
         }},
        {"a plain file", [](const std::string& path, const std::string&) { ::close(::creat(path.c_str(), 0600)); }},
        {"owned by another user", [](const std::string& path, const std::string&) {
             ::mkdir(path.c_str(), 0700);
             // Giving a folder to another owner needs privileges; without them the folder is
             // removed, so the check below skips the case.
             if (::chown(path.c_str(), 65534, 65534) != 0) std::filesystem::remove(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder temporary;
        TemporaryFolder elsewhere;
        TemporaryFolder cache;
        ScopedEnvironment tmpdir("TMPDIR", temporary.path());
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
        ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.path());
        const std::string path = temporary.path() + "/norvane-rt-c350-" + std::to_string(::geteuid());
        c.prepare(path, elsewhere.path());
        // symlink_status looks at the path itself, so a link counts as present even when followed
        // it would not be.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path))) {
            GTEST_LOG_(INFO) << "case not possible without root: " << c.what;
            continue;
        }
        // The mode is noted before the call to show that runtimeFolder changed nothing at the
        // rejected path.
        const mode_t squatted = modeOf(path);
        DebugLogCapture log;
        EXPECT_EQ(runtimeFolder(), cache.path() + "/norvane-rt-c350-runtime/");
        EXPECT_EQ(modeOf(cache.path() + "/norvane-rt-c350-runtime"), 0700u);
        EXPECT_EQ(modeOf(path), squatted) << "the other folder is left alone";
        EXPECT_EQ(runtimeFolder(), cache.path() + "/norvane-rt-c350-runtime/");
        const auto lines = log.lines();
        // Two lookups were made above, and only one log line may result.
        ASSERT_EQ(lines.size(), 1u) << "one line, however often the folder is looked up";
        EXPECT_TRUE(lines[0].starts_with("runtime folder " + path + ": ")) << lines[0];
        EXPECT_TRUE(lines[0].ends_with("; using " + cache.path() + "/norvane-rt-c350-runtime instead")) << lines[0];
    }
}

TEST(RuntimeFolder, ARuntimePathTooLongForASocketAddressGivesWayToOneInTheCache)
{
    TemporaryFolder runtime;
    TemporaryFolder cache;
    // A 60-character folder name makes the runtime path too long to hold kMaxRuntimeFileNameLength
    // more characters in a socket address.
    const std::string deep = runtime.path() + "/" + std::string(60, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(deep));
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", deep);
    ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.path());
    auto folder = runtimeFolder();
    ASSERT_EQ(folder, cache.path() + "/norvane-rt-c350-runtime/");
    EXPECT_LT(folder->size() + kMaxRuntimeFileNameLength, sizeof(sockaddr_un::sun_path));
    // The candidate that was too long is never created.
    EXPECT_FALSE(std::filesystem::exists(deep + "/norvane-rt-c350"));
}

TEST(RuntimeFolder, IsEmptyWhenTheStandInIsNotPrivateEither)
{
    TemporaryFolder runtime;
    TemporaryFolder cache;
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.path());
    ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.path());
    // mkdir's mode is cut by the umask, so each folder also gets chmod to a known mode: 0755 for
    // the runtime candidate and 0777 for the cache one, and neither is private, so no folder is
    // returned.
    ASSERT_EQ(::mkdir((runtime.path() + "/norvane-rt-c350").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((runtime.path() + "/norvane-rt-c350").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((cache.path() + "/norvane-rt-c350-runtime").c_str(), 0700), 0);
    ASSERT_EQ(::chmod((cache.path() + "/norvane-rt-c350-runtime").c_str(), 0777), 0);
    EXPECT_EQ(runtimeFolder(), std::nullopt);
}

TEST(UserFolders, FollowTheXdgVariablesAndFallBackToTheHomeFolder)
{
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> configHome;
        std::string data;
        std::string settings;
    };
    const Case cases[] = {
        {"/x/data", "/x/config/", "/x/data/Norvane RT-C350/", "/x/config/Norvane RT-C350/"},
        {std::nullopt, std::nullopt, "/home/u/.local/share/Norvane RT-C350/", "/home/u/.config/Norvane RT-C350/"},
        // Relative or empty values are ignored, as the base-directory rules say.
        {"relative/data", "", "/home/u/.local/share/Norvane RT-C350/", "/home/u/.config/Norvane RT-C350/"},
    };
    // HOME is fixed so that the fallback paths can be compared exactly.
    ScopedEnvironment home("HOME", "/home/u");
    for (const Case& c : cases) {
        // An empty optional unsets the variable; each one lasts only for its case.
        ScopedEnvironment data("XDG_DATA_HOME", c.dataHome);
        ScopedEnvironment config("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(dataFolder(), c.data);
        EXPECT_EQ(settingsFolder(), c.settings);
    }
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable)
{
    auto folder = programFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->back(), '/');
    // equivalent compares the files themselves, so this holds however the path to platform_tests
    // is spelled.
    EXPECT_TRUE(std::filesystem::equivalent(*folder + "platform_tests", "/proc/self/exe"));
}

}  // namespace
}  // namespace norvane
