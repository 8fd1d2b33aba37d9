// The music light's rules: the music styles of "AudioFile.json", the colour sent to the capture
// program, the audio frames turned into band levels, and the file itself.
#include "editors/audio_frame_levels.h"
#include "editors/audio_light_file.h"
#include "editors/music_styles.h"
#include "platform/stored_file.h"
#include "platform/stored_json.h"
#include "profiles/json_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace norvane {
namespace {

// Splits each value into four bytes, lowest first, the way the payloads under test are laid out; a
// negative value goes through its two's-complement bit pattern, so 261 becomes 05 01 00 00 and -2
// becomes FE FF FF FF.
std::vector<uint8_t> littleEndian(const std::vector<int32_t>& values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values) {
        const auto word = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
    return bytes;
}

Json::Value parse(const std::string& text)
{
    // Keeps only the parsed value; with JsonShape::Any the tests can also build documents whose
    // top level is null or an array.
    return parseStoredJson(text, JsonShape::Any).value;
}

TEST(MusicStylesTest, ReadsTheLowByteOfEachKeyAndWritesAllSeventeen)
{
    const Json::Value document = parse(R"({"AudioLightInfo": {"nAudioStyle": 2, "nStyleName3": "Bass", "nStyleR2": 261,
                                           "nStyleG2": "7", "nStyleB2": 9, "nStyleR0": 3}, "Other": 1})");
    const MusicStyleSet styles = readMusicStyles(document);
    EXPECT_EQ(styles.selectedStyle, 2);
    // Name keys count from one above the index, so nStyleName3 lands in names[2], while nStyleR2
    // fills colours[2] directly.
    EXPECT_EQ(styles.names[2], "Bass");
    // A style with no name key reads as an empty name.
    EXPECT_EQ(styles.names[0], "");
    EXPECT_EQ(styles.colours[2], (MusicStyleSet::Colour{5, 0, 9})) << "261 keeps 5; a string reads as 0";
    // A style with only some colour keys gets zero for the missing ones.
    EXPECT_EQ(styles.colours[0], (MusicStyleSet::Colour{3, 0, 0}));

    Json::Value written = document;
    MusicStyleSet changed = styles;
    changed.names[1] = "第二组";
    writeMusicStyles(written, changed);
    EXPECT_EQ(written["Other"], 1) << "the document's other members stay";
    // Seventeen fits nAudioStyle plus a name and red, green and blue keys for each of styles 0 to
    // 3; the write adds every one, even those absent before.
    EXPECT_EQ(written["AudioLightInfo"].size(), 17u);
    // The written colour is the byte already reduced on reading, not the 261 that was in the
    // document.
    EXPECT_EQ(written["AudioLightInfo"]["nStyleR2"], 5);
    // Reading back what was written gives the changed set, so reading and writing agree on every
    // key, the non-ASCII name included.
    EXPECT_EQ(readMusicStyles(written), changed);

    // Documents that are not what they should be read as the new record, and a write makes them right.
    for (const char* text : {"null", "[1, 2]", R"({"AudioLightInfo": "x"})", R"({"AudioLightInfo": {"nAudioStyle": [3]}})"}) {
        // Each text is wrong at a different depth: no object at all, an array, an AudioLightInfo
        // that is not an object, and an nAudioStyle of the wrong type.
        Json::Value odd = parse(text);
        // None of them fails; each reads as a default-constructed set.
        EXPECT_EQ(readMusicStyles(odd), MusicStyleSet()) << text;
        // The write replaces whatever was there with a well-formed record, so the next read
        // returns exactly the written set.
        writeMusicStyles(odd, changed);
        EXPECT_EQ(readMusicStyles(odd), changed) << text;
    }
}

TEST(MusicStylesTest, TheChosenStylesColourGoesWithGreenNeverZero)
{
    struct Case {
        MusicStyleSet::Colour colour;
        std::vector<int32_t> sent;
    };
    // Each colour goes out as three little-endian 32-bit values, and only a green of 0 is raised
    // to 1: {5,0,0} is sent as 5,1,0, while {0,9,0} and {9,3,7} are sent as they are.
    const Case cases[] = {
        {{5, 0, 0}, {5, 1, 0}},
        {{0, 0, 0}, {0, 1, 0}},
        {{9, 3, 7}, {9, 3, 7}},
        {{0, 9, 0}, {0, 9, 0}},
    };
    for (const Case& c : cases) {
        MusicStyleSet styles;
        // Only the selected style's colour is sent, so index 3 is both set and chosen.
        styles.selectedStyle = 3;
        styles.colours[3] = c.colour;
        std::vector<uint8_t> expected = littleEndian(c.sent);
        // The payload is always 40 bytes: the 12 colour bytes followed by 28 zeros.
        expected.resize(40, 0);
        EXPECT_EQ(styleColourPayload(styles), expected) << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
    }
    MusicStyleSet unknown;
    unknown.selectedStyle = 4;
    EXPECT_FALSE(styleColourPayload(unknown)) << "a style the record has no colour for";
    EXPECT_EQ(defaultMusicStyleName(2), "第三组");
}

