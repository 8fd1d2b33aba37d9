/*
 * Reads one member of a JSON object by key without throwing: a non-object parent or a missing
 * member gives empty text or 0, anything else goes through readText or readInteger.
 */
#include "online/json_answer_access.h"

#include "profiles/json_value_access.h"

namespace norvane {

std::string memberText(const Json::Value& parent, const char* key)
{
    if (!parent.isObject()) return {};
    const Json::Value* member = parent.find(key, key + std::char_traits<char>::length(key));
    return member != nullptr ? readText(*member) : std::string();
}

int64_t memberInteger(const Json::Value& parent, const char* key)
{
    if (!parent.isObject()) return 0;
    const Json::Value* member = parent.find(key, key + std::char_traits<char>::length(key));
    return member != nullptr ? readInteger(*member) : 0;
}

}  // namespace norvane
