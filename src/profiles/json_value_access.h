#pragma once

#include "platform/json_scalar_access.h"

#include <json/value.h>

#include <cstdint>

namespace norvane {

// Lookups for stored JSON trees on top of the checked scalar readers. jsoncpp's own lookups throw
// on values of the wrong type; stored files are outside the program's control, so every read of a
// tree member goes through these.

// The member of an object, created as null when absent (so that a later save writes it as null).
// Returns nullptr when the parent is not an object.
Json::Value* lookUpMember(Json::Value& parent, const char* key);

// The member read with readInteger / readFlag after lookUpMember; 0 when the parent is not an object.
std::int64_t readMemberInteger(Json::Value& parent, const char* key);
std::uint8_t readMemberFlag(Json::Value& parent, const char* key);

// The element of an array, or nullptr when the parent is not an array or the index lies beyond it.
Json::Value* lookUpElement(Json::Value& parent, Json::ArrayIndex index);

// The member for writing: a parent that is not an object becomes an empty object first.
Json::Value& writableMember(Json::Value& parent, const char* key);

// The element for writing: a parent that is not an array becomes an empty array first; the
// array is filled with nulls up to the index.
Json::Value& writableElement(Json::Value& parent, Json::ArrayIndex index);

}  // namespace norvane