// Levels of a frame whose values are given per band: the four values the band takes, and the fifth.
std::vector<int32_t> frameOfBands(int32_t taken, int32_t fifth)
{
    // Builds 500 values. The first 125 form 25 bands of five, where the first four values of band
    // b hold taken + b and the fifth holds fifth; every value from 125 on also holds fifth. With
    // taken 40, band 3 is 43, 43, 43, 43, then fifth.
    std::vector<int32_t> frame(500, 0);
    for (size_t band = 0; band < 25; ++band) {
        for (size_t value = 0; value < 4; ++value) frame[band * 5 + value] = taken + static_cast<int32_t>(band);
        frame[band * 5 + 4] = fifth;
    }
    for (size_t value = 125; value < 500; ++value) frame[value] = fifth;
    return frame;
}

TEST(AudioFrameLevelsTest, EveryThirdFrameGivesTheMeanChangeOfFourValuesPerBand)
{
    AudioFrameLevels levels;
    // Against a first previous frame of zeros; the fifth value of a band and the values from 125
    // on never count.
    EXPECT_FALSE(levels.takeFrame(littleEndian(frameOfBands(100, 9999))));
    // Changing the fifth values from 9999 to -9999 touches only values that never count, so the
    // levels cannot show it.
    EXPECT_FALSE(levels.takeFrame(littleEndian(frameOfBands(100, -9999))));
    std::vector<int32_t> third = frameOfBands(40, 5);
    third[0] = 100;  // band 0: changes 0, 60, 60, 60
    // Each level is the mean of the four absolute changes from the previous frame: band 0 gives
    // 180 / 4 = 45, and every other band falls from 100 + b to 40 + b, which is 60 in each value.
    const auto delivered = levels.takeFrame(littleEndian(third));
    ASSERT_TRUE(delivered);
    EXPECT_EQ((*delivered)[0], 45);
    for (size_t band = 1; band < 25; ++band) EXPECT_EQ((*delivered)[band], 60) << band;
    // The delivered buffer has 500 entries, but only the first 25, one per band, hold levels.
    for (size_t index = 25; index < 500; ++index) ASSERT_EQ((*delivered)[index], 0) << index;

    EXPECT_FALSE(levels.takeFrame(littleEndian(third)));
    EXPECT_FALSE(levels.takeFrame(littleEndian(third)));
    // The frame count runs on across deliveries, so the sixth call delivers again, this time
    // against a frame equal to it.
    const auto sixth = levels.takeFrame(littleEndian(third));
    ASSERT_TRUE(sixth);
    EXPECT_EQ((*sixth)[0], 0) << "no change, no level";

    // Changes as large as 32-bit values allow.
    AudioFrameLevels extremes;
    extremes.takeFrame(littleEndian(std::vector<int32_t>(500, INT32_MIN)));
    extremes.takeFrame(littleEndian(std::vector<int32_t>(500, INT32_MAX)));
    const auto largest = extremes.takeFrame(littleEndian(std::vector<int32_t>(500, INT32_MIN)));
    ASSERT_TRUE(largest);
    // The frames go from zeros to INT32_MIN, up to INT32_MAX, then back down; that last change,
    // 2^32 - 1, does not fit in 32 bits, and the level is capped at INT32_MAX.
    EXPECT_EQ((*largest)[0], INT32_MAX);
}

TEST(AudioFrameLevelsTest, APayloadCoversOnlyAsMuchOfTheBufferAsItHoldsAndNeverMore)
{
    AudioFrameLevels levels;
    // Fills all 500 values (2000 bytes) with 7 before a shorter payload arrives.
    levels.takeFrame(littleEndian(std::vector<int32_t>(500, 7)));
    levels.takeFrame(littleEndian(std::vector<int32_t>(25, 3)));  // 100 bytes
    // A 100-byte payload replaces only the first 25 values; the rest keep what the frame held
    // before.
    for (size_t index = 0; index < 25; ++index) EXPECT_EQ(levels.frame()[index], 3);
    for (size_t index = 25; index < 500; ++index) ASSERT_EQ(levels.frame()[index], 7) << index;

    // Longer than the buffer, with a loose byte at the end: cut to the 500 values.
    std::vector<uint8_t> oversized = littleEndian(std::vector<int32_t>(600, 11));
    oversized.push_back(0xFF);
    levels.takeFrame(oversized);
    for (int32_t value : levels.frame()) ASSERT_EQ(value, 11);

    std::array<int32_t, 6> six{};
    // copyLittleEndianValues copies whole four-byte values up to the array's size and returns how
    // many it copied, so 10 values into 6 slots gives 6.
    EXPECT_EQ(copyLittleEndianValues(littleEndian({1, -2, 3, 4, 5, 6, 7, 8, 9, 10}), six), 6u);
    EXPECT_EQ(six, (std::array<int32_t, 6>{1, -2, 3, 4, 5, 6}));
    EXPECT_EQ(copyLittleEndianValues(std::vector<uint8_t>{9, 0, 0, 0, 1, 2}, six), 1u) << "a partial value is not taken";
    // Of the six bytes only the first four make a value: six[0] becomes 9, and six[1] keeps the -2
    // from the previous copy.
    EXPECT_EQ(six[0], 9);
    EXPECT_EQ(six[1], -2);
}

class AudioLightFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX with a unique name and creates the directory, so
        // each test gets its own files.
        std::string pattern = (std::filesystem::temp_directory_path() / "norvane-audio-file-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        // Only the default folder is made; the user folder does not exist until the code under
        // test writes it.
        std::filesystem::create_directory(root_ + "/DefaultData");
        // The default keeps its styles under Device with style 1 selected, and the tests use
        // selectedStyle 1 to recognise it.
        writejsonFile(file().defaultPath(), parse(R"({"Device": {"AudioLightInfo": {"nAudioStyle": 1, "nStyleName1": "第一组"}}})"));
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // A fresh AudioLightFile on each call, so whatever a test sees comes from disk and not from
    // state kept in an object.
    AudioLightFile file() const { return AudioLightFile(root_ + "/user/", root_ + "/DefaultData/"); }

    std::string root_;
};

TEST_F(AudioLightFileTest, TheDefaultBecomesTheUsersOnFirstUseAndASaveKeepsEverythingElse)
{
    // loadDocument returns the Device object rather than the whole file, which is why
    // readMusicStyles is given it directly.
    const Json::Value document = file().loadDocument();
    EXPECT_EQ(readMusicStyles(document).selectedStyle, 1);
    // With no user copy yet, loading copies the default file to the user path.
    EXPECT_EQ(readjsonFile(file().userPath()), readjsonFile(file().defaultPath()));

    writejsonFile(file().userPath(), parse(R"({"Version": 3, "Device": {"AudioLightInfo": {"nAudioStyle": 2}, "Mode": 7}})"));
    Json::Value loaded = file().loadDocument();
    EXPECT_EQ(readMusicStyles(loaded).selectedStyle, 2);
    MusicStyleSet styles;
    styles.selectedStyle = 3;
    writeMusicStyles(loaded, styles);
    // Changed on disk meanwhile: the save starts from the file as it is now.
    writejsonFile(file().userPath(), parse(R"({"Version": 4, "Device": {"Mode": 7}})"));
    // The save reads the user file again and puts the document under its Device: Version 4 comes
    // from disk, and selected style 3 comes from the document.
    ASSERT_TRUE(file().saveDocument(loaded));
    const Json::Value saved = readjsonFile(file().userPath());
    EXPECT_EQ(saved["Version"], 4);
    EXPECT_EQ(saved["Device"]["Mode"], 7);
    EXPECT_EQ(readMusicStyles(saved["Device"]).selectedStyle, 3);

    // restoreDefaults overwrites the user copy with the default and returns its Device object.
    EXPECT_EQ(readMusicStyles(file().restoreDefaults()).selectedStyle, 1);
    EXPECT_EQ(readjsonFile(file().userPath()), readjsonFile(file().defaultPath()));
}

TEST_F(AudioLightFileTest, AUserCopyThatCannotBeReadIsNeverWrittenOver)
{
    // A folder where the file should be: there, but not readable as a file.
    std::filesystem::create_directories(file().userPath());
    EXPECT_EQ(readMusicStyles(file().loadDocument()).selectedStyle, 1) << "the default stands in";
    // Loading fell back to the default without replacing the folder; the save then reports failure
    // and leaves the folder in place.
    EXPECT_FALSE(file().saveDocument(Json::Value(Json::objectValue)));
    EXPECT_TRUE(std::filesystem::is_directory(file().userPath()));

    // A damaged copy is rebuilt from the default.
    std::filesystem::remove(file().userPath());
    // Text that does not parse as JSON; unlike the folder, this copy is replaced.
    std::ofstream(file().userPath()) << "{ not json";
    EXPECT_EQ(readMusicStyles(file().loadDocument()).selectedStyle, 1);
    EXPECT_EQ(readjsonFile(file().userPath()), readjsonFile(file().defaultPath()));
}

}  // namespace
}  // namespace norvane
