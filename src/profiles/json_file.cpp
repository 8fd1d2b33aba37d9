#include "profiles/json_file.h"

#include "platform/atomic_file.h"
#include "platform/debug_log.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

// No file of the program comes near these bounds (a full profile is about 200 KiB and nests six
// levels deep); they keep a damaged or hostile file from exhausting memory or the stack.
constexpr off_t maximumFileSize = 16 * 1024 * 1024;
constexpr int maximumNesting = 256;

// The whole file, or an empty string when it cannot be read completely.
std::string readWholeFile(const std::string& path)
{
    errno = 0;
    // Non-blocking so that a FIFO in place of the file cannot hang the reader.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    debugLogf("readjsonFile 错误吗：：%d", errno);
    if (descriptor < 0) return {};

    std::string text;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        status.st_size <= maximumFileSize) {
        text.resize(static_cast<size_t>(status.st_size));
        size_t total = 0;
        while (total < text.size()) {
            const ssize_t count = ::read(descriptor, text.data() + total, text.size() - total);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            total += static_cast<size_t>(count);
        }
        if (total != text.size()) text.clear();
    }
    ::close(descriptor);
    return text;
}

Json::Value parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    builder["stackLimit"] = maximumNesting;
    Json::Value root;
    try {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return {};
    } catch (const std::exception&) {
        // The reader throws when the nesting limit is passed or memory runs out.
        return {};
    }
    return root;
}

// The line ends a text-mode stream writes on the original's system, so files stay byte-compatible.
std::string withCrLfLineEnds(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            result.append(text.substr(start));
            break;
        }
        result.append(text.substr(start, end - start)).append("\r\n");
        start = end + 1;
    }
    return result;
}

}  // namespace

Json::Value readjsonFile(const std::string& path)
{
    const std::string text = readWholeFile(path);
    if (text.empty()) {
        debugLog(path);
        return {};
    }
    return parse(text);
}

void writejsonFile(const std::string& path, const Json::Value& value)
{
    try {
        Json::StyledWriter writer;
        writeFileAtomically(path, withCrLfLineEnds(writer.write(value)));
    } catch (const std::exception&) {
        // Out of memory while laying out the text: the previous file stays, as for any failed write.
    }
}

}  // namespace norvane
