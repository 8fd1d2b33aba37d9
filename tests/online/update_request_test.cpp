// The service's answers, the file names taken from them and the small files of the update check.
#include "online/update_files.h"
#include "online/update_request.h"
#include "online/update_row.h"
#include "online_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace norvane {
namespace {

TEST(UpdateAnswerTest, OfferedVersionIsComparedInTheRowsNumberFormat)
{
    // One row's check: the answer, the row's current version and number format, and the expected
    // status and version texts.
    struct Case {
        const char* answer;
        int current;
        bool hexadecimal;
        int status;
        const char* newVersion;
        const char* currentVersion;
    };
    // In order: a newer hexadecimal version is needed. An equal one is up to date, and so is
    // 0x00ff, which is below 0x0102; only a newer version counts. Decimal 103 over 102 is needed
    // and shows version_name. A version that is no number counts as up to date with no new text.
    const Case cases[] = {
        {R"({"name":"KB","version":"0103"})", 0x0102, true, kUpdateStatusNeeded, "V0103", "V0102"},
        {R"({"name":"KB","version":"0102"})", 0x0102, true, kUpdateStatusUpToDate, "V0102", "V0102"},
        {R"({"name":"KB","version":"00ff"})", 0x0102, true, kUpdateStatusUpToDate, "V00ff", "V0102"},
        {R"({"name":"AP","version":"103","version_name":"1.0.3"})", 102, false, kUpdateStatusNeeded, "1.0.3", "V102"},
        {R"({"name":"AP","version":"102","version_name":"1.0.2"})", 102, false, kUpdateStatusUpToDate, "1.0.2", "V102"},
        {R"({"name":"AP","version":"soon"})", 102, false, kUpdateStatusUpToDate, "", "V102"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.answer);
        const UpdateResult result = parseUpdateAnswer(testCase.answer, testCase.current, testCase.hexadecimal);
        EXPECT_EQ(result.status, testCase.status);
        EXPECT_EQ(result.newVersionText, testCase.newVersion);
        EXPECT_EQ(result.currentVersionText, testCase.currentVersion);
    }
}

TEST(UpdateAnswerTest, MembersOfTheWrongTypeReadAsMissing)
{
    // A name that is a number, a path that is an array, a device id that is a string and a version
    // that is an object all read as absent. A missing version leaves the row up to date.
    const UpdateResult result = parseUpdateAnswer(R"({"name":5,"path":["x"],"device_id":"7","version":{}})", 1, true);
    EXPECT_EQ(result.name, "");
    EXPECT_EQ(result.downloadAddress, "");
    EXPECT_EQ(result.deviceId, 0);
    EXPECT_EQ(result.status, kUpdateStatusUpToDate);
    // Empty text, an array, a plain word and broken JSON all give an empty name instead of an
    // error.
    for (const char* answer : {"", "[1,2]", "NO_LINK_SERVER", "{\"name\":"}) {
        EXPECT_EQ(parseUpdateAnswer(answer, 1, true).name, "") << answer;
    }
}

TEST(UpdateRequestTest, UrlBodyAndAppKeyOfARow)
{
    EXPECT_EQ(updateRequestUrl("https://updates.example.com/"), "https://updates.example.com/api/updates");
    // 0x0102 written in hexadecimal and 102 written in decimal both give "version=102", so the
    // body carries the number in the row's own format.
    EXPECT_EQ(updateRequestBody("K", 0x0102, true), "app_key=K&version=102");
    EXPECT_EQ(updateRequestBody("K", 102, false), "app_key=K&version=102");
    const UpdateRow software = UpdateRow::fromCatalogue(softwareCatalogueEntry());
    // The catalogue entry's app key keeps the spaces of its short name.
    EXPECT_EQ(software.appKey(), "ZELMO_0_ALL_Norvane RT-C350_1");
    EXPECT_EQ(software.itemName(), "AP");
    // The digits are joined, so "1.0.2" gives 102 and "0.1.0" gives 10. A part that is not a
    // number gives 0.
    EXPECT_EQ(softwareVersionNumber("1.0.2"), 102);
    EXPECT_EQ(softwareVersionNumber("0.1.0"), 10);
    EXPECT_EQ(softwareVersionNumber("1.0-beta"), 0);
}

TEST(DownloadFileNameTest, OnlyPlainNamesBecomeFilesInTheDownloadFolder)
{
    struct Case {
        const char* name;
        const char* address;
        const char* path;  // empty: refused
    };
    // The row's name is kept and an extension is taken from the address's last path segment,
    // without its query. A last segment with no dot, or with an extension that is not plain, adds
    // none. Names with separators, "..", a leading dot, a newline, or no text are refused.
    const Case cases[] = {
        {"KB", "https://h/files/kb_0103.deb?sig=1", "/d/KB.deb"},
        {"KB", "https://h/download", "/d/KB"},
        {"KB", "https://h/a.b/kb.$$", "/d/KB"},
        {"kb-1.0.3", "https://h/x", "/d/kb-1.0.3"},
        {"../evil", "https://h/x", ""},
        {"a/b", "https://h/x", ""},
        {"a\\b", "https://h/x", ""},
        {"a..b", "https://h/x", ""},
        {".hidden", "https://h/x", ""},
        {"new\nline", "https://h/x", ""},
        {"", "https://h/x", ""},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(downloadFilePath("/d/", testCase.name, testCase.address), testCase.path) << testCase.name;
    }
}

TEST(DownloadFolderTest, ShouldBeThisUsersAndClosedToOthersWrites)
{
    test::ScratchFolder folder;
    const std::string fresh = folder.file("UpdateData/");
    // A folder that does not exist yet is created with mode 0700.
    ASSERT_TRUE(prepareDownloadFolder(fresh));
    struct stat status{};
    ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    const std::string shared = folder.file("shared/");
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    // chmod after mkdir, because the process umask can clear bits that mkdir was asked for.
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    // An existing folder that others can write to is refused, and so is a symbolic link even when
    // it points to a good folder.
    EXPECT_FALSE(prepareDownloadFolder(shared));
    std::filesystem::create_directory_symlink(fresh, folder.file("link"));
    EXPECT_FALSE(prepareDownloadFolder(folder.file("link")));
}

TEST(LastCheckDateTest, StoredAsTextUnderItsKeysAndReadSafely)
{
    test::ScratchFolder folder;
    const std::string path = folder.file("updatetime.config");
    // A missing file reads as an empty date.
    EXPECT_EQ(readLastCheckDate(path), "");
    writeLastCheckDate(path, "2024-3-7");
    EXPECT_EQ(readLastCheckDate(path), "2024-3-7");
    EXPECT_NE(test::readFile(path).find("\"updatelasttime\""), std::string::npos);

    // A value of the wrong type, an array, broken JSON and a bare string all read as an empty
    // date.
    for (const char* damaged : {"{\"updatelasttime\":{\"value\":7}}", "{\"updatelasttime\":[1]}", "[", "\"text\""}) {
        std::ofstream(path, std::ios::trunc) << damaged;
        EXPECT_EQ(readLastCheckDate(path), "") << damaged;
    }
    // Writing over a damaged file replaces it, so the new date reads back.
    writeLastCheckDate(path, "2024-3-8");
    EXPECT_EQ(readLastCheckDate(path), "2024-3-8");
}

}  // namespace
}  // namespace norvane
