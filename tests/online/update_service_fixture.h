/*
 * Gives the online tests two fixed update rows, a local update service that answers update checks
 * and serves download files, and a session configuration aimed at it. A test builds UpdateService,
 * which registers its routes and starts listening in the constructor, then sets answers with
 * answer() and files with serveFile(). It then passes server.address() to sessionConfig(). The
 * handlers run on the server's thread and share the maps and counters with the test under one
 * mutex, so answers and files may be added after start. With holding on, answers or second halves
 * of files wait in holdUntilReleased until server.release().
 */
#pragma once

#include "local_http_server.h"
#include "online/update_row.h"
#include "online/update_session.h"
#include "online_test_support.h"

#include <map>
#include <string>

namespace norvane::test {

// The update rows the tests ask about: the keyboard (hexadecimal, 0x0102) and the software
// (decimal, 10).
inline UpdateRow keyboardRow()
{
    UpdateRow row;
    // Format 1 is the hexadecimal format, so 0x0102 is asked about and shown as "0102".
    row.versionFormat = 1;
    row.currentVersion = 0x0102;
    row.vendorName = "ZELMO";
    row.chipModel = "RP72Q30B";
    row.shortName = "KB";
    row.displayName = "KB";
    return row;
}

inline UpdateRow softwareRow()
{
    UpdateRow row;
    row.currentVersion = 10;
    row.vendorName = "ZELMO";
    row.chipModel = "ALL";
    row.shortName = "Norvane RT-C350";
    row.displayName = "AP";
    row.versionText = "V0102";
    return row;
}

// A local update service: answers "/api/updates" with the answer set for the request's app key
// (an empty object for others) and serves files under "/files/".
class UpdateService {
public:
    explicit UpdateService(bool holdAnswers = false)
    {
        // The hold comes before the lock, so a held request never blocks answer(), bodies() or the
        // file route.
        server.server().Post("/api/updates", [this, holdAnswers](const httplib::Request& request, httplib::Response& response) {
            if (holdAnswers) server.holdUntilReleased();
            const std::string key = formValue(request.body, "app_key");
            std::lock_guard lock(mutex_);
            bodies_.push_back(request.body);
            const auto answer = answers_.find(key);
            // An unknown app key gets an empty object, not an error status.
            response.set_content(answer != answers_.end() ? answer->second : "{}", "application/json");
        });
        // The capture after "/files/" is the whole file name used as the key into files_.
        server.server().Get(R"(/files/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++fileRequests_;
            const auto file = files_.find(request.matches[1]);
            if (file == files_.end()) {
                response.status = 404;
                return;
            }
            // The flag applies to every file, and the last serveFile call sets it.
            if (holdFiles_) {
                response.set_content_provider(file->second.size(), "application/octet-stream",
                                              [this, content = file->second](size_t offset, size_t, httplib::DataSink& sink) {
                                                  // Half now, the rest once released.
                                                  if (offset > 0) server.holdUntilReleased();
                                                  // For the 8000-byte file in the tests: 4000 bytes at
                                                  // offset 0; then, after release, 8000 - 4000 = 4000.
                                                  // Once released, holdUntilReleased returns at once
                                                  // for any later call.
                                                  const size_t half = offset == 0 ? content.size() / 2 : content.size() - offset;
                                                  sink.write(content.data() + offset, half);
                                                  return true;
                                              });
            } else {
                response.set_content(file->second, "application/octet-stream");
            }
        });
        server.start();
    }

    void answer(const UpdateRow& row, const std::string& json)
    {
        std::lock_guard lock(mutex_);
        // Answers are keyed by the row's app key, and a later answer for the same row replaces the
        // earlier one.
        answers_[row.appKey()] = json;
    }
    void serveFile(const std::string& name, const std::string& content, bool holdSecondHalf = false)
    {
        std::lock_guard lock(mutex_);
        files_[name] = content;
        holdFiles_ = holdSecondHalf;
    }
    std::string fileAddress(const std::string& name) const { return server.address() + "/files/" + name; }
    int fileRequests() const
    {
        std::lock_guard lock(mutex_);
        return fileRequests_;
    }
    std::vector<std::string> bodies() const
    {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

private:
    static std::string formValue(const std::string& body, const std::string& name)
    {
        // Example: "app_key=K&version=102" gives a start of 0, a value start of 8 and '&' at 9, so
        // "K". Without '&' the length is huge and substr stops at the end. A body without the name
        // gives an empty key.
        const size_t start = body.find(name + "=");
        if (start == std::string::npos) return {};
        const size_t valueStart = start + name.size() + 1;
        return body.substr(valueStart, body.find('&', valueStart) - valueStart);
    }

    // mutable, so the const getters can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> bodies_;
    bool holdFiles_ = false;
    int fileRequests_ = 0;

public:
    // Last, so that it stops (and its handlers end) before the state they use goes.
    LocalHttpServer server;
};

// The configuration of a session against the service, with its files in a scratch folder.
inline UpdateSessionConfig sessionConfig(const ScratchFolder& folder, const std::string& serviceAddress)
{
    UpdateSessionConfig config;
    // An empty address leaves the session with no service, as the no-service tests need.
    config.service.address = serviceAddress;
    // Both paths lie in the scratch folder, so downloads and the last-check date vanish with it.
    config.downloadFolder = folder.file("UpdateData/");
    config.lastCheckPath = folder.file("updatetime.config");
    return config;
}

}  // namespace norvane::test
