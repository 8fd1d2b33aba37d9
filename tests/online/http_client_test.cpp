// The HTTP client against a real local server: the request as the service receives it, the
// offline marker, the answer limit, downloads in 1024-byte chunks and certificate checks.
#include "online/http_client.h"

#include "local_http_server.h"
#include "online_test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace norvane {
namespace {

using Reports = std::vector<std::pair<double, double>>;

// Repeats a to z, so bytes(8) equals the first 8 bytes of bytes(5000).
std::string bytes(size_t count)
{
    std::string data(count, '\0');
    for (size_t index = 0; index < count; ++index) data[index] = static_cast<char>('a' + index % 26);
    return data;
}

// A port on 127.0.0.1 that nobody listens on.
int closedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 lets the system choose a free port; getsockname reads which one, and the
    // socket is closed so nothing listens there.
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

TEST(HttpClientTest, HeaderTextNamesTheBodyLengthTheFormTypeAndTheServiceFormat)
{
    // The length argument becomes the Content-Length value.
    EXPECT_EQ(HttpClient::requestHeaderText(42),
              "Content-Length: 42\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "\r\nAccept:application/prs.Zelmo.v1+json\r\n");
}

TEST(HttpClientTest, PostArrivesWithItsHeadersAndTheWholeBody)
{
    test::LocalHttpServer service;
    httplib::Request received;
    service.server().Post("/api/updates", [&](const httplib::Request& request, httplib::Response& response) {
        received = request;
        response.set_content("{\"name\":\"KB\"}", "application/json");
    });
    service.start();

    HttpClient client;
    // The length 20 includes the string's terminating zero, so the body sent carries it and
    // Content-Length reads 20.
    const std::string body("app_key=K&version=1", 20);  // with its terminating zero
    char answer[64] = {};
    // The result is the number of answer bytes read; the method is given in lower case here and
    // still arrives as POST.
    const int read = client.request("post", service.address() + "/api/updates", reinterpret_cast<const uint8_t*>(body.data()),
                                    body.size(), answer, sizeof answer, true);

    EXPECT_EQ(read, 13);
    // The answer is zero-filled beforehand, so the 13 bytes read compare as a string.
    EXPECT_STREQ(answer, "{\"name\":\"KB\"}");
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, body);
    EXPECT_EQ(received.get_header_value("Content-Length"), "20");
    EXPECT_EQ(received.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received.get_header_value("Accept"), "application/prs.Zelmo.v1+json");
    EXPECT_EQ(received.get_header_value("User-Agent"), "WinHTTP Client/1.0");
    EXPECT_EQ(client.lastError(), 0u);
}

TEST(HttpClientTest, RequestsThatCannotStartGiveMinusOneAndTheirError)
{
    struct Case {
        const char* method;
        std::string url;
        uint32_t error;
    };
    // Lower-case post works, but put and an empty method give invalid parameter and an empty URL
    // gives path not found; each returns -1 and leaves the answer buffer as it was.
    const Case cases[] = {
        {"put", "http://127.0.0.1:1/api/updates", kErrorInvalidParameter},
        {"", "http://127.0.0.1:1/api/updates", kErrorInvalidParameter},
        {"GET", "", kErrorPathNotFound},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.method);
        HttpClient client;
        // Filled with a marker so the check below shows the buffer was not written.
        char answer[32] = "untouched";
        EXPECT_EQ(client.request(testCase.method, testCase.url, nullptr, 0, answer, sizeof answer, true), -1);
        EXPECT_EQ(client.lastError(), testCase.error);
        EXPECT_STREQ(answer, "untouched");
    }
}

TEST(HttpClientTest, UnreachableServerLeavesTheOfflineMarkerAndNoBytes)
{
    HttpClient client;
    char answer[32] = {};
    // An unreachable server gives 0, not -1: the offline marker is written into the answer and the
    // last error is nonzero.
    EXPECT_EQ(client.request("POST", "http://127.0.0.1:" + std::to_string(closedPort()) + "/api/updates", nullptr, 0, answer,
                             sizeof answer, true),
              0);
    EXPECT_STREQ(answer, "NO_LINK_SERVER");
    EXPECT_NE(client.lastError(), 0u);
}

TEST(HttpClientTest, AnswerStopsWhenTheBufferIsFullAndKeepsItsLastByteZero)
{
    test::LocalHttpServer service;
    service.server().Get("/long", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(bytes(5000), "text/plain");
    });
    service.start();

    HttpClient client;
    // Nine bytes filled with x rather than zero: 8 are read and the client writes the ninth as the
    // terminating zero itself.
    char answer[9];
    std::fill(std::begin(answer), std::end(answer), 'x');
    EXPECT_EQ(client.request("GET", service.address() + "/long", nullptr, 0, answer, sizeof answer, false), 8);
    EXPECT_EQ(std::string(answer), bytes(8));
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override { service.start(); }

    bool download(const std::string& path, Reports& reports)
    {
        HttpClient client;
        // Each progress call records the total and the bytes received so far.
        return client.download(service.address() + path, target(),
                               [&](double total, double received) { reports.emplace_back(total, received); });
    }
    // The download goes to a file named installer in the scratch folder.
    std::string target() const { return folder.file("installer"); }

    test::ScratchFolder folder;
    test::LocalHttpServer service;
};

