/*
 * Tests the JSON file helpers. writejsonFile must save a value in styled layout with CR LF line
 * ends and leave no temporary file behind. readjsonFile must return null for any file it cannot
 * use. Each test works in its own TemporaryFolder, planting raw bytes with writeBytes and checking
 * them with readBytes. The last two tests fork a child that saves, then kill it or cap its file
 * size, to show that a save replaces the target whole or not at all.
 */
#include "platform/debug_log.h"
#include "profiles/json_file.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norvane {
namespace {

using test::readBytes;
using test::TemporaryFolder;
using test::writeBytes;

TEST(JsonFile, WritesStyledLayoutWithCrLfLineEnds)
{
    TemporaryFolder folder;
    Json::Value value;
    value["b"][0] = 1;
    value["b"][1] = 2;
    value["a"] = "x";
    value["c"]["d"] = Json::Value();
    writejsonFile(folder.file("v.Json"), value);

    // Members come out in key order (a before b) although b was set first; a short array stays on
    // one line, and nested objects indent by three spaces.
    EXPECT_EQ(readBytes(folder.file("v.Json")),
              "{\r\n   \"a\" : \"x\",\r\n   \"b\" : [ 1, 2 ],\r\n   \"c\" : {\r\n      \"d\" : null\r\n   }\r\n}\r\n");
    // The read-back must equal the value, so the null member d survives the round trip.
    EXPECT_EQ(readjsonFile(folder.file("v.Json")), value);
    EXPECT_EQ(folder.names().size(), 1u) << "no temporary file is left behind";
}

TEST(JsonFile, ReadsCommentsAndKeepsThemOnRewrite)
{
    TemporaryFolder folder;
    // A line comment before the object and a block comment after a member are both accepted by the
    // reader.
    writeBytes(folder.file("c.Json"), "// profile\r\n{ \"a\" : 1 /* one */ }\r\n");
    const Json::Value value = readjsonFile(folder.file("c.Json"));
    ASSERT_TRUE(value.isObject());
    EXPECT_EQ(value["a"].asInt(), 1);

    writejsonFile(folder.file("c.Json"), value);
    const std::string rewritten = readBytes(folder.file("c.Json"));
    // The leading comment is written back with CR LF, and no blank line may appear next to it.
    EXPECT_NE(rewritten.find("// profile\r\n"), std::string::npos);
    EXPECT_EQ(rewritten.find("\n\n"), std::string::npos);
}

TEST(JsonFile, LogsTheOpenResultAndThePathOfAnEmptyText)
{
    TemporaryFolder folder;
    writeBytes(folder.file("empty.Json"), "");
    // From here on the capture collects debug log lines; each failed read logs two of them, a
    // message ending in the open result and then the path.
    DebugLogCapture capture;

    EXPECT_TRUE(readjsonFile(folder.file("missing.Json")).isNull());
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"readjsonFile 错误吗：：2", folder.file("missing.Json")}));

    // Cleared so the second read's lines are checked on their own; the empty file opens with
    // result 0 yet still reads as null.
    capture.clear();
    EXPECT_TRUE(readjsonFile(folder.file("empty.Json")).isNull());
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"readjsonFile 错误吗：：0", folder.file("empty.Json")}));
}

// Damaged and hostile files read as null without a crash, a hang or a stack overflow.
TEST(JsonFile, UnusableFilesReadAsNull)
{
    TemporaryFolder folder;
    // 200000 unclosed brackets would overflow the stack of a reader that recursed once per level.
    const std::string deep(200000, '[');
    // A valid empty array padded with a little over 17 MiB of blanks: sound JSON, but too large to
    // be read.
    const std::string huge = "[" + std::string(17 * 1024 * 1024, ' ') + "]";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"malformed", "{ \"a\" : }"},
        {"truncated", "{\r\n   \"Device\" : [\r\n      {\r\n         \"KeyList\" : [ 1, 2"},
        {"binary", std::string("\0\xff\xfe{\x01", 5)},
        {"deeply nested", deep},
        {"deeply nested and closed", deep + std::string(deep.size(), ']')},
        {"larger than any stored file", huge},
    };
    for (const auto& item : cases) {
        // One file is rewritten for each case, so each read sees only that case's bytes.
        writeBytes(folder.file("bad.Json"), item.bytes);
        EXPECT_TRUE(readjsonFile(folder.file("bad.Json")).isNull()) << item.name;
    }

    // An empty name gives the folder's own path, so this reads a directory.
    EXPECT_TRUE(readjsonFile(folder.file("")).isNull()) << "the folder itself";
    ASSERT_EQ(::mkfifo(folder.file("fifo.Json").c_str(), 0600), 0);
    EXPECT_TRUE(readjsonFile(folder.file("fifo.Json")).isNull()) << "a FIFO must not block";
}

