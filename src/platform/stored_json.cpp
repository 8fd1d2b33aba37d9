/*
 * Turns stored files into JSON values. readStoredJson gets the bytes from readStoredFile,
 * parseStoredJson parses them and sorts each failure into a Damaged fault, and readUserJson adds
 * the handling for the user's own files. A damaged result keeps its raw bytes but has a null
 * value, so a caller either uses a parsed value or rebuilds from defaults. readUserJson copies a
 * damaged file aside and reports an unreadable one.
 */
#include "platform/stored_json.h"

#include "platform/damaged_file_copy.h"
#include "platform/debug_log.h"
#include "platform/stored_file_problems.h"

#include <json/reader.h>

#include <exception>
#include <memory>
#include <new>

namespace norvane {
namespace {

StoredJson damaged(StoredJson result, StoredFileFault fault)
{
    result.state = StoredFileState::Damaged;
    result.fault = fault;
    // Clears whatever a failed parse left in the value, so a damaged result never carries part of
    // a document.
    result.value = Json::Value();
    return result;
}

}  // namespace

StoredJson parseStoredJson(std::string text, JsonShape shape)
{
    StoredJson result;
    result.state = StoredFileState::Read;
    result.bytes = std::move(text);
    // An empty file is Damaged with fault Empty and never reaches the parser.
    if (result.bytes.empty()) return damaged(std::move(result), StoredFileFault::Empty);

    Json::CharReaderBuilder builder;
    // Comments in the file are accepted and kept in the parsed value rather than failing the
    // parse.
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    // Nesting past this limit makes the reader throw, which is turned into TooDeep below.
    builder["stackLimit"] = kMaxStoredJsonNesting;
    const char* begin = result.bytes.data();
    const char* end = begin + result.bytes.size();
    try {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(begin, end, &result.value, &errors)) return damaged(std::move(result), StoredFileFault::Malformed);
    } catch (const Json::RuntimeError&) {
        // The reader's only runtime error is passing the nesting limit.
        return damaged(std::move(result), StoredFileFault::TooDeep);
    } catch (const std::bad_alloc&) {
        // Not the file's fault: it must not be rebuilt over.
        result.state = StoredFileState::Unreadable;
        // Unreadable with InputOutput makes readUserJson report the file instead of copying it
        // aside as damaged.
        result.fault = StoredFileFault::InputOutput;
        result.value = Json::Value();
        return result;
    } catch (const std::exception&) {
        return damaged(std::move(result), StoredFileFault::Malformed);
    }
    // With JsonShape::Object, a top-level array, number or string is WrongShape; with any other
    // shape the parsed value is accepted as it is.
    if (shape == JsonShape::Object && !result.value.isObject()) return damaged(std::move(result), StoredFileFault::WrongShape);
    return result;
}

StoredJson readStoredJson(const std::string& path, JsonShape shape)
{
    StoredFileBytes file = readStoredFile(path);
    // Missing and Unreadable pass on their fault and errno, with no bytes and no identity.
    if (file.state != StoredFileState::Read) {
        StoredJson result;
        result.state = file.state;
        result.fault = file.fault;
        result.error = file.error;
        return result;
    }
    StoredJson result = parseStoredJson(std::move(file.bytes), shape);
    // The identity was taken after the read, so a change made during it shows as a different
    // identity next time.
    result.identity = file.identity;
    return result;
}

StoredJson readUserJson(const std::string& path)
{
    StoredJson result = readStoredJson(path);
    if (result.state == StoredFileState::Unreadable) {
        reportStoredFileProblem(path, result.fault);
    } else if (result.state == StoredFileState::Damaged) {
        // The copy's path is empty when no copy could be kept, and the log line then names none.
        const std::string copy = keepDamagedCopy(path, result.bytes);
        const std::string_view fault = describeStoredFileFault(result.fault);
        debugLogf("stored file %s is damaged (%.*s)%s%s; it is rebuilt", path.c_str(), static_cast<int>(fault.size()),
                  fault.data(), copy.empty() ? "" : ", kept as ", copy.c_str());
    }
    return result;
}

}  // namespace norvane
