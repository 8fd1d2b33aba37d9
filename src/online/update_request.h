#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

class HttpClient;

// What an item of the update list shows and what may be done with it.
enum UpdateStatus : int {
    kUpdateStatusNone = 0,         // "LessUpdateText": nothing to offer
    kUpdateStatusNeeded = 1,       // "NeedUpdateText": a newer version, selectable
    kUpdateStatusNeededToo = 2,    // "NeedUpdateText"
    kUpdateStatusWaiting = 3,      // "DownloadWaitText": chosen, its download has not begun
    kUpdateStatusDownloading = 4,  // "DownloadIngText"
    kUpdateStatusDownloaded = 5,   // "DownloadOkText": ready to install
    kUpdateStatusInstalling = 6,   // "UpdateIngText"
    kUpdateStatusUpToDate = 7,     // "UpdateOkText"
    kUpdateStatusFailed = 8,       // "UpdateFailText": selectable again
};

// The text key an item shows in "update_status_text" for the status; empty for other values.
std::string_view updateStatusTextKey(int status);

// The service's answer for one row.
struct UpdateResult {
    int status = kUpdateStatusUpToDate;
    int64_t deviceId = 0;
    std::string name;                // the file name stem; the offline marker when unreachable
    std::string newVersionText;      // "V" + the offered version (decimal rows: its version name)
    std::string currentVersionText;  // "V%04x" or "V%d" of the installed version
    std::string versionName;
    std::string downloadAddress;
    std::string localPath;           // where its download goes; empty when its name is unusable
};

// Where the service answers update requests: the address (scheme, host, optional port; a
// trailing "/" is dropped) + "/api/updates".
std::string updateRequestUrl(std::string_view serviceAddress);

// The form body "app_key=<key>&version=<%x or %d>".
std::string updateRequestBody(std::string_view appKey, int currentVersion, bool hexadecimal);

// Reads the service's JSON answer into a result. An answer that is not a JSON object leaves the
// name empty; a version greater than the installed one gives kUpdateStatusNeeded, anything else
// kUpdateStatusUpToDate.
UpdateResult parseUpdateAnswer(std::string_view answer, int currentVersion, bool hexadecimal);

// Asks the service whether there is a newer version: POSTs the body with its terminating zero
// byte and reads an answer of up to 102400 bytes. When nothing arrives the answer text (the
// offline marker when the service could not be reached) becomes the name. Without a service
// address nothing is sent and the service counts as unreachable. The client's settings are reset
// first; extraCaFile is the one setting given here.
UpdateResult updateRequest(HttpClient& client, std::string_view serviceAddress, const std::string& extraCaFile,
                           std::string_view appKey, int currentVersion, bool hexadecimal);

}  // namespace norvane
