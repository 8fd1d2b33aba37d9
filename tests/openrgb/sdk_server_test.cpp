/*
 * Drives an SdkServer over real loopback TCP connections from Client sockets, with DemoHost
 * standing in for the host the server calls back. Each test builds the host and the server, links
 * them through host.server because the server takes the host at construction, and calls start(0)
 * before any client connects. Requests go out as fixed byte strings. Replies are checked by their
 * size, by their exact bytes or through countIn. DemoHost's mutex and condition variable let the
 * test thread block until the server has made the callback it expects.
 */
#include "models/openrgb/sdk_server.h"
#include "loopback_connection.h"
#include "openrgb_test_support.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace norvane::openrgb {
namespace {

using namespace std::chrono_literals;
using test::hex;

// Publishes the demo keyboard whenever asked, and records what the clients chose.
class DemoHost final : public SdkServerHost {
public:
    // Left null until the test sets it after building the server; while it is null,
    // refreshRequested only counts.
    SdkServer* server = nullptr;
    bool answerRefresh = true;

    // Counts every request; with answerRefresh set it publishes one demo keyboard, which is why
    // the count tests expect 1.
    void refreshRequested() override
    {
        std::lock_guard lock(mutex_);
        ++refreshes_;
        if (answerRefresh && server != nullptr) server->publish({test::demoKeyboard()});
    }
    // Keeps only the latest update, replacing any earlier one, and wakes waitForColours.
    void coloursChanged(size_t controller, std::span<const Rgb> colours) override
    {
        std::lock_guard lock(mutex_);
        lastColours_ = {controller, std::vector<Rgb>(colours.begin(), colours.end())};
        changed_.notify_all();
    }
    void modeChosen(size_t, size_t modeIndex, const ModeDescription&) override
    {
        std::lock_guard lock(mutex_);
        modes_.push_back(modeIndex);
        changed_.notify_all();
    }

    // Blocks up to five seconds for a first colour update and returns nullopt if none came, so a
    // lost update fails the test instead of hanging it.
    std::optional<std::pair<size_t, std::vector<Rgb>>> waitForColours()
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 5s, [&] { return lastColours_.has_value(); });
        return lastColours_;
    }
    int refreshes()
    {
        std::lock_guard lock(mutex_);
        return refreshes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int refreshes_ = 0;
    std::optional<std::pair<size_t, std::vector<Rgb>>> lastColours_;
    std::vector<size_t> modes_;
};

// A plain TCP client of the server.
class Client : public norvane::test::LoopbackConnection {
public:
    using LoopbackConnection::LoopbackConnection;

    // An ASSERT inside a void helper ends only this helper on failure, not the calling test.
    void send(const std::vector<uint8_t>& bytes) { ASSERT_TRUE(sendAll(bytes)); }
    std::vector<uint8_t> read(size_t count, std::chrono::milliseconds limit = 3000ms) { return LoopbackConnection::read(count, limit); }
    // True when the server closed the connection within the time.
    bool closedWithin(std::chrono::milliseconds limit)
    {
        // Anything the server still sends is read and thrown away; only recv returning 0 (an
        // orderly close) or an error counts as closed, while the deadline running out or poll
        // failing gives false.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd readable{fd(), POLLIN, 0};
            // poll is given only the time left, so the whole loop keeps to one limit however many
            // reads it makes.
            if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
            uint8_t buffer[4096];
            const ssize_t received = ::recv(fd(), buffer, sizeof buffer, 0);
            if (received <= 0) return true;
        }
    }
};

// The two version requests differ only in their last four bytes; the device-list test needs the
// server to answer each of them with 20 bytes.
const std::vector<uint8_t> kVersion4Request = hex("4F 52 47 42 00 00 00 00 28 00 00 00 04 00 00 00 04 00 00 00");
const std::vector<uint8_t> kVersion0Request = hex("4F 52 47 42 00 00 00 00 28 00 00 00 04 00 00 00 00 00 00 00");
const std::vector<uint8_t> kCountRequest = hex("4F 52 47 42 00 00 00 00 00 00 00 00 00 00 00 00");
const std::vector<uint8_t> kDeviceListUpdated = hex("4F 52 47 42 00 00 00 00 64 00 00 00 00 00 00 00");