TEST(JsonFile, ReadsNestingThatRealFilesCouldHave)
{
    TemporaryFolder folder;
    // 100 levels must still parse, so the depth limit admits this while refusing the 200000 levels
    // above.
    writeBytes(folder.file("nested.Json"), std::string(100, '[') + std::string(100, ']'));
    EXPECT_TRUE(readjsonFile(folder.file("nested.Json")).isArray());
}

TEST(JsonFile, FailedWriteIsSilentAndLeavesNothing)
{
    TemporaryFolder folder;
    // The folder does not exist, so the write fails; nothing is thrown and no stray temporary file
    // appears in the test folder.
    writejsonFile(folder.file("no-such-folder/p.Json"), Json::Value(1));
    EXPECT_TRUE(folder.names().empty());
}

// A full-sized profile (key list and eight colour groups) whose every number is the given one.
Json::Value sampleProfile(int number)
{
    Json::Value value;
    value["profilename"] = "Work";
    Json::Value& section = value["Device"][0];
    for (Json::ArrayIndex key = 0; key < 126; ++key) {
        section["KeyList"][key]["Assignment"] = number;
        for (Json::ArrayIndex group = 0; group < 8; ++group) {
            section["CustomLightMode"]["LightColorInfo"][group][key]["Red"] = number;
        }
    }
    return value;
}

// A process killed at any moment of a save leaves either the previous profile or the new one.
TEST(JsonFile, SaveKilledAtAnyMomentLeavesACompleteProfile)
{
    TemporaryFolder folder;
    const std::string target = folder.file("p.Json");
    writejsonFile(target, sampleProfile(0));

    // Each attempt waits 700 microseconds longer before the kill, from 0.7 ms on the first to 8.4
    // ms on the twelfth, to land at different points of a save.
    for (int attempt = 1; attempt <= 12; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves ever new numbers until it is killed and never returns into the test.
            for (int value = 1;; ++value) writejsonFile(target, sampleProfile(value));
        }
        ::usleep(static_cast<useconds_t>(attempt * 700));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const Json::Value after = readjsonFile(target);
        ASSERT_TRUE(after.isObject()) << "attempt " << attempt;
        // The file must equal the profile of the one number its first key holds, so a mix of two
        // saves or a partial write fails.
        EXPECT_EQ(after, sampleProfile(after["Device"][0]["KeyList"][0]["Assignment"].asInt())) << attempt;
    }
}

// A write that runs out of space (here: the file size limit) keeps the old file and cleans up.
TEST(JsonFile, SaveThatRunsOutOfSpaceKeepsThePreviousFile)
{
    TemporaryFolder folder;
    const std::string target = folder.file("p.Json");
    writejsonFile(target, sampleProfile(1));
    const std::string before = readBytes(target);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring the signal makes exceeding the limit fail the write instead of killing the
        // child, so the save itself must handle the failure.
        std::signal(SIGXFSZ, SIG_IGN);
        // 1024 bytes is far below the size of the styled sample profile, so the new save cannot
        // complete.
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        writejsonFile(target, sampleProfile(2));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child ended with _exit, so a normal exit status means writejsonFile returned instead of
    // crashing.
    ASSERT_TRUE(WIFEXITED(status));

    EXPECT_EQ(readBytes(target), before);
    // Only the target remains: the temporary file of the failed save was removed.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"p.Json"});
}

}  // namespace
}  // namespace norvane
