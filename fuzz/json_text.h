#pragma once

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace norvane::fuzz {

// The text as the stored files' readers parse it (jsoncpp's reader with its default leniency:
// comments, trailing commas); null when it is not JSON.
inline Json::Value parsedJson(const char* text, size_t size)
{
    Json::CharReaderBuilder builder;
    Json::Value value;
    try {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(text, text + size, &value, &errors)) return Json::Value();
    } catch (const std::exception&) {
        return Json::Value();
    }
    return value;
}

inline Json::Value parsedJson(const uint8_t* data, size_t size)
{
    return parsedJson(reinterpret_cast<const char*>(data), size);
}

// Whether the JSON writer the stored files go through writes the value so that it reads back the
// same. It re-encodes text that is not valid UTF-8 and cuts member names at a NUL, so such a file
// changes on its first rewrite even where the program keeps its content; the checks that a
// rewrite keeps what it should are made only for files it can keep.
inline bool survivesJsonWrite(const Json::Value& value)
{
    const std::string written = Json::StyledWriter().write(value);
    return parsedJson(written.data(), written.size()) == value;
}

}  // namespace norvane::fuzz
