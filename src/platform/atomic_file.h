#pragma once

#include <string>
#include <string_view>

namespace norvane {

// Replaces the file at path with bytes: they are written to a new file in the same folder, flushed
// to the disk, and renamed over the target, so a crash or a full disk leaves either the old file or
// the new one, never a mix. A new file gets the usual permissions (0666 less the umask), a replaced
// one keeps its own. The folder must exist. False when anything failed; the target is then unchanged.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace norvane
