/*
 * Renders a JsonCpp value as text in the layout of the library's styled writer: three-space
 * indents, CR LF line ends, short flat arrays on one line, and comments kept before, after and on
 * the same line as values. StyledText builds one string. take writes the root's leading comment,
 * the value, its trailing comments and a final line end, then moves the buffer out. writeValue
 * sends non-empty objects and arrays to writeObject and writeArray, which recurse through it, and
 * everything else to appendFlat. Indentation lives in indent_, which grows by one step on entering
 * a container and shrinks on leaving it.
 */
#include "profiles/styled_json_text.h"

#include "platform/json_scalar_access.h"

#include <json/writer.h>

#include <charconv>
#include <string_view>
#include <vector>

namespace norvane {
namespace {

// The layout constants of the library's styled writer.
constexpr std::string_view kIndentStep = "   ";
constexpr size_t kRightMargin = 74;
constexpr std::string_view kLineEnd = "\r\n";

void appendInteger(std::string& out, auto number)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, result.ptr);
}

void appendQuoted(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Start of the run of bytes not yet copied, so that unescaped text is appended in whole runs
    // rather than byte by byte.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        const char* escape = nullptr;
        switch (byte) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '\b': escape = "\\b"; break;
        case '\f': escape = "\\f"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default:
            // Bytes 0x20 and above, UTF-8 sequences included, pass through unchanged; continue
            // skips the append below, so the plain run just grows.
            if (byte >= 0x20) continue;
        }
        out.append(text.substr(plain, i - plain));
        if (escape != nullptr) {
            out += escape;
        } else {
            const char code[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
            out.append(code, sizeof code);
        }
        plain = i + 1;
    }
    out.append(text.substr(plain));
    out += '"';
}

// A scalar, or an empty array or object, as one piece of text.
void appendFlat(std::string& out, const Json::Value& value)
{
    switch (value.type()) {
    case Json::nullValue: out += "null"; break;
    // A value that readExactInteger cannot give is written as 0.
    case Json::intValue: appendInteger(out, readExactInteger(value).value_or(0)); break;
    case Json::uintValue: appendInteger(out, readUnsigned(value).value_or(0)); break;
    case Json::realValue: out += Json::valueToString(readReal(value)); break;
    case Json::booleanValue: out += readFlag(value) != 0 ? "true" : "false"; break;
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        // When getString yields no text, nothing at all is written for the value.
        if (value.getString(&begin, &end)) appendQuoted(out, std::string_view(begin, static_cast<size_t>(end - begin)));
        break;
    }
    case Json::arrayValue: out += "[]"; break;
    case Json::objectValue: out += "{}"; break;
    }
}

bool hasAnyComment(const Json::Value& value)
{
    return value.hasComment(Json::commentBefore) || value.hasComment(Json::commentAfterOnSameLine) ||
           value.hasComment(Json::commentAfter);
}

bool isNonEmptyContainer(const Json::Value& value)
{
    return (value.isArray() || value.isObject()) && !value.empty();
}

class StyledText {
public:
    std::string take(const Json::Value& root)
    {
        writeCommentBefore(root);
        writeValue(root);
        writeCommentAfter(root);
        out_ += kLineEnd;
        return std::move(out_);
    }

private:
    void writeIndent()
    {
        // A trailing space means the line is already under way, as after " : ", so a nested brace
        // stays on its key's line. Otherwise a new line is started unless one has just ended.
        if (!out_.empty()) {
            const char last = out_.back();
            if (last == ' ') return;  // already indented
            if (last != '\n') out_ += kLineEnd;
        }
        out_ += indent_;
    }

    void writeWithIndent(std::string_view text)
    {
        writeIndent();
        out_ += text;
    }

    // Comment text with each of its line ends as CR LF.
    void appendComment(std::string_view comment, bool indentBeforeSlash)
    {
        for (size_t i = 0; i < comment.size(); ++i) {
            if (comment[i] != '\n') {
                out_ += comment[i];
                continue;
            }
            out_ += kLineEnd;
            // Only comments written before a value re-indent their following "//" lines to the
            // current level.
            if (indentBeforeSlash && i + 1 < comment.size() && comment[i + 1] == '/') writeIndent();
        }
    }

