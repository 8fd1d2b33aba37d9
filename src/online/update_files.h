#pragma once

#include <string>
#include <string_view>

namespace norvane {

// The files of the update check: the date of the last check and the downloaded installers.

// Today's local date as the check stores it: "%d-%d-%d" (year, month, day, no leading zeros).
std::string todayText();

// "updatetime.config" in the user data folder: { "updatelasttime": { "value": date } }.
// Empty when the file is missing or holds no date text.
std::string readLastCheckDate(const std::string& path);
// Stores the date, keeping the file's other members.
void writeLastCheckDate(const std::string& path, const std::string& date);

// The system's temporary folder ($TMPDIR, else /tmp) + "UpdateData/".
std::string defaultDownloadFolder();

// Creates the folder (mode 700) when it is missing. False when it cannot be made or when it is not
// a plain folder of this user closed to others' writes: files from it are run later, and in a
// shared temporary folder anyone could have made it first.
bool prepareDownloadFolder(const std::string& folder);

// A file name from the service is used only when it is one plain name: not empty, no path
// separator, no "..", no leading dot, no control characters, at most 200 bytes.
bool isUsableFileName(std::string_view name);

// Where the download of an item goes: the folder (ending in "/") + the name + the extension of
// the download address's last path segment, when it has a plain one ("KB" from
// ".../kb_0103.deb" gives "KB.deb"). Empty when the name is not usable.
std::string downloadFilePath(const std::string& folder, std::string_view name, std::string_view downloadAddress);

}  // namespace norvane
