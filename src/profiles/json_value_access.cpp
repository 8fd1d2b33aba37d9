/*
 * Null-tolerant access into stored JSON trees. The readers return nullptr or 0 when a parent has
 * the wrong type. The writable forms first turn the parent into the needed container, dropping
 * whatever it held, then hand out a reference that jsoncpp's operator[] creates on demand.
 */
#include "profiles/json_value_access.h"

namespace norvane {

Json::Value* lookUpMember(Json::Value& parent, const char* key)
{
    if (!parent.isObject()) return nullptr;
    // operator[] on an object inserts a null member for a missing key, so even a read grows the
    // tree.
    return &parent[key];
}

std::int64_t readMemberInteger(Json::Value& parent, const char* key)
{
    const Json::Value* member = lookUpMember(parent, key);
    return member == nullptr ? 0 : readInteger(*member);
}

std::uint8_t readMemberFlag(Json::Value& parent, const char* key)
{
    const Json::Value* member = lookUpMember(parent, key);
    return member == nullptr ? 0 : readFlag(*member);
}

Json::Value* lookUpElement(Json::Value& parent, Json::ArrayIndex index)
{
    if (!parent.isArray() || index >= parent.size()) return nullptr;
    return &parent[index];
}

Json::Value& writableMember(Json::Value& parent, const char* key)
{
    if (!parent.isObject()) parent = Json::Value(Json::objectValue);
    return parent[key];
}

Json::Value& writableElement(Json::Value& parent, Json::ArrayIndex index)
{
    if (!parent.isArray()) parent = Json::Value(Json::arrayValue);
    return parent[index];
}

}  // namespace norvane
