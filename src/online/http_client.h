#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace norvane {

class Event;

// Written to the start of the answer buffer when a request could not be sent (no route, refused
// connection, failed certificate check, ...). Callers test the answer text for it.
inline constexpr std::string_view kOfflineMarker = "NO_LINK_SERVER";

// Error codes of lastError that do not come from libcurl.
inline constexpr uint32_t kErrorInvalidParameter = 87;  // a method other than GET or POST
inline constexpr uint32_t kErrorPathNotFound = 3;       // an empty URL

// A small synchronous HTTP client on libcurl for the update feature: one form request whose
// answer is read into the caller's buffer, and one file download with progress reports. It runs
// on the caller's (worker) thread; each worker keeps its own client.
//
// Every transfer is bounded: connecting and stalled transfers have time limits, and a stop event
// given at construction ends a transfer as soon as it is set, so a worker stops in time.
//
// Certificates and host names of https servers are always checked against the system's trust
// store (plus the extra CA file of the settings); a failed check counts as an unreachable server.
class HttpClient {
public:
    struct Settings {
        std::string userAgent;
        // Used by request() when its use-proxy-setting flag is on; empty: the desktop's proxy
        // from the usual environment variables (http_proxy, https_proxy, no_proxy).
        std::string proxyName;
        std::string proxyUserName;
        std::string proxyPassword;
        // A PEM file of certificate authorities trusted besides the system's, for a private or
        // test service; empty: the system's only.
        std::string extraCaFile;
        // Finding the host counts toward the connect limit.
        uint32_t connectTimeoutMs = 0;
        uint32_t sendTimeoutMs = 0;
        uint32_t receiveTimeoutMs = 0;
    };

    // Progress of a download after every 1024 bytes and at the end: (total, received). total is
    // the announced size, -1 while the server announced none (at the end of such a download
    // total equals received), and 0 when the download failed.
    using Progress = std::function<void(double total, double received)>;

    // stop may be null; otherwise it must outlive the client.
    explicit HttpClient(const Event* stop = nullptr);

    // User agent "WinHTTP Client/1.0", no proxy, no extra CA file, 60000 ms to connect, 30000 ms
    // to send and to receive; last error 0.
    void resetClientSettings();
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    uint32_t lastError() const { return lastError_; }

    // Sends a GET or POST (method compared without regard to case) with the body and the
    // request headers below, and appends the answer to the buffer, which always keeps a
    // terminating zero. Returns the number of answer bytes read; 0 with the offline marker in the
    // buffer when the request could not be sent; -1 when it could not start (bad method: last
    // error 87; empty URL: last error 3).
    int request(std::string_view method, const std::string& url, const uint8_t* body, size_t bodyLength, char* answer,
                size_t answerSize, bool useProxySetting);

    // Downloads the resource (a HEAD for its size, then a GET) to the file, without a proxy.
    // The file appears only when the download is complete: it is written beside the target and
    // renamed over it at the end. A download fails on an error status, on a read error, when
    // stopped, or when it ends short of the size the server announced. True when complete.
    bool download(const std::string& url, const std::string& path, const Progress& progress);

    // The request header text: "Content-Length: " and the body length, the form content type and
    // "Accept:application/prs.Zelmo.v1+json".
    static std::string requestHeaderText(size_t bodyLength);

private:
    const Event* stop_;
    Settings settings_;
    uint32_t lastError_ = 0;
};

}  // namespace norvane
