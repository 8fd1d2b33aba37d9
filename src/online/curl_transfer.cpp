/*
 * Wraps one libcurl easy handle together with its request header list, both owned here and freed
 * in the destructor. The constructor runs libcurl's global set-up once per process and sets the
 * options shared by every transfer; the setters add per-transfer options. perform drives the
 * handle through a short-lived multi handle so that the wait for network activity can also watch a
 * stop event. The info queries read from the handle after perform.
 */
#include "online/curl_transfer.h"

#include "platform/event.h"

#include <mutex>

namespace norvane {
namespace {

// The longest wait for network activity between two looks at the transfer; the stop event wakes
// the wait earlier.
constexpr int kPollLimitMs = 1000;

void initialiseLibcurlOnce()
{
    static std::once_flag once;
    // call_once runs the global set-up a single time even when transfers are constructed on
    // several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlTransfer::CurlTransfer()
{
    initialiseLibcurlOnce();
    easy_ = curl_easy_init();
    if (easy_ == nullptr) return;
    // Without NOSIGNAL, libcurl may use signals for timeouts, which do not mix with a threaded
    // program.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // An address from a server answer must not reach local files or other protocols.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
}

CurlTransfer::~CurlTransfer()
{
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
}

void CurlTransfer::trustExtraAuthorities(const std::string& caFile)
{
    // The CA file replaces libcurl's bundle file; its CA folder (the system's store) stays in use.
    if (!caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, caFile.c_str());
}

void CurlTransfer::limitStall(uint32_t stallMs)
{
    if (stallMs == 0) return;
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Seconds are rounded up, so 1500 ms gives 2 s and 1 ms gives 1 s. The transfer then ends
    // after that long below 1 byte per second.
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>((stallMs + 999) / 1000));
}

bool CurlTransfer::setHeaders(const std::vector<std::string>& lines)
{
    curl_slist_free_all(headers_);
    headers_ = nullptr;
    for (const std::string& line : lines) {
        curl_slist* extended = curl_slist_append(headers_, line.c_str());
        // On failure the partial list is freed and the option cleared, so the handle sends no
        // custom headers and keeps no pointer to the freed list.
        if (extended == nullptr) {
            curl_slist_free_all(headers_);
            headers_ = nullptr;
            curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, nullptr);
            return false;
        }
        headers_ = extended;
    }
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    return true;
}

CURLcode CurlTransfer::perform(const Event* stop)
{
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi, easy_) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }

    CURLcode result = CURLE_FAILED_INIT;
    curl_waitfd stopWait{};
    // The event's descriptor becomes an extra wait descriptor, so curl_multi_poll returns as soon
    // as the event is signalled.
    if (stop != nullptr) {
        stopWait.fd = stop->fd();
        stopWait.events = CURL_WAIT_POLLIN;
    }
    for (;;) {
        // The stop check runs before every step, so a set event ends the transfer within one poll
        // period at most.
        if (stop != nullptr && stop->isSet()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        // A multi error leaves result at CURLE_FAILED_INIT.
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running == 0) {
            int left = 0;
            // Only a done message for this handle sets the result; with none, CURLE_FAILED_INIT is
            // returned.
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) result = message->data.result;
            }
            break;
        }
        if (curl_multi_poll(multi, stop != nullptr ? &stopWait : nullptr, stop != nullptr ? 1 : 0, kPollLimitMs, nullptr) !=
            CURLM_OK) {
            break;
        }
    }
    // The easy handle is detached before the multi handle is freed, so it stays usable for the
    // info queries.
    curl_multi_remove_handle(multi, easy_);
    curl_multi_cleanup(multi);
    return result;
}

long CurlTransfer::responseCode() const
{
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

int64_t CurlTransfer::announcedLength() const
{
    curl_off_t length = -1;
    // A failed query also yields -1, the same as no announced length.
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return -1;
    return length;
}

long CurlTransfer::requestSize() const
{
    long size = 0;
    curl_easy_getinfo(easy_, CURLINFO_REQUEST_SIZE, &size);
    return size;
}

}  // namespace norvane
