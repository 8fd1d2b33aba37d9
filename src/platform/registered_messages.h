#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

// Registered window messages: a process-wide table from message names to ids, as the desktop's
// RegisterWindowMessage gives them. Between programs a message travels by its name, so the ids of
// two processes never need to agree.
inline constexpr uint32_t kFirstRegisteredMessage = 0xC000;
inline constexpr uint32_t kLastRegisteredMessage = 0xFFFF;
inline constexpr size_t kMaxMessageNameLength = 255;

// The id of name, the same for every call in this process; names that differ only in the case of
// ASCII letters are one name. 0 when the name is empty, longer than kMaxMessageNameLength bytes,
// contains a NUL byte, or the ids from kFirstRegisteredMessage to kLastRegisteredMessage are used up.
uint32_t registerWindowMessage(std::string_view name);

// The id of a name registered before, without registering it; 0 when it was not. A message from
// another program whose name nobody here registered has no receiver in this process.
uint32_t registeredMessageId(std::string_view name);

// The name an id was registered with (its first spelling); empty when the id is not registered.
std::string registeredMessageName(uint32_t id);

}  // namespace norvane