TEST_F(DownloadTest, ReportsEvery1024BytesAndTheEnd)
{
    service.server().Get("/file", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(bytes(2500), "application/octet-stream");
    });
    Reports reports;
    ASSERT_TRUE(download("/file", reports));
    // 2500 bytes report at 1024 and 2048, then once more at the end with 2500.
    EXPECT_EQ(reports, (Reports{{2500, 1024}, {2500, 2048}, {2500, 2500}}));
    EXPECT_EQ(test::readFile(target()), bytes(2500));
}

// Without a Content-Length the file is read to its end; its size is unknown (-1) until then.
TEST_F(DownloadTest, WithoutAnnouncedSizeArrivesWhole)
{
    service.server().Get("/file", [](const httplib::Request&, httplib::Response& response) {
        // Sent as 1500 then 1000 bytes with no Content-Length; offset is the number of bytes sent
        // so far.
        response.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            const std::string data = bytes(2500);
            if (offset == 0) sink.write(data.data(), 1500);
            if (offset == 1500) sink.write(data.data() + 1500, 1000);
            if (offset == 2500) sink.done();
            return true;
        });
    });
    Reports reports;
    ASSERT_TRUE(download("/file", reports));
    // With no size known the total stays -1 until the end, when it becomes the 2500 bytes actually
    // received.
    EXPECT_EQ(reports, (Reports{{-1, 1024}, {-1, 2048}, {2500, 2500}}));
    EXPECT_EQ(test::readFile(target()), bytes(2500));
}

TEST_F(DownloadTest, FailuresReportTotalZeroAndLeaveNoFile)
{
    // Announces 5000 bytes and ends after 2500.
    service.server().Get("/short", [](const httplib::Request&, httplib::Response& response) {
        // The provider fails once 2500 of the 5000 announced bytes are sent, so the body ends
        // short.
        response.set_content_provider(5000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= 2500) return false;
            const std::string data = bytes(2500);
            sink.write(data.data(), data.size());
            return true;
        });
    });
    // The HEAD announces a size the unannounced GET falls short of.
    service.server().Get("/short-of-head", [](const httplib::Request& request, httplib::Response& response) {
        // HEAD requests are answered by this GET handler; this branch announces 4096 bytes without
        // sending a body.
        if (request.method == "HEAD") {
            response.set_content_provider(4096, "application/octet-stream",
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        // The GET itself sends 7 bytes with no length, short of the 4096 the HEAD announced.
        response.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) sink.write("partial", 7);
            else sink.done();
            return true;
        });
    });
    service.server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("not here", "text/plain");
    });

    // Each failure ends with a report whose total is 0 and leaves the scratch folder empty, with
    // no partial file.
    for (const char* path : {"/short", "/short-of-head", "/missing"}) {
        SCOPED_TRACE(path);
        Reports reports;
        EXPECT_FALSE(download(path, reports));
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().first, 0);
        EXPECT_FALSE(std::filesystem::exists(target()));
        EXPECT_TRUE(folder.names().empty()) << "no partial file stays";
    }
}

class CertificateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // make builds an authority, a certificate signed by it and the certificate's key in the
        // folder with openssl; the server then uses the certificate and key.
        certificates = test::TestCertificates::make(folder.path());
        ASSERT_TRUE(certificates.ok()) << "openssl could not make the test certificates";
        service = std::make_unique<test::LocalHttpServer>(certificates.certificate, certificates.key);
        service->server().Post("/api/updates", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{}", "application/json");
        });
        service->start(true);
    }

    test::ScratchFolder folder;
    test::TestCertificates certificates;
    std::unique_ptr<test::LocalHttpServer> service;
};

// The server's certificate comes from an authority of its own: accepted only when that authority is
// configured, and then only for the name the certificate was made for.
TEST_F(CertificateTest, UnknownAuthorityOrWrongNameCountsAsUnreachable)
{
    struct Case {
        bool authorityConfigured;
        const char* host;
        bool reachable;
    };
    const Case cases[] = {
        {false, "127.0.0.1", false},
        {true, "127.0.0.1", true},
        {true, "localhost", false},
    };
    // A refused certificate is no error return: the call gives 0 bytes and the offline marker, as
    // for a server nobody listens on.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.host) + (testCase.authorityConfigured ? " with CA" : " without CA"));
        HttpClient client;
        // extraCaFile makes the client accept certificates from the test authority; localhost
        // still fails because the certificate was made for 127.0.0.1.
        if (testCase.authorityConfigured) client.settings().extraCaFile = certificates.authority;
        char answer[32] = {};
        const int read = client.request("POST", service->address(testCase.host) + "/api/updates", nullptr, 0, answer,
                                        sizeof answer, true);
        EXPECT_EQ(read, testCase.reachable ? 2 : 0);
        EXPECT_STREQ(answer, testCase.reachable ? "{}" : "NO_LINK_SERVER");
    }
}

}  // namespace
}  // namespace norvane
