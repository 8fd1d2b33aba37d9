#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace norvane::test {

// A real HTTP (or HTTPS) server on 127.0.0.1 and a port of its own, running on a thread for the
// life of the object. Tests add their routes to server() before start().
class LocalHttpServer {
public:
    LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {}
    // HTTPS with the certificate and key files.
    LocalHttpServer(const std::string& certificate, const std::string& key)
        : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()))
    {
    }
    ~LocalHttpServer()
    {
        release();
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return *server_; }

    // Listens (connections wait from here on) and serves; the address is then "http://127.0.0.1:<port>" (or https).
    void start(bool secure = false)
    {
        port_ = server_->bind_to_any_port("127.0.0.1");
        scheme_ = secure ? "https" : "http";
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    int port() const { return port_; }
    std::string address(const std::string& host = "127.0.0.1") const
    {
        return scheme_ + "://" + host + ":" + std::to_string(port_);
    }

    // Handlers that hold their answer call holdUntilReleased(); release() lets them go (also at
    // the end, so the server can stop).
    bool holdUntilReleased(int limitMs = 10000)
    {
        std::unique_lock lock(mutex_);
        ++held_;
        heldChanged_.notify_all();
        return released_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return releasedFlag_; });
    }
    bool waitUntilHeld(int limitMs = 10000)
    {
        std::unique_lock lock(mutex_);
        return heldChanged_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return held_ > 0; });
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        releasedFlag_ = true;
        released_.notify_all();
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::string scheme_ = "http";
    std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable heldChanged_;
    int held_ = 0;
    bool releasedFlag_ = false;
};

// A certificate authority and a server certificate for 127.0.0.1 signed by it, made with the
// openssl command in a folder of the caller's.
struct TestCertificates {
    std::string authority;  // the CA's certificate (PEM)
    std::string certificate;
    std::string key;

    static TestCertificates make(const std::string& folder)
    {
        TestCertificates files{folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string commands =
            "cd '" + folder + "' && "
            "openssl req -x509 " + key + " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Norvane Test CA' && "
            "openssl req " + key + " -keyout server.key -out server.csr -subj '/CN=127.0.0.1' && "
            "printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > server.ext && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
            "-extfile server.ext";
        if (std::system(("(" + commands + ") >/dev/null 2>&1").c_str()) != 0) return {};
        return files;
    }
    bool ok() const { return !authority.empty() && std::filesystem::exists(certificate); }
};

}  // namespace norvane::test
