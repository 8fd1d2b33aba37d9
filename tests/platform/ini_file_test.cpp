/*
 * Checks IniDocument parsing, lookup and editing, and the file functions readIniFile and
 * writeIniValues, using in-memory text and real files in a TemporaryFolder. Document tests compare
 * the exact text after setValue. File tests read raw bytes back to see what was written or left
 * untouched. The last test expects a folder, a FIFO, an oversized file and a file with binary
 * bytes each to be reported and never overwritten.
 */
#include "platform/ini_file.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace norvane {
namespace {

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(IniDocument, FindsValuesBySectionAndKeyInAnyCase)
{
    // The text mixes CRLF and bare LF endings, a comment, a line with no equals sign and a second
    // SKINIMAGE section. The expectations show that keys and values are trimmed of spaces, that
    // names match in any letter case, and that the first section's IMAGE wins over "second".
    const IniDocument document = IniDocument::parse(
        "; settings\r\n[Other]\r\nFLAGS=7\r\n\r\n[skinimage]\r\n flags = 1 \r\nIMAGE=skin/a b.png\nbroken line\n"
        "[SKINIMAGE]\r\nIMAGE=second\r\n");
    EXPECT_EQ(document.value("SKINIMAGE", "FLAGS"), "1");
    EXPECT_EQ(document.value("SkinImage", "image"), "skin/a b.png");
    EXPECT_EQ(document.value("Other", "FLAGS"), "7");
    EXPECT_EQ(document.value("SKINIMAGE", "COLOR"), std::nullopt);
    EXPECT_EQ(document.value("Missing", "FLAGS"), std::nullopt);
}

TEST(IniDocument, SettingValuesKeepsEverythingElse)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // Each pair shows one edit. An empty text gains the section, and an existing key is rewritten
    // with the new spelling. A missing section is appended at the end, and a key missing from an
    // existing section goes after that section's last entry, before the blank line. Every output
    // uses CRLF.
    const Case cases[] = {
        {"", "[SKINIMAGE]\r\nFLAGS=1\r\n"},
        {"[SKINIMAGE]\r\nflags=0\r\n", "[SKINIMAGE]\r\nFLAGS=1\r\n"},
        {"; mine\n[A]\nx=1\n\n[B]\ny=2\n", "; mine\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n[SKINIMAGE]\r\nFLAGS=1\r\n"},
        {"[SKINIMAGE]\nIMAGE=a.png\n\n[B]\ny=2\n", "[SKINIMAGE]\r\nIMAGE=a.png\r\nFLAGS=1\r\n\r\n[B]\r\ny=2\r\n"},
    };
    for (const Case& c : cases) {
        IniDocument document = IniDocument::parse(c.before);
        document.setValue("SKINIMAGE", "FLAGS", "1");
        EXPECT_EQ(document.text(), c.after) << "from: " << c.before;
    }
    IniDocument document;
    document.setValue("S", "K", "two\r\nlines");
    // CR and LF each become a space, so the two-byte line break yields two spaces and the value
    // stays on one line.
    EXPECT_EQ(document.value("S", "K"), "two  lines");
}

TEST(IniFile, WritesCreateTheFolderAndReadBack)
{
    TemporaryFolder folder;
    const std::string path = folder.path() + "/data/Norvane RT-C350/main.ini";
    EXPECT_EQ(readIniFile(path).state, IniFileState::Missing);
    ASSERT_TRUE(writeIniValues(path, "SKINIMAGE", {{"FLAGS", "1"}, {"IMAGE", "skin/背景.png"}}));
    EXPECT_EQ(readBytes(path), "[SKINIMAGE]\r\nFLAGS=1\r\nIMAGE=skin/背景.png\r\n");
    ASSERT_TRUE(writeIniValues(path, "SKINIMAGE", {{"FLAGS", "0"}}));
    const IniFileContent content = readIniFile(path);
    ASSERT_EQ(content.state, IniFileState::Read);
    EXPECT_EQ(content.document.value("SKINIMAGE", "FLAGS"), "0");
    EXPECT_EQ(content.document.value("SKINIMAGE", "IMAGE"), "skin/背景.png");
}

// What cannot be read is reported and never written over.
TEST(IniFile, LeavesAloneWhatItCannotRead)
{
    TemporaryFolder folder;
    const std::string directory = folder.path() + "/folder.ini";
    std::filesystem::create_directory(directory);
    const std::string fifo = folder.path() + "/fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder.path() + "/large.ini";
    // Five header bytes plus kMaxIniFileBytes put the file five bytes over the limit; the size
    // check at the end shows it was not rewritten.
    writeBytes(large, "[A]\r\n" + std::string(kMaxIniFileBytes, 'x'));
    const std::string binary = folder.path() + "/binary.ini";
    // The explicit length of 22 keeps the NUL and the byte after it, which construction from a
    // plain C string would cut off.
    writeBytes(binary, std::string("[SKINIMAGE]\r\nFLAGS=1\0\x01", 22));

    const std::pair<std::string, IniFileState> cases[] = {
        {directory, IniFileState::Unreadable},
        {fifo, IniFileState::Unreadable},
        {large, IniFileState::Unreadable},
        {binary, IniFileState::Damaged},
    };
    for (const auto& [path, state] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(readIniFile(path).state, state);
        EXPECT_FALSE(writeIniValues(path, "SKINIMAGE", {{"FLAGS", "0"}}));
    }
    EXPECT_EQ(readBytes(binary), std::string("[SKINIMAGE]\r\nFLAGS=1\0\x01", 22));
    EXPECT_EQ(std::filesystem::file_size(large), kMaxIniFileBytes + 5);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
}  // namespace norvane
