#include "profiles/json_value_access.h"

#include <cmath>

namespace norvane {

std::int64_t readInteger(const Json::Value& value)
{
    switch (value.type()) {
    case Json::intValue:
        return value.asInt64();
    case Json::uintValue:
        return static_cast<std::int64_t>(value.asUInt64());
    case Json::realValue: {
        const double real = value.asDouble();
        // The range test also rejects NaN.
        if (!(real > -9.2e18 && real < 9.2e18)) return 0;
        return static_cast<std::int64_t>(std::trunc(real));
    }
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        return 0;
    }
}

std::uint8_t readFlag(const Json::Value& value)
{
    if (value.isBool()) return value.asBool() ? 1 : 0;
    if (value.isNumeric()) return value.asDouble() != 0.0 ? 1 : 0;
    return 0;
}

std::string readText(const Json::Value& value)
{
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!value.isString() || !value.getString(&begin, &end)) return {};
    return std::string(begin, end);
}

Json::Value* lookUpMember(Json::Value& parent, const char* key)
{
    if (!parent.isObject()) return nullptr;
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
