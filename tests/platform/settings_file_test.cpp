#include "platform/settings_file.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace norvane {
namespace {

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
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
    EXPECT_EQ(reread.readText("LANGUAGE"), std::nullopt);
    EXPECT_EQ(reread.readNumber("skin"), std::nullopt);
}

TEST(SettingsFile, UnreadableContentReadsAsNoValueAndIsReplacedByAWrite)
{
    const std::pair<const char*, const char*> cases[] = {
        {"empty", ""},
        {"not JSON", "LANGUAGE=3"},
        {"not an object", "[3]"},
        {"a fraction", "{\"LANGUAGE\": 2.5}"},
        {"a text", "{\"LANGUAGE\": \"3\"}"},
        {"too large", "{\"LANGUAGE\": 18446744073709551615}"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        TemporaryFolder folder;
        SettingsFile settings(folder.path() + "/settings.json");
        writeText(settings.path(), content);
        EXPECT_EQ(settings.readNumber("LANGUAGE"), std::nullopt);
        ASSERT_TRUE(settings.writeNumber("LANGUAGE", 3));
        EXPECT_EQ(settings.readNumber("LANGUAGE"), 3);
    }
}

TEST(SettingsFile, WriteFailureIsReported)
{
    TemporaryFolder folder;
    writeText(folder.path() + "/blocker", "a file where the folder should be");
    EXPECT_FALSE(SettingsFile(folder.path() + "/blocker/settings.json").writeNumber("LANGUAGE", 1));
}

}  // namespace
}  // namespace norvane
