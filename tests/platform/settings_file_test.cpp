/*
 * Exercises SettingsFile, which stores numbers and texts by name in a JSON file, through real
 * files in temporary folders. The tests cover the per-user path taken from XDG_CONFIG_HOME and
 * keeping unrelated values byte for byte across a write. They also cover setting damaged content
 * aside in a settings.json.damaged- copy before it is replaced. Paths that are not plain readable
 * files must be neither read nor written, and each must leave one entry for
 * takeStoredFileProblems.
 */
#include "platform/settings_file.h"

#include "platform/stored_file_problems.h"
#include "test_environment.h"
#include "unprivileged_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(SettingsFile, CreatesFolderAndFileAndKeepsEveryValue)
{
    TemporaryFolder home;
    ScopedEnvironment config("XDG_CONFIG_HOME", home.path() + "/config");
    auto settings = SettingsFile::user();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->path(), home.path() + "/config/Norvane RT-C350/settings.json");
    EXPECT_EQ(settings->readNumber("LANGUAGE"), std::nullopt);

    ASSERT_TRUE(settings->writeNumber("LANGUAGE", 2052));
    ASSERT_TRUE(settings->writeText("skin", "深色 \"dark\"\n"));
    ASSERT_TRUE(settings->writeNumber("LANGUAGE", 1033));

    SettingsFile reread(settings->path());
    EXPECT_EQ(reread.readNumber("LANGUAGE"), 1033);
    EXPECT_EQ(reread.readText("skin"), "深色 \"dark\"\n");
    // Reading a value as the wrong kind gives nothing: a stored number is not a text, and a stored
    // text is not a number.
    EXPECT_EQ(reread.readText("LANGUAGE"), std::nullopt);
    EXPECT_EQ(reread.readNumber("skin"), std::nullopt);
}

// A write keeps the other values byte for byte, also texts and names that are not UTF-8 or hold a
// NUL, which the program never wrote but a file may hold.
TEST(SettingsFile, WriteKeepsOtherValuesThatAreNotUtf8)
{
    TemporaryFolder folder;
    SettingsFile settings(folder.path() + "/settings.json");
    writeText(settings.path(), "{\"other\": \"\xff\xfe\\u0000x\", \"\xc3\": \"\xed\xa0\x80\", \"a\\u0000b\": 5}");
    const std::string_view nulName("a\0b", 3);
    ASSERT_EQ(settings.readNumber(nulName), 5);

    ASSERT_TRUE(settings.writeText("skin", "深色"));
    // The invalid bytes around the NUL come back unchanged after a different key was written.
    EXPECT_EQ(settings.readText("other"), std::string("\xff\xfe\0x", 4));
    EXPECT_EQ(settings.readText("\xc3"), "\xed\xa0\x80");
    EXPECT_EQ(settings.readNumber(nulName), 5);
    EXPECT_EQ(settings.readText("skin"), "深色");
}

// Damaged content reads as no values and a write replaces it, keeping the damaged text aside;
// values of the wrong kind in a sound file read as no value.
TEST(SettingsFile, DamagedContentIsKeptAsideAndReplacedByAWrite)
{
    const struct {
        const char* what;
        std::string content;
        size_t keptCopies;
    } cases[] = {
        {"empty", "", 0},
        {"not JSON", "LANGUAGE=3", 1},
        {"not an object", "[3]", 1},
        {"2000 nested arrays", "{\"LANGUAGE\": " + std::string(2000, '[') + std::string(2000, ']') + "}", 1},
        {"a fraction", "{\"LANGUAGE\": 2.5}", 0},
        {"a text", "{\"LANGUAGE\": \"3\"}", 0},
        {"too large", "{\"LANGUAGE\": 18446744073709551615}", 0},
    };
    for (const auto& [what, content, keptCopies] : cases) {
        SCOPED_TRACE(what);
        TemporaryFolder folder;
        SettingsFile settings(folder.path() + "/settings.json");
        writeText(settings.path(), content);
        EXPECT_EQ(settings.readNumber("LANGUAGE"), std::nullopt);
        ASSERT_TRUE(settings.writeNumber("LANGUAGE", 3));
        EXPECT_EQ(settings.readNumber("LANGUAGE"), 3);
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("settings.json.damaged-")) copies.push_back(entry.path());
        }
        ASSERT_EQ(copies.size(), keptCopies);
        if (keptCopies == 1) {
            EXPECT_EQ(readText(copies[0]), content);
        }
    }
}

// A settings file the program cannot read is never replaced, and never makes it wait or grow.
TEST(SettingsFile, UnreadableFileIsReportedAndNeverWritten)
{
    TemporaryFolder folder;
    const std::string base = folder.path() + "/";
    std::filesystem::create_directory(base + "folder");
    ASSERT_EQ(::mkfifo((base + "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", base + "zero");
    writeText(base + "huge", "{}");
    // Truncating to 17 MiB makes a file large enough to be refused without writing its zero bytes.
    ASSERT_EQ(::truncate((base + "huge").c_str(), 17 * 1024 * 1024), 0);
    // Draining the list first leaves only the problems this loop causes.
    takeStoredFileProblems();

    for (const char* name : {"folder", "fifo", "zero", "huge"}) {
        SCOPED_TRACE(name);
        SettingsFile settings(base + name);
        struct stat before {};
        ASSERT_EQ(::lstat(settings.path().c_str(), &before), 0);
        EXPECT_EQ(settings.readNumber("LANGUAGE"), std::nullopt);
        EXPECT_FALSE(settings.writeNumber("LANGUAGE", 3));
        struct stat after {};
        ASSERT_EQ(::lstat(settings.path().c_str(), &after), 0);
        // An unchanged inode, mode and size show that the path was neither replaced by a new file
        // nor written through.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        const std::vector<StoredFileProblem> problems = takeStoredFileProblems();
        // A read and a write each touched the path, yet only one problem is recorded.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].path, settings.path());
    }
}

TEST(SettingsFile, FileTheUserMayNotReadIsNeverWritten)
{
    // Root is not stopped by permission bits, so the refused read has to run as an ordinary user.
    const test::UnprivilegedUser user;
    if (!user.available()) GTEST_SKIP() << "no unprivileged user to run as";
    TemporaryFolder folder;
    const std::string path = folder.path() + "/settings.json";
    writeText(path, "{\"LANGUAGE\": 2052, \"skin\": \"dark\"}");
    ASSERT_TRUE(user.own(folder.path()));
    ASSERT_TRUE(user.own(path));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);

    EXPECT_EQ(user.run([&] {
        const SettingsFile settings(path);
        const bool refused = !settings.readNumber("LANGUAGE") && !settings.writeNumber("LANGUAGE", 1033);
        const std::vector<StoredFileProblem> problems = takeStoredFileProblems();
        return refused && problems == std::vector<StoredFileProblem>{{path, StoredFileFault::NoPermission}} ? 0 : 1;
    }), 0);
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(readText(path), "{\"LANGUAGE\": 2052, \"skin\": \"dark\"}");
}

TEST(SettingsFile, WriteFailureIsReported)
{
    TemporaryFolder folder;
    writeText(folder.path() + "/blocker", "a file where the folder should be");
    // A regular file sits where the folder must go, so creating the folder, and with it the write,
    // fails.
    EXPECT_FALSE(SettingsFile(folder.path() + "/blocker/settings.json").writeNumber("LANGUAGE", 1));
}

}  // namespace
}  // namespace norvane
