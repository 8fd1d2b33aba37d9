#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

class Event;

// One libcurl transfer: the easy handle with its header list, set up with the options every
// transfer of the program shares (http and https only, certificates and host names verified, no
// signals), and run to its end on the calling thread.
class CurlTransfer {
public:
    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // False when libcurl could not make a handle; nothing else works then.
    bool valid() const { return easy_ != nullptr; }
    CURL* handle() const { return easy_; }

    // Trusts the certificate authorities of the PEM file besides the system's trust store.
    void trustExtraAuthorities(const std::string& caFile);
    // Ends a transfer that moves no byte for this long (0: no such limit).
    void limitStall(uint32_t stallMs);
    // Replaces the request headers; false when the list could not be built.
    bool setHeaders(const std::vector<std::string>& lines);

    // Runs the transfer to its end. A stop event that is set ends it at once with
    // CURLE_ABORTED_BY_CALLBACK: the wait for network activity also wakes on the event.
    CURLcode perform(const Event* stop);

    long responseCode() const;
    // The size the server announced; -1 when it announced none.
    int64_t announcedLength() const;
    // Bytes of request the transfer sent (0 when it never got as far as sending).
    long requestSize() const;

private:
    CURL* easy_;
    curl_slist* headers_ = nullptr;
};

}  // namespace norvane