    void writeCommentBefore(const Json::Value& value)
    {
        if (!value.hasComment(Json::commentBefore)) return;
        // A leading comment always starts on a fresh line and ends with one, so the value follows
        // below it.
        out_ += kLineEnd;
        writeIndent();
        appendComment(value.getComment(Json::commentBefore), true);
        out_ += kLineEnd;
    }

    void writeCommentAfter(const Json::Value& value)
    {
        if (value.hasComment(Json::commentAfterOnSameLine)) {
            out_ += ' ';
            appendComment(value.getComment(Json::commentAfterOnSameLine), false);
        }
        if (value.hasComment(Json::commentAfter)) {
            out_ += kLineEnd;
            appendComment(value.getComment(Json::commentAfter), false);
            out_ += kLineEnd;
        }
    }

    void writeValue(const Json::Value& value)
    {
        if (value.isObject() && !value.empty()) {
            writeObject(value);
        } else if (value.isArray() && !value.empty()) {
            writeArray(value);
        } else {
            appendFlat(out_, value);
        }
    }

    void writeObject(const Json::Value& value)
    {
        writeWithIndent("{");
        indent_ += kIndentStep;
        const auto end = value.end();
        for (auto member = value.begin(); member != end;) {
            const Json::Value& child = *member;
            writeCommentBefore(child);
            writeIndent();
            // The whole name, a NUL inside escaped like any other control character (the library
            // ends a name at its NUL, which would lose the rest or merge it with another member).
            const char* keyEnd = nullptr;
            const char* key = member.memberName(&keyEnd);
            appendQuoted(out_, std::string_view(key, static_cast<size_t>(keyEnd - key)));
            out_ += " : ";
            writeValue(child);
            // The comma comes before the trailing comment, so a same-line comment follows it; the
            // last member gets none.
            if (++member == end) {
                writeCommentAfter(child);
                break;
            }
            out_ += ',';
            writeCommentAfter(child);
        }
        // Undoes the step added on entry, so the closing brace lines up with the opening one.
        indent_.resize(indent_.size() - kIndentStep.size());
        writeWithIndent("}");
    }

    // On one line ("[ 1, 2 ]") when every element is a scalar or empty, none has a comment and
    // the line stays within the margin; else one element per line.
    bool isMultilineArray(const Json::Value& value, std::string& line)
    {
        const Json::ArrayIndex size = value.size();
        // A one-line array of n elements is at least 3n + 2 characters, so from 25 elements on (75
        // >= 74) it cannot fit, and building the line is skipped.
        if (size * 3 >= kRightMargin) return true;
        for (const Json::Value& child : value) {
            if (isNonEmptyContainer(child) || hasAnyComment(child)) return true;
        }
        line = "[ ";
        for (Json::ArrayIndex index = 0; index < size; ++index) {
            if (index > 0) line += ", ";
            appendFlat(line, value[index]);
        }
        line += " ]";
        // For example "[ 1, 2 ]" is 8 characters and stays on one line.
        return line.size() >= kRightMargin;
    }

    void writeArray(const Json::Value& value)
    {
        std::string line;
        // A flat array is appended as it stands, right after " : " or the current indent.
        if (!isMultilineArray(value, line)) {
            out_ += line;
            return;
        }
        writeWithIndent("[");
        indent_ += kIndentStep;
        const Json::ArrayIndex size = value.size();
        // The loop has no test before its first pass because writeValue only calls this for
        // non-empty arrays; index 0 always exists.
        for (Json::ArrayIndex index = 0;;) {
            const Json::Value& child = value[index];
            writeCommentBefore(child);
            writeIndent();
            writeValue(child);
            if (++index == size) {
                writeCommentAfter(child);
                break;
            }
            out_ += ',';
            writeCommentAfter(child);
        }
        indent_.resize(indent_.size() - kIndentStep.size());
        writeWithIndent("]");
    }

    std::string out_;
    std::string indent_;
};

}  // namespace

std::string styledJsonText(const Json::Value& value)
{
    // A fresh instance per call, since take moves its buffer out and leaves the writer spent.
    return StyledText().take(value);
}

}  // namespace norvane
