#include "profiles/styled_json_text.h"

#include "profiles/json_file.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace norvane {
namespace {

// The library's styled writer with the program's CR LF line ends: the layout the files keep.
std::string libraryLayout(const Json::Value& value)
{
    const std::string text = Json::StyledWriter().write(value);
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

Json::Value parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

// A value of every shape the layout treats apart, drawn at random: scalars of each kind, short and
// long arrays, arrays that fit the line or not, nested and empty containers, odd keys and texts.
Json::Value randomValue(std::mt19937& random, int depth)
{
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    static const char* const texts[] = {"", "a", "quote \" and \\ backslash", "tab\tnew\nline\r", "ctl \x01\x1f\x7f",
                                        "/slash", "a rather long text that takes most of a line by itself"};
    switch (depth > 3 ? pick(6) : pick(9)) {
    case 0: return Json::Value();
    case 1: return Json::Value(pick(2) == 1);
    case 2: return Json::Value(static_cast<Json::Int64>(random()) - (Json::Int64{1} << 31));
    case 3: return Json::Value(pick(2) ? std::numeric_limits<Json::UInt64>::max() : Json::UInt64{1} << 63);
    case 4: return Json::Value(pick(2) ? 0.1 * pick(1000) : std::ldexp(1.0, pick(200) - 100));
    case 5: return Json::Value(texts[pick(7)]);
    case 6:
    case 7: {
        Json::Value array(Json::arrayValue);
        const int size = pick(3) == 0 ? pick(40) : pick(6);
        for (int i = 0; i < size; ++i) array.append(randomValue(random, depth + 1 + pick(3)));
        return array;
    }
    default: {
        Json::Value object(Json::objectValue);
        static const char* const keys[] = {"b", "a", "Z", "key with space", "\"quoted\"", "10", "9", "LEDREGMode"};
        for (int i = pick(5); i > 0; --i) object[keys[pick(8)]] = randomValue(random, depth + 1);
        return object;
    }
    }
}

TEST(StyledJsonText, IsTheLibrarysStyledLayoutByteForByte)
{
    std::vector<Json::Value> values = {
        readjsonFile(std::string(NORVANE_DEFAULT_DATA_DIR) + "/keyboard.Json"),
        Json::Value(),
        Json::Value(Json::objectValue),
        Json::Value(Json::arrayValue),
        Json::Value("root text"),
        Json::Value(std::numeric_limits<Json::Int64>::min()),
        Json::Value(-0.0),
        Json::Value(std::nan("")),
        Json::Value(std::numeric_limits<double>::infinity()),
        parse(R"(// before the document
            { "b" : [ 1, 2 ], // after b
              /* before a */ "a" : { "x" : [ [], {}, null ] },
              "c" : [ 1, /* inside */ 2 ],
              "d" : [ "x" ] /* after d */,
              "e" : { // two lines
                      // before f
                      "f" : 1 } }
            // after the document
        )"),
    };
    Json::Value nulInText;
    nulInText["a"] = std::string("c\0d", 3);
    values.push_back(nulInText);
    // Arrays around the limits of one line: 24 and 25 elements, 73 and 74 characters.
    for (int size : {24, 25}) {
        Json::Value array(Json::arrayValue);
        for (int i = 0; i < size; ++i) array.append(0);
        values.push_back(array);
    }
    for (int length : {58, 59, 60}) {
        Json::Value array(Json::arrayValue);
        array.append(std::string(static_cast<size_t>(length), 'x'));
        array.append(1);
        values.push_back(array);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) values.push_back(randomValue(random, 0));

    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(styledJsonText(values[i]), libraryLayout(values[i]));
    }
}

// Names in other scripts are stored as their UTF-8 characters; the layout around them is the same.
TEST(StyledJsonText, WritesTextAsUtf8Characters)
{
    const std::pair<const char*, const char*> texts[] = {{"配置", "\\u914d\\u7f6e"}, {"é", "\\u00e9"}, {"🎮", "\\ud83c\\udfae"}};
    for (const auto& [text, escaped] : texts) {
        SCOPED_TRACE(text);
        Json::Value document;
        document["profilename"] = std::string(text) + " 1";
        document["MacroInfo"][0]["MacroName"] = text;
        std::string expected = libraryLayout(document);
        for (size_t at; (at = expected.find(escaped)) != std::string::npos;) expected.replace(at, std::strlen(escaped), text);

        const std::string written = styledJsonText(document);
        EXPECT_EQ(written, expected);
        EXPECT_EQ(parse(written), document);
    }
}

// Whatever a file holds reads back the same after a rewrite: bytes that are not UTF-8 are kept as
// they are, and a NUL in a member name is escaped rather than ending the name (where the library's
// writer would have cut "a\0b" to "a" and written two members "a").
TEST(StyledJsonText, KeepsEveryByteOfNamesAndTexts)
{
    const std::string odd[] = {std::string("a\0b", 3), std::string("\0", 1), "\xff", "\xc3", "\xed\xa0\x80", "\xc0\x80",
                               "\xf4\x90\x80\x80", "\xe2\x80"};
    Json::Value document;
    document["a"] = "plain";
    for (const std::string& text : odd) {
        document[text] = text;
        document["list"].append(text + "x");
    }
    const std::string written = styledJsonText(document);
    EXPECT_NE(written.find(R"("a\u0000b" : "a\u0000b")"), std::string::npos) << written;
    EXPECT_NE(written.find("\"\xff\" : \"\xff\""), std::string::npos) << written;
    EXPECT_EQ(parse(written), document);
}

}  // namespace
}  // namespace norvane
