/*
 * Reads and writes the JSON files of the profile code. readjsonFile returns whatever value
 * readStoredJson gives, logging its error code and, for an empty file, the path. storeJsonFile
 * refuses to replace a file that exists but cannot be read. Otherwise it writes styled text
 * atomically and reports the new file's identity.
 */
#include "profiles/json_file.h"

#include "platform/atomic_file.h"
#include "platform/debug_log.h"
#include "platform/stored_json.h"
#include "profiles/styled_json_text.h"

#include <exception>
#include <string_view>

namespace norvane {

Json::Value readjsonFile(const std::string& path)
{
    StoredJson stored = readStoredJson(path, JsonShape::Any);
    debugLogf("readjsonFile 错误吗：：%d", stored.error);
    if (stored.bytes.empty()) debugLog(path);
    return std::move(stored.value);
}

bool storeJsonFile(const std::string& path, const Json::Value& value, FileIdentity* written)
{
    const StoredFileBytes existing = probeStoredFile(path);
    if (existing.state == StoredFileState::Unreadable) {
        const std::string_view fault = describeStoredFileFault(existing.fault);
        debugLogf("write %s: refused, the file there cannot be read (%.*s)", path.c_str(), static_cast<int>(fault.size()),
                  fault.data());
        return false;
    }
    // styledJsonText may throw while building the text; it is caught so that a failed write
    // returns false.
    try {
        return writeFileAtomically(path, styledJsonText(value), written);
    } catch (const std::exception&) {
        // Out of memory while laying out the text: the previous file stays, as for any failed write.
        debugLogf("write %s: no memory for the text", path.c_str());
        return false;
    }
}

void writejsonFile(const std::string& path, const Json::Value& value)
{
    // The result is dropped; callers that must know whether the write happened use storeJsonFile.
    storeJsonFile(path, value);
}

}  // namespace norvane
