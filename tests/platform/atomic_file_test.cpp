/*
 * Checks writeFileAtomically, isAtomicWriteTemporary and removeStaleTemporaries inside
 * TemporaryFolder folders. The tests write, then inspect the stored content, the mode and whether
 * a path is still a link. They count folder entries to show that no temporary file was left
 * behind. The stale-temporary test builds names of the form .<name>.tmp-<pid>-<n> from its own pid
 * and from the pid of a child that has already ended.
 */
#include "platform/atomic_file.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norvane {
namespace {

std::string contentOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// directory_iterator also lists hidden entries, so a leftover dot-named temporary raises the
// count.
size_t fileCount(const std::string& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

TEST(AtomicFile, ReplacesTheContentKeepsThePermissionsAndLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    const std::string path = folder.path() + "/profile.Json";
    // The first content is longer, so reading back exactly "second" shows that none of the old
    // bytes remain at the end.
    ASSERT_TRUE(writeFileAtomically(path, "first, and longer than the second"));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(contentOf(path), "second");
    struct stat status{};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The 0640 set after the first write survives the replacement.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(fileCount(folder.path()), 1u);
}

TEST(AtomicFile, FailsWithoutTheFolderAndLeavesNothingBehind)
{
    TemporaryFolder folder;
    // The parent folder does not exist, so the write fails and the test folder stays empty.
    EXPECT_FALSE(writeFileAtomically(folder.path() + "/missing/profile.Json", "x"));
    EXPECT_EQ(fileCount(folder.path()), 0u);
}

mode_t modeOf(const std::string& path)
{
    struct stat status{};
    // Unlike lstat, stat follows links, so for a link this reports its target's mode.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool isLink(const std::string& path)
{
    struct stat status{};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A stored file that is a link stays one: its regular target is replaced (keeping its mode), a
// missing target is created, and anything else is refused without touching the link.
TEST(AtomicFile, WritesThroughLinksAndRefusesTargetsThatAreNoRegularFile)
{
    TemporaryFolder folder;
    const std::string data = folder.path() + "/data";
    const std::string elsewhere = folder.path() + "/elsewhere";
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(elsewhere);
    ASSERT_TRUE(writeFileAtomically(elsewhere + "/real.Json", "old"));
    ::chmod((elsewhere + "/real.Json").c_str(), 0600);
    std::filesystem::create_symlink(elsewhere + "/real.Json", data + "/absolute.Json");
    // The relative link resolves from data, the link's own folder; chained points at another link.
    std::filesystem::create_symlink("../elsewhere/real.Json", data + "/relative.Json");
    std::filesystem::create_symlink("relative.Json", data + "/chained.Json");
    std::filesystem::create_symlink(elsewhere + "/new.Json", data + "/dangling.Json");
    std::filesystem::create_symlink("/dev/zero", data + "/zero.Json");
    std::filesystem::create_symlink(elsewhere, data + "/folder.Json");

    for (const char* name : {"absolute.Json", "relative.Json", "chained.Json"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeFileAtomically(data + "/" + name, name));
        EXPECT_TRUE(isLink(data + "/" + name));
        EXPECT_EQ(contentOf(elsewhere + "/real.Json"), name);
        // The target keeps its 0600 through each write.
        EXPECT_EQ(modeOf(elsewhere + "/real.Json"), 0600u);
    }
    ASSERT_TRUE(writeFileAtomically(data + "/dangling.Json", "created"));
    EXPECT_TRUE(isLink(data + "/dangling.Json"));
    EXPECT_EQ(contentOf(elsewhere + "/new.Json"), "created");

    for (const char* name : {"zero.Json", "folder.Json"}) {
        SCOPED_TRACE(name);
        // /dev/zero and a folder are not regular files, so the write is refused and the link stays
        // as it was.
        EXPECT_FALSE(writeFileAtomically(data + "/" + name, "x"));
        EXPECT_TRUE(isLink(data + "/" + name));
    }
    // data holds only its six links, and elsewhere only real.Json and new.Json.
    EXPECT_EQ(fileCount(data), 6u) << "no temporary file is left in the link's folder";
    EXPECT_EQ(fileCount(elsewhere), 2u) << "nor in the target's";
}

// A new file is never more open than 0644, whatever the umask allows.
TEST(AtomicFile, NewFileGetsAtMost0644)
{
    TemporaryFolder folder;
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        const mode_t previous = ::umask(mask);
        const std::string path = folder.path() + "/new-" + std::to_string(mask);
        const bool written = writeFileAtomically(path, "x");
        ::umask(previous);
        ASSERT_TRUE(written);
        // For example, umask 077 gives 0644 & ~077 = 0600, and 022 or 0 both give 0644.
        EXPECT_EQ(modeOf(path), 0644u & ~mask);
    }
}

TEST(AtomicFile, StaleTemporariesOfEndedWritersAreRemoved)
{
    TemporaryFolder folder;
    // The child exits at once and is reaped, so its pid belongs to a writer known to have ended.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);

    const std::string own = ".p.Json.tmp-" + std::to_string(::getpid()) + "-4";
    const std::string stale = ".p.Json.tmp-" + std::to_string(ended) + "-7";
    const std::string staleList = ".ProfileList.ini.tmp-" + std::to_string(ended) + "-0";
    for (const std::string& name : {std::string("p.Json"), own, stale, staleList, std::string(".p.Json.tmp-x-1"),
                                    std::string("p.Json.tmp-") + std::to_string(ended) + "-1"}) {
        std::ofstream(folder.path() + "/" + name) << "x";
    }
    EXPECT_TRUE(isAtomicWriteTemporary(stale));
    EXPECT_FALSE(isAtomicWriteTemporary("p.Json"));

    removeStaleTemporaries(folder.path());
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/" + stale));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/" + staleList));
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/" + own)) << "a write of this process may be running";
    // Six files less the two stale ones leave four: p.Json, own, one with x where the pid goes and
    // one without the leading dot, neither of which fits the pattern.
    EXPECT_EQ(fileCount(folder.path()), 4u) << "files of other names stay";
}

}  // namespace
}  // namespace norvane
