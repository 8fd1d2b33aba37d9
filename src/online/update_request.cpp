/*
 * Builds the update service's request for one product, sends it and turns the JSON answer into an
 * UpdateResult. updateRequest combines updateRequestUrl, updateRequestBody and the HTTP client,
 * then hands the bytes read to parseUpdateAnswer, which compares the offered version with the
 * installed one. Status values map to text keys through a fixed table indexed by the status
 * number.
 */
#include "online/update_request.h"

#include "online/http_client.h"
#include "online/json_answer_access.h"
#include "online/version_text.h"

#include <json/reader.h>

#include <array>
#include <memory>
#include <vector>

namespace norvane {
namespace {

constexpr size_t kAnswerBufferSize = 102400;

// Indexed by UpdateStatus, so the order must follow the enum; Needed and NeededToo share one key.
constexpr std::array<std::string_view, 9> kStatusTextKeys{
    "LessUpdateText",  "NeedUpdateText", "NeedUpdateText", "DownloadWaitText", "DownloadIngText",
    "DownloadOkText",  "UpdateIngText",  "UpdateOkText",   "UpdateFailText",
};

}  // namespace

std::string_view updateStatusTextKey(int status)
{
    // Negative or out-of-range statuses give an empty key instead of reading past the table.
    if (status < 0 || static_cast<size_t>(status) >= kStatusTextKeys.size()) return {};
    return kStatusTextKeys[static_cast<size_t>(status)];
}

std::string updateRequestUrl(std::string_view serviceAddress)
{
    while (!serviceAddress.empty() && serviceAddress.back() == '/') serviceAddress.remove_suffix(1);
    return std::string(serviceAddress) + "/api/" + "updates";
}

std::string updateRequestBody(std::string_view appKey, int currentVersion, bool hexadecimal)
{
    char version[24];
    // 24 bytes hold "&version=" plus any int in either base. Example: 259 gives "&version=103" for
    // hexadecimal rows and "&version=259" for decimal ones.
    std::snprintf(version, sizeof version, hexadecimal ? "&version=%x" : "&version=%d", currentVersion);
    return "app_key=" + std::string(appKey) + version;
}

UpdateResult parseUpdateAnswer(std::string_view answer, int currentVersion, bool hexadecimal)
{
    UpdateResult result;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(answer.data(), answer.data() + answer.size(), &root, &errors) || !root.isObject()) return result;

    result.downloadAddress = memberText(root, "path");
    result.name = memberText(root, "name");
    result.versionName = memberText(root, "version_name");
    const std::string version = memberText(root, "version");
    // Hexadecimal rows show "V" plus the service's version text; decimal rows replace it with the
    // version name below.
    result.newVersionText = "V" + version;
    result.deviceId = memberInteger(root, "device_id");

    const int64_t serverVersion = parseVersion(version, hexadecimal);
    result.currentVersionText = formatVersion(currentVersion, hexadecimal);
    if (!hexadecimal) result.newVersionText = result.versionName;
    // Only a strictly greater offered version asks for an update; an equal or older one counts as
    // up to date.
    result.status = serverVersion > currentVersion ? kUpdateStatusNeeded : kUpdateStatusUpToDate;
    return result;
}

UpdateResult updateRequest(HttpClient& client, std::string_view serviceAddress, const std::string& extraCaFile,
                           std::string_view appKey, int currentVersion, bool hexadecimal)
{
    if (serviceAddress.empty()) {
        UpdateResult unreachable;
        unreachable.name = kOfflineMarker;
        return unreachable;
    }
    const std::string url = updateRequestUrl(serviceAddress);
    const std::string body = updateRequestBody(appKey, currentVersion, hexadecimal);

    client.resetClientSettings();
    client.settings().extraCaFile = extraCaFile;
    // The buffer is zero-filled, so a failed request that writes no text leaves an empty name.
    std::vector<char> answer(kAnswerBufferSize, '\0');
    // The body goes with its terminating zero, as the service has always received it.
    const int read = client.request("POST", url, reinterpret_cast<const uint8_t*>(body.c_str()), body.size() + 1,
                                    answer.data(), answer.size(), true);
    // On a zero or negative read the buffer holds the client's text, such as the offline marker,
    // taken up to its first zero byte.
    if (read <= 0) {
        UpdateResult nothingRead;
        nothingRead.name = answer.data();
        return nothingRead;
    }
    // Only the bytes actually read are parsed, not the whole buffer.
    return parseUpdateAnswer(std::string_view(answer.data(), static_cast<size_t>(read)), currentVersion, hexadecimal);
}

}  // namespace norvane
