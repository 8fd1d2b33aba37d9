#pragma once

#include "platform/stored_file.h"

#include <string>
#include <string_view>

namespace norvane {

// Replaces the file at path with bytes: they are written to a new file in the target's folder,
// flushed to the disk, and renamed over the target, so a crash or a full disk leaves either the
// old file or the new one, never a mix. False when anything failed; the target is then unchanged.
//
// A path that is a symbolic link stays one: the link's final target is written (its own folder
// holds the temporary file). The target must be a regular file or not exist yet (a dangling link
// thus creates its target); anything else (a device, a folder, a FIFO, a loop of links) is refused
// and logged. A replaced file keeps its permission bits; a new one gets 0644 less the umask, never
// more. The target's folder must exist. When written is given, it gets the identity of the file
// written (as it is after the rename).
bool writeFileAtomically(const std::string& path, std::string_view bytes, FileIdentity* written = nullptr);

// Whether the file name is that of the temporary file of writeFileAtomically (".NAME.tmp-PID-N").
bool isAtomicWriteTemporary(std::string_view fileName);

// Removes the temporary files that writers killed before they could finish left in the folder:
// those whose process no longer runs. Writes of running processes are left alone. Run once at
// start for each folder the program keeps files in.
void removeStaleTemporaries(const std::string& folder);

}  // namespace norvane
