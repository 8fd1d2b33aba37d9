/*
 * Checks readStoredFile and probeStoredFile on each kind of path, parseStoredJson on good and
 * damaged texts, and readUserJson, which sets damaged files aside and reports unreadable ones. The
 * first test expects both functions to give the same state and fault for each path. Symlinks are
 * followed, a missing target counts as Missing, and anything that is not a regular file of at most
 * kMaxStoredFileSize counts as Unreadable. The last test shows readUserJson's side effects: one
 * damaged copy per distinct content and one reported problem per path, announced through the
 * listener set with setStoredFileProblemListener.
 */
#include "platform/damaged_file_copy.h"
#include "platform/stored_file.h"
#include "platform/stored_file_problems.h"
#include "platform/stored_json.h"

#include "test_environment.h"
#include "unprivileged_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorting fixes the order, so a test can pick out the damaged copy by its index.
    std::sort(names.begin(), names.end());
    return names;
}

// Every way a path can fail to hold a readable file, and the two ways it can hold one.
TEST(StoredFile, TellsMissingFromUnreadableAndReadsOnlyRegularFiles)
{
    TemporaryFolder folder;
    const std::string base = folder.path() + "/";
    writeText(base + "file", "{}");
    std::filesystem::create_directory(base + "folder");
    ASSERT_EQ(::mkfifo((base + "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", base + "zero");
    std::filesystem::create_symlink(base + "file", base + "link");
    // A link that points to itself cannot be resolved, and the table counts it as not a regular
    // file rather than as missing.
    std::filesystem::create_symlink(base + "loop", base + "loop");
    std::filesystem::create_symlink(base + "nowhere", base + "dangling");
    writeText(base + "huge", "");
    // The two sizes straddle the limit by one byte: a file of exactly kMaxStoredFileSize is still
    // read whole, while one more byte gives TooBig.
    ASSERT_EQ(::truncate((base + "huge").c_str(), kMaxStoredFileSize + 1), 0);
    writeText(base + "largest", "");
    ASSERT_EQ(::truncate((base + "largest").c_str(), kMaxStoredFileSize), 0);

    const struct {
        const char* name;
        StoredFileState state;
        StoredFileFault fault;
    } cases[] = {
        {"file", StoredFileState::Read, StoredFileFault::None},
        {"link", StoredFileState::Read, StoredFileFault::None},
        {"largest", StoredFileState::Read, StoredFileFault::None},
        {"absent", StoredFileState::Missing, StoredFileFault::None},
        {"dangling", StoredFileState::Missing, StoredFileFault::None},
        {"file/below", StoredFileState::Missing, StoredFileFault::None},
        {"folder", StoredFileState::Unreadable, StoredFileFault::NotRegularFile},
        {"fifo", StoredFileState::Unreadable, StoredFileFault::NotRegularFile},
        {"zero", StoredFileState::Unreadable, StoredFileFault::NotRegularFile},
        {"loop", StoredFileState::Unreadable, StoredFileFault::NotRegularFile},
        {"huge", StoredFileState::Unreadable, StoredFileFault::TooBig},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const StoredFileBytes read = readStoredFile(base + item.name);
        EXPECT_EQ(read.state, item.state);
        EXPECT_EQ(read.fault, item.fault);
        // The probe must sort every path into the same state and fault as a full read.
        const StoredFileBytes probed = probeStoredFile(base + item.name);
        EXPECT_EQ(probed.state, item.state);
        EXPECT_EQ(probed.fault, item.fault);
    }
    EXPECT_EQ(readStoredFile(base + "link").bytes, "{}");
    EXPECT_EQ(readStoredFile(base + "largest").bytes.size(), kMaxStoredFileSize);
}

TEST(StoredFile, FileTheUserMayNotReadIsUnreadable)
{
    const test::UnprivilegedUser user;
    if (!user.available()) GTEST_SKIP() << "no unprivileged user to run as";
    TemporaryFolder folder;
    const std::string path = folder.path() + "/secret.Json";
    writeText(path, "{}");
    ASSERT_TRUE(user.own(folder.path()));
    ASSERT_TRUE(user.own(path));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);

    // The check runs as an unprivileged user, because permission bits do not stop root.
    EXPECT_EQ(user.run([&] {
        const StoredFileBytes read = readStoredFile(path);
        return read.state == StoredFileState::Unreadable && read.fault == StoredFileFault::NoPermission ? 0 : 1;
    }), 0);
}

TEST(StoredJson, SortsDamagedTextsFromReadableOnes)
{
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    const struct {
        const char* what;
        std::string text;
        JsonShape shape;
        StoredFileState state;
        StoredFileFault fault;
    } cases[] = {
        {"object with comments", "// c\r\n{ \"a\" : 1 /* one */ }", JsonShape::Object, StoredFileState::Read, StoredFileFault::None},
        {"nesting real files could have", "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}",
         JsonShape::Object, StoredFileState::Read, StoredFileFault::None},
        {"array where any shape will do", "[ 1 ]", JsonShape::Any, StoredFileState::Read, StoredFileFault::None},
        {"empty", "", JsonShape::Object, StoredFileState::Damaged, StoredFileFault::Empty},
        {"malformed", "{ \"a\" : }", JsonShape::Object, StoredFileState::Damaged, StoredFileFault::Malformed},
        {"binary", std::string("\0\xff\xfe{\x01", 5), JsonShape::Any, StoredFileState::Damaged, StoredFileFault::Malformed},
        {"2000 nested arrays", deep, JsonShape::Any, StoredFileState::Damaged, StoredFileFault::TooDeep},
        {"unclosed nesting", std::string(200000, '{'), JsonShape::Any, StoredFileState::Damaged, StoredFileFault::Malformed},
        {"array where an object belongs", "[ 1 ]", JsonShape::Object, StoredFileState::Damaged, StoredFileFault::WrongShape},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const StoredJson parsed = parseStoredJson(item.text, item.shape);
        EXPECT_EQ(parsed.state, item.state);
        EXPECT_EQ(parsed.fault, item.fault);
        // The value is null exactly when the state is not Read.
        EXPECT_EQ(parsed.value.isNull(), item.state != StoredFileState::Read);
    }
}

TEST(StoredJson, UserFileDamagedIsKeptAsideOnceAndUnreadableIsReportedOnce)
{
    TemporaryFolder folder;
    const std::string damaged = folder.path() + "/macro.config";
    writeText(damaged, "{ \"MacroInfo\" : [ ");
    EXPECT_EQ(readUserJson(damaged).state, StoredFileState::Damaged);
    // A second read of the same damaged bytes leaves the folder at two entries, so no further copy
    // is made.
    EXPECT_EQ(readUserJson(damaged).state, StoredFileState::Damaged);
    const std::vector<std::string> names = namesIn(folder.path());
    ASSERT_EQ(names.size(), 2u);
    // The original sorts first because its name is a prefix of the copy's name, which puts the
    // copy at index 1; the copy's name adds a date and time stamp.
    EXPECT_TRUE(std::regex_match(names[1], std::regex(R"(macro\.config\.damaged-\d{8}-\d{6})"))) << names[1];
    std::ifstream copy(folder.path() + "/" + names[1], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "{ \"MacroInfo\" : [ ");

    // Other bytes in the same place are kept too, under a name of their own.
    writeText(damaged, "not JSON");
    // Different damaged bytes get a copy of their own, giving three entries.
    readUserJson(damaged);
    EXPECT_EQ(namesIn(folder.path()).size(), 3u);

    const std::string unreadable = folder.path() + "/settings.json";
    std::filesystem::create_directory(unreadable);
    // Draining first leaves only the problems from the reads below.
    takeStoredFileProblems();
    int heard = 0;
    setStoredFileProblemListener([&] { ++heard; });
    EXPECT_EQ(readUserJson(unreadable).state, StoredFileState::Unreadable);
    EXPECT_EQ(readUserJson(unreadable).state, StoredFileState::Unreadable);
    setStoredFileProblemListener({});
    EXPECT_EQ(takeStoredFileProblems(), (std::vector<StoredFileProblem>{{unreadable, StoredFileFault::NotRegularFile}}));
    // Two reads of the same unreadable path produce one problem and one listener call, and taking
    // the problems empties the list.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(takeStoredFileProblems().empty());
}

}  // namespace
}  // namespace norvane
