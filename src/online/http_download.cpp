// HttpClient::download: a HEAD for the size, then the GET written in 1024-byte chunks.
#include "online/curl_transfer.h"
#include "online/http_client.h"
#include "platform/debug_log.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace norvane {
namespace {

constexpr size_t kChunkSize = 1024;
constexpr long kMaxRedirects = 5;

// Writes what arrives to the file in whole chunks and reports each one, except the last: the end
// is reported once the file is in place.
class ChunkSink {
public:
    ChunkSink(int fd, int64_t headLength, const HttpClient::Progress& progress, const CurlTransfer& transfer)
        : fd_(fd), headLength_(headLength), progress_(progress), transfer_(transfer)
    {
    }

    static size_t write(char* data, size_t size, size_t count, void* context)
    {
        auto& sink = *static_cast<ChunkSink*>(context);
        const size_t length = size * count;
        if (!sink.started_ && !sink.start()) return 0;
        for (size_t offset = 0; offset < length;) {
            const size_t taken = std::min(length - offset, kChunkSize - sink.filled_);
            std::memcpy(sink.chunk_.data() + sink.filled_, data + offset, taken);
            sink.filled_ += taken;
            offset += taken;
            if (sink.filled_ == kChunkSize && !sink.flush(true)) return 0;
        }
        return length;
    }

    // Writes the last partial chunk, unreported: the end is reported once the file is in place.
    // False when the file could not take it.
    bool finish() { return filled_ == 0 || flush(false); }

    bool failed() const { return failed_; }
    int64_t received() const { return received_; }
    // The size the server announced for this transfer (the GET's own, else the HEAD's); -1 when
    // it announced none.
    int64_t expected() const { return expected_; }
    // The total to report for the bytes so far: unknown once more arrived than announced.
    double reportedTotal() const
    {
        return expected_ >= 0 && received_ <= expected_ ? static_cast<double>(expected_) : -1.0;
    }

private:
    bool start()
    {
        started_ = true;
        // An error page is not the file.
        if (transfer_.responseCode() >= 400) {
            failed_ = true;
            return false;
        }
        const int64_t getLength = transfer_.announcedLength();
        expected_ = getLength >= 0 ? getLength : headLength_;
        return true;
    }

    bool flush(bool report)
    {
        size_t written = 0;
        while (written < filled_) {
            const ssize_t result = ::write(fd_, chunk_.data() + written, filled_ - written);
            if (result < 0 && errno == EINTR) continue;
            if (result <= 0) {
                failed_ = true;
                return false;
            }
            written += static_cast<size_t>(result);
        }
        received_ += static_cast<int64_t>(filled_);
        filled_ = 0;
        if (report && progress_ && received_ != expected_) progress_(reportedTotal(), static_cast<double>(received_));
        return true;
    }

    int fd_;
    int64_t headLength_;
    const HttpClient::Progress& progress_;
    const CurlTransfer& transfer_;
    std::array<char, kChunkSize> chunk_{};
    size_t filled_ = 0;
    int64_t received_ = 0;
    int64_t expected_ = -1;
    bool started_ = false;
    bool failed_ = false;
};

// The common options of the two requests of a download: HTTP/1.1, fresh from the server, no user
// agent, no proxy, redirects followed but never from https to plain http.
void prepareDownloadRequest(CurlTransfer& transfer, const std::string& url, const HttpClient::Settings& settings)
{
    CURL* easy = transfer.handle();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    const bool secure = url.compare(0, 8, "https://") == 0 || url.compare(0, 8, "HTTPS://") == 0;
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
    transfer.limitStall(std::max(settings.sendTimeoutMs, settings.receiveTimeoutMs));
    transfer.trustExtraAuthorities(settings.extraCaFile);
    transfer.setHeaders({"Cache-Control: no-cache", "Pragma: no-cache"});
}

}  // namespace

bool HttpClient::download(const std::string& url, const std::string& path, const Progress& progress)
{
    const auto fail = [&](double received) {
        if (progress) progress(0.0, received);
        return false;
    };
    if (url.empty() || path.empty()) {
        lastError_ = kErrorPathNotFound;
        return fail(0);
    }

    int64_t headLength = -1;
    {
        CurlTransfer head;
        if (!head.valid()) return fail(0);
        prepareDownloadRequest(head, url, settings_);
        curl_easy_setopt(head.handle(), CURLOPT_NOBODY, 1L);
        if (head.perform(stop_) == CURLE_OK && head.responseCode() < 400) headLength = head.announcedLength();
    }

    CurlTransfer get;
    if (!get.valid()) return fail(0);
    prepareDownloadRequest(get, url, settings_);
    std::string partPath = path + ".XXXXXX";
    const int fd = ::mkstemp(partPath.data());
    if (fd < 0) {
        lastError_ = static_cast<uint32_t>(errno);
        debugLogf("download: %s cannot be created (%s)", partPath.c_str(), std::strerror(errno));
        return fail(0);
    }
    ChunkSink sink(fd, headLength, progress, get);
    curl_easy_setopt(get.handle(), CURLOPT_WRITEFUNCTION, &ChunkSink::write);
    curl_easy_setopt(get.handle(), CURLOPT_WRITEDATA, &sink);
    const CURLcode result = get.perform(stop_);

    bool complete = result == CURLE_OK && !sink.failed() && get.responseCode() < 400 && sink.finish();
    if (complete && sink.received() == 0) complete = false;  // nothing to install
    if (complete && sink.expected() >= 0 && sink.received() != sink.expected()) {
        debugLogf("download: %lld of %lld bytes arrived", static_cast<long long>(sink.received()),
                  static_cast<long long>(sink.expected()));
        complete = false;
    }
    complete = ::close(fd) == 0 && complete;
    if (complete && std::rename(partPath.c_str(), path.c_str()) != 0) complete = false;
    if (!complete) {
        if (result != CURLE_OK) lastError_ = static_cast<uint32_t>(result);
        ::unlink(partPath.c_str());
        return fail(static_cast<double>(sink.received()));
    }
    if (progress) progress(static_cast<double>(sink.received()), static_cast<double>(sink.received()));
    return true;
}

}  // namespace norvane
