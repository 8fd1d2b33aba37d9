#pragma once

#include <string>
#include <string_view>

namespace norvane {

// Keeps the bytes of a damaged stored file beside it, as "NAME.damaged-YYYYMMDD-HHMMSS" (local
// time; "-2", "-3", ... appended when that name is taken), before the program rebuilds the file,
// so that nothing a person could still repair by hand is lost. The same bytes at the same path are
// kept once per run. The copy's path, or "" when nothing was written: no bytes, kept before, or
// the write failed (logged).
std::string keepDamagedCopy(const std::string& path, std::string_view bytes);

}  // namespace norvane