// Reads bytes 16 and 17 of a 20-byte reply as a little-endian number, so 01 00 gives 1; a reply of
// any other size, such as the empty result of a timed-out read, gives 0xFFFFFFFF, so the
// expectation fails instead of reading out of range.
uint32_t countIn(const std::vector<uint8_t>& reply)
{
    return reply.size() == 20 ? uint32_t{reply[16]} | uint32_t{reply[17]} << 8 : 0xFFFFFFFF;
}

TEST(SdkServerTest, ServesOnLoopbackWithTheControllersPublishedOnRequest)
{
    DemoHost host;
    SdkServer server(host);
    host.server = &server;
    // Port 0 lets the system pick a free port, which port() then reports; start returns 0 on
    // success and an errno value otherwise, as the EADDRINUSE check below shows.
    ASSERT_EQ(server.start(0), 0);
    ASSERT_NE(server.port(), 0);

    Client client(server.port());
    ASSERT_TRUE(client.connected());
    client.send(kVersion4Request);
    EXPECT_EQ(client.read(20), hex("4F 52 47 42 00 00 00 00 28 00 00 00 04 00 00 00 05 00 00 00"));
    // The count waits for the controllers the host publishes when asked.
    client.send(kCountRequest);
    // This reply only comes once the server has asked the host for a refresh and the demo keyboard
    // was published, hence at least one refresh.
    EXPECT_EQ(countIn(client.read(20)), 1u);
    EXPECT_GE(host.refreshes(), 1);
    client.send(hex("4F 52 47 42 00 00 00 00 01 00 00 00 04 00 00 00 04 00 00 00"));
    // Only the length of this reply is checked.
    EXPECT_EQ(client.read(16 + 208).size(), 16u + 208u);

    // The header and the payload of an LED update may come apart; the colours reach the host.
    const std::vector<uint8_t> leds = hex("4F 52 47 42 00 00 00 00 1A 04 00 00 0E 00 00 00  0E 00 00 00 02 00 FF 00 00 00 00 00 FF 00");
    // The first 16 bytes go alone, and the pause makes it likely the server reads them before the
    // payload is sent, so it must hold the partial packet until the rest arrives.
    client.send(std::vector<uint8_t>(leds.begin(), leds.begin() + 16));
    std::this_thread::sleep_for(20ms);
    client.send(std::vector<uint8_t>(leds.begin() + 16, leds.end()));
    const auto colours = host.waitForColours();
    ASSERT_TRUE(colours);
    // The payload carries two colours, expected here in order as red and then blue.
    EXPECT_EQ(colours->second, (std::vector<Rgb>{Rgb{255, 0, 0}, Rgb{0, 0, 255}}));

    // Not reachable from other addresses: the socket is bound to loopback only.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ASSERT_EQ(::getpeername(client.fd(), reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The client's peer address confirms that the listening socket answers on loopback.
    EXPECT_EQ(ntohl(address.sin_addr.s_addr), INADDR_LOOPBACK);
    Client other(server.port());
    // A second connection shows the server accepts more than one client at a time.
    EXPECT_TRUE(other.connected());

    SdkServer second(host);
    // A second server on the same port reports EADDRINUSE instead of taking the port over.
    EXPECT_EQ(second.start(server.port()), EADDRINUSE);
}

TEST(SdkServerTest, ASilentHostDelaysTheAnswerOnlyBriefly)
{
    DemoHost host;
    // With the host silent, the count answer can only come after the refreshWait timeout.
    host.answerRefresh = false;
    SdkServerLimits limits;
    limits.refreshWait = 100ms;
    SdkServer server(host, limits);
    host.server = &server;
    ASSERT_EQ(server.start(0), 0);
    Client client(server.port());
    client.send(kCountRequest);
    // After the 100 ms wait nothing was published, so the count is 0.
    EXPECT_EQ(countIn(client.read(20)), 0u);
}

