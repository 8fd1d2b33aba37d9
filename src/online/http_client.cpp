/*
 * Sends one GET or POST through libcurl and copies the answer into a buffer the caller owns.
 * request() checks the method and URL, sets up a CurlTransfer from the client's settings (user
 * agent, time limits, extra CA file, optional proxy), splits the fixed header text into lines with
 * headerLines, and lets AnswerSink copy what arrives until the buffer is full. It returns the byte
 * count, 0 with the offline marker when no request bytes went out, or -1 when it never started.
 * request() sets lastError_ but never clears it; resetClientSettings sets it back to 0.
 */
#include "online/http_client.h"

#include "online/curl_transfer.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace norvane {
namespace {

constexpr const char* kUserAgent = "WinHTTP Client/1.0";
constexpr uint32_t kConnectTimeoutMs = 60000;
constexpr uint32_t kSendTimeoutMs = 30000;
constexpr uint32_t kReceiveTimeoutMs = 30000;

// The answer is appended to the caller's buffer, whose last byte stays 0; reading stops once it
// is full.
struct AnswerSink {
    char* buffer;
    size_t capacity;  // bytes that may be written, the terminating zero excluded
    size_t used = 0;
    bool full = false;

    // libcurl's write callback. Example: answerSize 5 gives capacity 4; a 6-byte piece copies 4
    // bytes, puts the zero at index 4, marks the sink full and returns 4, so libcurl stops the
    // transfer with CURLE_WRITE_ERROR.
    static size_t write(char* data, size_t size, size_t count, void* context)
    {
        auto& sink = *static_cast<AnswerSink*>(context);
        const size_t length = size * count;
        const size_t taken = std::min(length, sink.capacity - sink.used);
        std::memcpy(sink.buffer + sink.used, data, taken);
        sink.used += taken;
        sink.buffer[sink.used] = '\0';
        if (taken < length) sink.full = true;
        // Less than offered ends the transfer.
        return taken;
    }
};

// Splits at each CRLF and drops empty pieces, so "A\r\n\r\nB\r\n" gives {"A", "B"}; the blank line
// inside requestHeaderText never reaches libcurl.
std::vector<std::string> headerLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Copies as much of the marker as fits and always ends it with a zero; a null or zero-size buffer
// is left untouched.
void writeOfflineMarker(char* answer, size_t answerSize)
{
    if (answer == nullptr || answerSize == 0) return;
    const size_t length = std::min(kOfflineMarker.size(), answerSize - 1);
    std::memcpy(answer, kOfflineMarker.data(), length);
    answer[length] = '\0';
}

}  // namespace

HttpClient::HttpClient(const Event* stop) : stop_(stop)
{
    resetClientSettings();
}

void HttpClient::resetClientSettings()
{
    // Starting from Settings{} clears the proxy, its credentials and the extra CA file before the
    // defaults go in.
    settings_ = Settings{};
    settings_.userAgent = kUserAgent;
    settings_.connectTimeoutMs = kConnectTimeoutMs;
    settings_.sendTimeoutMs = kSendTimeoutMs;
    settings_.receiveTimeoutMs = kReceiveTimeoutMs;
    lastError_ = 0;
}

std::string HttpClient::requestHeaderText(size_t bodyLength)
{
    return "Content-Length: " + std::to_string(bodyLength) +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "\r\nAccept:application/prs.Zelmo.v1+json\r\n";
}

int HttpClient::request(std::string_view method, const std::string& url, const uint8_t* body, size_t bodyLength,
                        char* answer, size_t answerSize, bool useProxySetting)
{
    // The length is checked first, so "GETS" or "POS" are rejected even though their first letters
    // match.
    const bool isGet = method.size() == 3 && strncasecmp(method.data(), "GET", 3) == 0;
    const bool isPost = method.size() == 4 && strncasecmp(method.data(), "POST", 4) == 0;
    if (!isGet && !isPost) {
        lastError_ = kErrorInvalidParameter;
        return -1;
    }
    if (url.empty()) {
        lastError_ = kErrorPathNotFound;
        return -1;
    }
    CurlTransfer transfer;
    if (!transfer.valid()) return -1;
    CURL* easy = transfer.handle();
    // The buffer is cleared only after the early returns, so a -1 leaves it as the caller passed
    // it.
    if (answer != nullptr && answerSize > 0) answer[0] = '\0';

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeoutMs));
    // The stall limit is the larger of the send and receive limits, 30000 ms with the defaults.
    transfer.limitStall(std::max(settings_.sendTimeoutMs, settings_.receiveTimeoutMs));
    // The answer is small: the whole exchange is bounded by the sum of the limits.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(settings_.connectTimeoutMs) + settings_.sendTimeoutMs + settings_.receiveTimeoutMs);
    transfer.trustExtraAuthorities(settings_.extraCaFile);

    // The request headers as one text; libcurl takes them line by line. "Expect:" keeps libcurl
    // from waiting for a "100 Continue" before a larger body.
    std::vector<std::string> lines = headerLines(requestHeaderText(bodyLength));
    lines.emplace_back("Expect:");
    if (!transfer.setHeaders(lines)) lastError_ = CURLE_OUT_OF_MEMORY;

    // Gives libcurl a non-null data pointer when no body was passed, so a POST of length 0 goes
    // out empty.
    static const uint8_t kNoBody = 0;
    if (isPost || bodyLength > 0) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodyLength));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body != nullptr ? body : &kNoBody);
        // A GET with a body keeps its verb.
        if (isGet) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    // Credentials are set only together with a proxy name, and a password only together with a
    // user name.
    if (useProxySetting && !settings_.proxyName.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXY, settings_.proxyName.c_str());
        if (!settings_.proxyUserName.empty()) {
            curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, settings_.proxyUserName.c_str());
            if (!settings_.proxyPassword.empty()) curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, settings_.proxyPassword.c_str());
        }
    }

    // One byte is held back for the terminating zero: answerSize 1 gives capacity 0.
    AnswerSink sink{answer, answer != nullptr && answerSize > 0 ? answerSize - 1 : 0};
    char scratch[1];
    // Without an answer buffer, write() still has one byte to put its zero in; with capacity 0 the
    // first data ends the transfer.
    if (sink.buffer == nullptr) sink.buffer = scratch;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AnswerSink::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);

    const CURLcode result = transfer.perform(stop_);
    // A write error caused by a full buffer is the normal end of a long answer, so lastError_
    // keeps its earlier value.
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && sink.full)) lastError_ = static_cast<uint32_t>(result);
    // A request size of 0 means nothing was sent, whatever libcurl's result was; the caller gets
    // the marker instead of an empty text.
    if (transfer.requestSize() == 0) {
        writeOfflineMarker(answer, answerSize);
        return 0;
    }
    // Clamped so that the byte count fits the int return type.
    return static_cast<int>(std::min<size_t>(sink.used, static_cast<size_t>(INT32_MAX)));
}

}  // namespace norvane