TEST(SdkServerTest, DeviceListChangesReachTheClientsThatKnowTheNotice)
{
    DemoHost host;
    SdkServer server(host);
    host.server = &server;
    ASSERT_EQ(server.start(0), 0);
    Client current(server.port());
    Client old(server.port());
    Client unversioned(server.port());
    current.send(kVersion4Request);
    old.send(kVersion0Request);
    ASSERT_EQ(current.read(20).size(), 20u);
    ASSERT_EQ(old.read(20).size(), 20u);

    // current sent kVersion4Request, old sent kVersion0Request and unversioned sent nothing, so
    // only current is expected to get the notice.
    server.announceDeviceListChange();
    EXPECT_EQ(current.read(16), kDeviceListUpdated);
    // A 200 ms read that returns empty shows that no notice went to this client.
    EXPECT_TRUE(old.read(16, 200ms).empty());
    EXPECT_TRUE(unversioned.read(16, 200ms).empty());
}

TEST(SdkServerTest, ClientsThatMisbehaveAreDroppedAndOthersCarryOn)
{
    DemoHost host;
    SdkServerLimits limits;
    // Three places, a 300 ms stall limit and 64 KiB of pending output per client set up the three
    // ways of being dropped tested below.
    limits.maxClients = 3;
    limits.stallLimit = 300ms;
    limits.maxPendingOutputBytes = 64 * 1024;
    SdkServer server(host, limits);
    host.server = &server;
    ASSERT_EQ(server.start(0), 0);

    Client quiet(server.port());  // connected and silent between packets: stays
    Client unfinished(server.port());
    Client broken(server.port());
    // unfinished sends half a header and stops, so it is dropped only once stallLimit passes;
    // broken sends a full header that the server rejects.
    unfinished.send(hex("4F 52 47 42 00 00 00 00"));
    broken.send(hex("58 58 58 58 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_TRUE(broken.closedWithin(2000ms));
    EXPECT_TRUE(unfinished.closedWithin(2000ms));

    // One more than the limit is refused at once.
    Client second(server.port());
    Client third(server.port());
    Client overLimit(server.port());
    // With broken and unfinished gone, quiet, second and third fill the three places, so overLimit
    // is the fourth and is closed.
    EXPECT_TRUE(overLimit.closedWithin(2000ms));

    // A client that asks and asks but never reads its replies: once the sockets' buffers are full,
    // its replies pile up at the server, which drops it; its sends then fail.
    std::vector<uint8_t> flood;
    // Each send carries 4000 requests, 80000 bytes, and each request asks for a 20-byte reply.
    for (int i = 0; i < 4000; ++i) flood.insert(flood.end(), kVersion4Request.begin(), kVersion4Request.end());
    bool dropped = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!dropped && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{second.fd(), POLLOUT, 0};
        ::poll(&fd, 1, 50);
        // MSG_DONTWAIT turns a full buffer into EAGAIN, which only means trying again;
        // MSG_NOSIGNAL keeps a send on a closed socket from raising SIGPIPE, so any other error
        // means the server dropped this client.
        const ssize_t sent = ::send(second.fd(), flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        dropped = sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
    }
    EXPECT_TRUE(dropped);

    // The clients that behaved are still served after the drop.
    quiet.send(kVersion4Request);
    EXPECT_EQ(quiet.read(20).size(), 20u);
    third.send(kCountRequest);
    EXPECT_EQ(countIn(third.read(20)), 1u);
}

TEST(SdkServerTest, StopClosesEveryConnection)
{
    DemoHost host;
    SdkServer server(host);
    host.server = &server;
    ASSERT_EQ(server.start(0), 0);
    Client client(server.port());
    client.send(kVersion4Request);
    ASSERT_EQ(client.read(20).size(), 20u);
    server.stop();
    EXPECT_FALSE(server.running());
    // closedWithin confirms that the socket itself was closed, not only that the server reports it
    // is no longer running.
    EXPECT_TRUE(client.closedWithin(1000ms));
}

}  // namespace
}  // namespace norvane::openrgb
