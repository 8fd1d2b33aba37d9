/*
 * Tests the window-message layer built on Unix seqpacket sockets. Each test opens endpoints under
 * a fresh XDG_RUNTIME_DIR supplied by the fixture, then drives them either through the library
 * calls (find, send, post, broadcast, channel) or through raw sockets that write frames by hand.
 * An Inbox records what each endpoint's handler receives, so the test thread can wait for
 * deliveries that happen on other threads. The raw helpers connect, encode frames, read answers
 * and detect when the endpoint closes a connection. Those checks show that bad packets, idle or
 * kept connections and stale socket files are dropped while serving goes on.
 */
#include "platform/endpoint_socket.h"
#include "platform/message_endpoint.h"
#include "platform/message_frame.h"
#include "platform/registered_messages.h"
#include "platform/window_message_channel.h"
#include "platform/window_messenger.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

// The test message number is obtained by name during static initialization, before any test runs.
// Endpoints in this process therefore know it, unlike the unregistered name used in the bad-packet
// test.
const uint32_t MSG_TEST = registerWindowMessage("test {4695579F-999A-41d4-9FAF-EFFCE93EBF17}");

// What an endpoint's handler received, for the test thread to wait on.
class Inbox {
public:
    // The closure captures this, so the Inbox must outlive every endpoint calling it; the tests
    // declare the Inbox first so it is destroyed last. Each call appends the message under the
    // mutex, wakes waiters and answers with the fixed result.
    WindowMessageHandler handler(int64_t result = 0)
    {
        return [this, result](const WindowMessage& message) {
            std::lock_guard lock(mutex_);
            messages_.push_back(message);
            changed_.notify_all();
            return result;
        };
    }

    // The predicate form covers messages that arrived before the wait began and spurious wakeups.
    // It returns false when fewer than count messages have arrived once the limit passes.
    bool waitFor(size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(2000))
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return messages_.size() >= count; });
    }

    // Returns a copy, so callers can index it while handlers keep appending.
    std::vector<WindowMessage> messages()
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<WindowMessage> messages_;
};

// Members are built in order and destroyed in reverse. The folder therefore exists before
// XDG_RUNTIME_DIR points at it, and the variable is restored before the folder is removed.
class WindowMessages : public testing::Test {
protected:
    // Uses EXPECT rather than ASSERT, so a failed open shows as a null endpoint returned to the
    // caller instead of ending the helper.
    std::unique_ptr<MessageEndpoint> open(const std::string& className, const std::string& title, WindowMessageHandler handler)
    {
        MessageEndpoint::OpenError error;
        auto endpoint = MessageEndpoint::open(className, title, std::move(handler), error);
        EXPECT_EQ(error, MessageEndpoint::OpenError::None);
        return endpoint;
    }

    TemporaryFolder runtime_;
    ScopedEnvironment xdg_{"XDG_RUNTIME_DIR", runtime_.path()};
};

// A raw connection, to send what no well-behaved sender would.
int connectRaw(const std::string& path)
{
    // Seqpacket keeps message boundaries, so one send is one frame and one recv one packet, as the
    // endpoint reads them.
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most size-1 bytes into the zeroed address keeps its last byte as the terminator;
    // longer paths are cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when the other end closes the connection within the limit (a reset when it closed with
// our packet still unread).
bool closedByPeer(int fd, int limitMs = 2000)
{
    // Both an orderly close and a reset make the socket readable, so poll wakes for either.
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, limitMs) != 1) return false;
    char byte;
    // If the socket became readable because data arrived instead, recv returns 1 and the result is
    // false.
    ssize_t received = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return received == 0 || (received < 0 && errno == ECONNRESET);
}

// Hands a frame of this message over on a raw connection.
bool sendRaw(int fd, const WindowMessage& message, FrameKind kind, bool keepConnection = false)
{
    // keepConnection sets the frame's request that the endpoint keep serving this connection after
    // the message.
    const std::vector<uint8_t> bytes = encodeFrame(*frameForMessage(message, kind, keepConnection));
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE ending the test
    // process. A partial send also counts as failure.
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// The answer on a raw connection, if one comes within the limit.
std::optional<int64_t> receiveAnswer(int fd, int limitMs = 2000)
{
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, limitMs) != 1) return std::nullopt;
    // The buffer is one byte longer than a header, so a packet longer than a bare answer reaches
    // decodeFrame as a longer buffer rather than being cut to a header that looks valid.
    std::vector<uint8_t> reply(kFrameHeaderBytes + 1);
    const ssize_t received = ::recv(fd, reply.data(), reply.size(), MSG_DONTWAIT);
    if (received <= 0) return std::nullopt;
    reply.resize(static_cast<size_t>(received));
    const auto frame = decodeFrame(reply);
    if (!frame || frame->kind != FrameKind::Answer) return std::nullopt;
    // The handler's answer travels in the lParam field.
    return frame->lParam;
}

// The sockets this process holds, by their kernel identity ("socket:[inode]").
std::set<std::string> openSockets()
{
    std::set<std::string> sockets;
    // Each entry is a symlink whose target names the open object; sockets read as
    // "socket:[inode]", so two sets are equal only when the same sockets are open.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // A descriptor that closes during the walk gives a read error and is skipped.
        if (!error && target.starts_with("socket:")) sockets.insert(target);
    }
    return sockets;
}

// A socket file with nobody listening: what a killed program leaves behind.
void leaveDeadSocket(const std::string& path)
{
    // Binding creates the socket file; closing without listen or unlink leaves a file on which
    // every connect is refused.
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // ASSERT in a void helper returns only from this helper, and the calling test goes on.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST_F(WindowMessages, SendReturnsTheHandlersAnswer)
{
    // Worked example: {MSG_TEST, 1, -7} answers 1*1000-7 = 993 and {MSG_TEST, 2, 0} answers 2000;
    // any other message answers -1.
    auto endpoint = open("MainWnd", "Norvane RT-C350", [](const WindowMessage& message) {
        return message.message == MSG_TEST ? static_cast<int64_t>(message.wParam) * 1000 + message.lParam : -1;
    });
    // The lookup by class and title must give the very socket path the endpoint listens on.
    WindowHandle window = findWindow("MainWnd", "Norvane RT-C350");
    ASSERT_TRUE(window.valid());
    EXPECT_EQ(window.path, endpoint->handle().path);

    SendResult result = sendMessage(window, {MSG_TEST, 1, -7, {}}, 1000);
    EXPECT_EQ(result.status, SendStatus::Answered);
    EXPECT_EQ(result.answer, 993);
    // kInfinite waits with no time limit for the same result.
    result = sendMessage(window, {MSG_TEST, 2, 0, {}}, kInfinite);
    EXPECT_EQ(result.status, SendStatus::Answered);
    EXPECT_EQ(result.answer, 2000);
}

TEST_F(WindowMessages, PostDoesNotWaitForTheHandler)
{
    Event gate(Event::Reset::Manual);
    Inbox inbox;
    auto record = inbox.handler();
    // The handler blocks on the gate for up to 5 s, so a post that waited for it would take far
    // longer than 500 ms.
    auto endpoint = open("MainWnd", "Norvane RT-C350", [&](const WindowMessage& message) {
        gate.wait(5000);
        return record(message);
    });
    auto started = Clock::now();
    EXPECT_TRUE(postMessage(endpoint->handle(), {MSG_TEST, 0, 1, {}}));
    EXPECT_TRUE(postMessage(endpoint->handle(), {MSG_TEST, 0, 2, {}}));
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(500));
    gate.set();
    ASSERT_TRUE(inbox.waitFor(2));
    // The sum 1+2 = 3 shows both posts were delivered without fixing their order.
    EXPECT_EQ(inbox.messages()[0].lParam + inbox.messages()[1].lParam, 3);
}

TEST_F(WindowMessages, BroadcastReachesEveryEndpoint)
{
    Inbox first, second;
    auto running = open("MainWnd", "Norvane RT-C350", first.handler());
    auto capture = open("Norvane RT-C350AudioRecord", "Norvane RT-C350AUDIORECORD", second.handler());
    // The return value counts the endpoints reached, here both.
    EXPECT_EQ(broadcastMessage({MSG_TEST, 0, 1, {}}), 2);
    ASSERT_TRUE(first.waitFor(1));
    ASSERT_TRUE(second.waitFor(1));
    EXPECT_EQ(first.messages()[0].message, MSG_TEST);
    EXPECT_EQ(first.messages()[0].lParam, 1);
    EXPECT_EQ(second.messages()[0].lParam, 1);
}

TEST_F(WindowMessages, CopyDataArrivesIntact)
{
    Inbox inbox;
    auto endpoint = open("MainWnd", "Norvane RT-C350", inbox.handler(1));
    // The sizes cover empty, small, medium and exactly the largest allowed payload.
    const size_t sizes[] = {0, 40, 2000, kMaxCopyDataBytes};
    for (size_t size : sizes) {
        CopyData data{size, {}};
        // Bytes follow i*31+size modulo 256: for size 40, byte 2 is 102, so shifted or mixed-up
        // buffers show.
        for (size_t i = 0; i < size; ++i) data.bytes.push_back(static_cast<uint8_t>(i * 31 + size));
        EXPECT_EQ(sendMessage(endpoint->handle(), {WM_COPYDATA, 77, 0, data}, 1000).answer, 1) << size;
    }
    ASSERT_TRUE(inbox.waitFor(std::size(sizes)));
    const std::vector<WindowMessage> messages = inbox.messages();
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const WindowMessage& received = messages[i];
        EXPECT_EQ(received.message, WM_COPYDATA);
        EXPECT_EQ(received.wParam, 77u);
        // Sender and endpoint are the same process here, so the recorded sender pid is this one.
        EXPECT_EQ(received.senderProcess, ::getpid());
        EXPECT_EQ(received.copyData.dwData, sizes[i]);
        ASSERT_EQ(received.copyData.bytes.size(), sizes[i]);
        for (size_t j = 0; j < sizes[i]; ++j) ASSERT_EQ(received.copyData.bytes[j], static_cast<uint8_t>(j * 31 + sizes[i]));
    }
    // Too large to frame: refused before anything is sent.
    CopyData tooLarge{1, std::vector<uint8_t>(kMaxCopyDataBytes + 1)};
    // One byte over the limit is refused with Failed; the unchanged message count below shows
    // nothing reached the handler.
    EXPECT_EQ(sendMessage(endpoint->handle(), {WM_COPYDATA, 0, 0, tooLarge}, 1000).status, SendStatus::Failed);
    EXPECT_EQ(inbox.messages().size(), std::size(sizes));
}

TEST_F(WindowMessages, FindWindowMatchesClassAndTitleAndOnlyLiveEndpoints)
{
    auto endpoint = open("Norvane RT-C350AudioRecord", "Norvane RT-C350AUDIORECORD", [](const WindowMessage&) { return 0; });
    const std::string path = endpoint->handle().path;
    EXPECT_TRUE(findWindow("Norvane RT-C350AudioRecord", "Norvane RT-C350AUDIORECORD").valid());
    // A missing class or title matches any; a mismatch in whichever is given fails the lookup.
    EXPECT_TRUE(findWindow(std::nullopt, "Norvane RT-C350AUDIORECORD").valid());
    EXPECT_TRUE(findWindow("Norvane RT-C350AudioRecord", std::nullopt).valid());
    EXPECT_FALSE(findWindow("Norvane RT-C350AudioRecord", "WorkTool").valid());
    EXPECT_FALSE(findWindow(std::nullopt, "WorkTool").valid());
    EXPECT_FALSE(findWindow("MainWnd", "Norvane RT-C350AUDIORECORD").valid());

    MessageEndpoint::OpenError error;
    // A second endpoint with the same class and title is refused with InUse while the first lives;
    // the null handler is never used.
    EXPECT_EQ(MessageEndpoint::open("Norvane RT-C350AudioRecord", "Norvane RT-C350AUDIORECORD", nullptr, error), nullptr);
    EXPECT_EQ(error, MessageEndpoint::OpenError::InUse);

    // Destroying the endpoint removes its socket file, and lookups then find nothing.
    endpoint.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(findWindow(std::nullopt, "Norvane RT-C350AUDIORECORD").valid());
}

TEST_F(WindowMessages, AnEndpointLeftByAKilledProgramIsRemovedOrReplaced)
{
    // The temporary endpoint is destroyed at the end of this statement, so its file is gone and
    // leaveDeadSocket can bind the same path.
    std::string path = open("MainWnd", "Norvane RT-C350", [](const WindowMessage&) { return 0; })->handle().path;
    leaveDeadSocket(path);

    auto started = Clock::now();
    // The refused connect ends the send at once with NoWindow, well under its 1000 ms limit, and
    // the stale file is removed.
    EXPECT_EQ(sendMessage(WindowHandle{path}, {MSG_TEST, 0, 0, {}}, 1000).status, SendStatus::NoWindow);
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(100));
    // symlink_status checks the directory entry itself, so even a dangling entry would count as
    // present.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));

    leaveDeadSocket(path);
    // A lookup that meets the stale file also removes it.
    EXPECT_FALSE(findWindow("MainWnd", "Norvane RT-C350").valid());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    leaveDeadSocket(path);
    // Broadcast skips the dead socket file and counts 0; a post to it fails.
    EXPECT_EQ(broadcastMessage({MSG_TEST, 0, 0, {}}), 0);
    EXPECT_FALSE(postMessage(WindowHandle{path}, {MSG_TEST, 0, 0, {}}));

    leaveDeadSocket(path);
    // Opening over a stale file replaces it instead of reporting InUse, and the answer 5 proves
    // the new endpoint is reached.
    auto replacement = open("MainWnd", "Norvane RT-C350", [](const WindowMessage&) { return 5; });
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(sendMessage(replacement->handle(), {MSG_TEST, 0, 0, {}}, 1000).answer, 5);
}

TEST_F(WindowMessages, ASendWithoutAnswerEndsAtItsTimeLimitOrWhenCancelled)
{
    Event gate(Event::Reset::Manual);
    // The handler blocks up to 5 s, so only the sender's own limit or its cancel event can end
    // these sends.
    auto endpoint = open("MainWnd", "Norvane RT-C350", [&](const WindowMessage&) {
        gate.wait(5000);
        return 1;
    });
    auto started = Clock::now();
    EXPECT_EQ(sendMessage(endpoint->handle(), {MSG_TEST, 0, 0, {}}, 200).status, SendStatus::TimedOut);
    auto spent = Clock::now() - started;
    // With a 200 ms limit the send must last at least 200 ms and end before 400 ms.
    EXPECT_GE(spent, std::chrono::milliseconds(200));
    EXPECT_LT(spent, std::chrono::milliseconds(400));

    Event stop(Event::Reset::Manual);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.set();
    });
    // The other thread sets the stop event after about 50 ms; that ends the otherwise unlimited
    // wait with Cancelled.
    EXPECT_EQ(sendMessage(endpoint->handle(), {MSG_TEST, 0, 0, {}}, kInfinite, &stop).status, SendStatus::Cancelled);
    stopper.join();
    EXPECT_TRUE(stop.isSet());
    // Releases both handler calls still blocked on the gate, the timed-out one and the cancelled
    // one.
    gate.set();
}

TEST_F(WindowMessages, BadPacketsAreDroppedWithTheirConnectionAndServingGoesOn)
{
    Inbox inbox;
    auto endpoint = open("MainWnd", "Norvane RT-C350", inbox.handler(9));
    const std::string& path = endpoint->handle().path;

    MessageFrame unknown;
    unknown.kind = FrameKind::Post;
    unknown.name = "test name nobody registered";
    // A send frame with 100 bytes of copy data, cut by 10 bytes so the packet ends before the data
    // it carries.
    std::vector<uint8_t> truncated = encodeFrame(MessageFrame{FrameKind::Send, true, {}, 0, 0, 1, std::vector<uint8_t>(100)});
    truncated.resize(truncated.size() - 10);
    MessageFrame answer;
    answer.kind = FrameKind::Answer;
    // Answers flow only from endpoint to sender, so an Answer frame arriving at the endpoint
    // counts as bad.
    const std::pair<const char*, std::vector<uint8_t>> packets[] = {
        {"garbage", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}},
        {"truncated copy data", truncated},
        {"oversized", std::vector<uint8_t>(kMaxFrameBytes + 1000, 0x41)},
        {"an answer nobody asked for", encodeFrame(answer)},
    };
    // Each bad packet gets its own connection, which the endpoint must close.
    for (const auto& [what, bytes] : packets) {
        int fd = connectRaw(path);
        ASSERT_GE(fd, 0) << what;
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())) << what;
        EXPECT_TRUE(closedByPeer(fd)) << what;
        ::close(fd);
    }

    // A well-formed message with a name unknown here is not delivered, and a send of it is answered 0.
    int fd = connectRaw(path);
    // The same unknown-name frame, now as a send, must get an answer that is exactly one header
    // with lParam 0.
    unknown.kind = FrameKind::Send;
    std::vector<uint8_t> bytes = encodeFrame(unknown);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    std::vector<uint8_t> reply(kFrameHeaderBytes);
    ASSERT_EQ(::recv(fd, reply.data(), reply.size(), 0), static_cast<ssize_t>(kFrameHeaderBytes));
    auto decoded = decodeFrame(reply);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->kind, FrameKind::Answer);
    EXPECT_EQ(decoded->lParam, 0);
    ::close(fd);

    // Serving goes on after the bad packets. The count of 1 shows this send was the only delivery,
    // so neither the bad packets nor the unknown name reached the handler.
    EXPECT_EQ(sendMessage(endpoint->handle(), {MSG_TEST, 0, 0, {}}, 1000).answer, 9);
    EXPECT_EQ(inbox.messages().size(), 1u);
}

TEST_F(WindowMessages, AConnectionCarriesOneMessageAndItsAnswerThenItIsClosed)
{
    Inbox inbox;
    auto endpoint = open("MainWnd", "Norvane RT-C350", inbox.handler(7));

    int fd = connectRaw(endpoint->handle().path);
    ASSERT_GE(fd, 0);
    // A send without the keep flag: one answer, then the endpoint closes the connection.
    ASSERT_TRUE(sendRaw(fd, {MSG_TEST, 1, 0, {}}, FrameKind::Send));
    std::vector<uint8_t> reply(kFrameHeaderBytes);
    ASSERT_EQ(::recv(fd, reply.data(), reply.size(), 0), static_cast<ssize_t>(kFrameHeaderBytes));
    const auto decoded = decodeFrame(reply);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->lParam, 7);
    EXPECT_TRUE(closedByPeer(fd));
    ::close(fd);

    // A second frame on the same connection is not taken.
    fd = connectRaw(endpoint->handle().path);
    ASSERT_GE(fd, 0);
    // The first post on a fresh connection is delivered (wParam 2); the later frame 3 must not be.
    ASSERT_TRUE(sendRaw(fd, {MSG_TEST, 2, 0, {}}, FrameKind::Post));
    // The endpoint may have closed the connection before this frame is sent, so that the send
    // fails; either way the frame is not delivered.
    static_cast<void>(sendRaw(fd, {MSG_TEST, 3, 0, {}}, FrameKind::Post));
    EXPECT_TRUE(closedByPeer(fd));
    ::close(fd);

    EXPECT_EQ(sendMessage(endpoint->handle(), {MSG_TEST, 4, 0, {}}, 1000).answer, 7);
    std::vector<uint64_t> delivered;
    for (const WindowMessage& message : inbox.messages()) delivered.push_back(message.wParam);
    // Frame 3 is missing from 1, 2, 4, so only the first frame of that connection was taken.
    EXPECT_EQ(delivered, (std::vector<uint64_t>{1, 2, 4}));
}

// Connections that never send, from this process and from another, hold no place that a sender
// needs; the endpoint closes them once they have been idle for its time limit.
TEST_F(WindowMessages, IdleConnectionsDoNotKeepSendersWaiting)
{
    auto endpoint = open("MainWnd", "Norvane RT-C350", [](const WindowMessage&) { return 4; });
    const std::string path = endpoint->handle().path;
    // Each process opens 40 idle connections, 80 in all.
    constexpr int kIdle = 40;

    int ready[2];
    // The pipe lets the parent wait until the child holds its connections before timing the send.
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The descriptors are never closed and the child only pauses, so these connections stay
        // open until the child is killed.
        for (int i = 0; i < kIdle; ++i) connectRaw(path);
        (void)!::write(ready[1], "1", 1);
        for (;;) ::pause();
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    std::vector<int> idle;
    for (int i = 0; i < kIdle; ++i) idle.push_back(connectRaw(path));

    auto started = Clock::now();
    // Despite the 80 idle connections, a real sender must be answered within 500 ms.
    const SendResult result = sendMessage(endpoint->handle(), {MSG_TEST, 0, 0, {}}, 1000);
    EXPECT_EQ(result.status, SendStatus::Answered);
    EXPECT_EQ(result.answer, 4);
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(500));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    started = Clock::now();
    for (int fd : idle) {
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(closedByPeer(fd, 3000));
        ::close(fd);
    }
    // All 40 close within 2600 ms in total, so they are dropped together by the idle limit, not
    // one after another.
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(2600));
}

// Frames that ask to keep their connection are served on it in order, each send answered before
// the next frame; the connection is closed only once it has been idle for the limit since its last
// frame.
TEST_F(WindowMessages, AKeptConnectionServesItsFramesInOrderUntilIdleSinceTheLast)
{
    Inbox inbox;
    // The handler records each message and answers wParam*10, for example 50 for frame 5.
    auto endpoint = open("MainWnd", "Norvane RT-C350", [&, record = inbox.handler()](const WindowMessage& message) {
        record(message);
        return static_cast<int64_t>(message.wParam) * 10;
    });
    int fd = connectRaw(endpoint->handle().path);
    ASSERT_GE(fd, 0);
    for (uint64_t index = 1; index <= 20; ++index) {
        // Every third frame is a post; each send's answer is read before the next frame goes out.
        if (index % 3 == 0) {
            ASSERT_TRUE(sendRaw(fd, {MSG_TEST, index, 0, {}}, FrameKind::Post, true));
        } else {
            ASSERT_TRUE(sendRaw(fd, {MSG_TEST, index, 0, {}}, FrameKind::Send, true));
            EXPECT_EQ(receiveAnswer(fd), static_cast<int64_t>(index) * 10);
        }
    }
    ASSERT_TRUE(inbox.waitFor(20));
    const std::vector<WindowMessage> messages = inbox.messages();
    // Handler order matches sending order, and all frames come from this process.
    for (size_t index = 0; index < messages.size(); ++index) {
        EXPECT_EQ(messages[index].wParam, index + 1);
        EXPECT_EQ(messages[index].senderProcess, ::getpid());
    }

    // Idle for more than the limit since it was accepted, but not since its last frame: still open.
    std::this_thread::sleep_for(std::chrono::milliseconds(MessageEndpoint::kIdleTimeLimitMs / 2 + 200));
    ASSERT_TRUE(sendRaw(fd, {MSG_TEST, 21, 0, {}}, FrameKind::Post, true));
    const auto lastFrame = Clock::now();
    EXPECT_FALSE(closedByPeer(fd, MessageEndpoint::kIdleTimeLimitMs / 2 + 200));
    EXPECT_TRUE(closedByPeer(fd, MessageEndpoint::kIdleTimeLimitMs));
    // The close comes no earlier than L-100 ms after the last frame.
    EXPECT_GE(Clock::now() - lastFrame, std::chrono::milliseconds(MessageEndpoint::kIdleTimeLimitMs - 100));
    ::close(fd);
    EXPECT_EQ(inbox.messages().size(), 21u);
}

TEST_F(WindowMessages, ABadPacketOnAKeptConnectionDropsIt)
{
    Inbox inbox;
    auto endpoint = open("MainWnd", "Norvane RT-C350", inbox.handler(3));
    MessageFrame answer;
    answer.kind = FrameKind::Answer;
    const std::pair<const char*, std::vector<uint8_t>> packets[] = {
        {"garbage", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}},
        {"oversized", std::vector<uint8_t>(kMaxFrameBytes + 1000, 0x41)},
        {"an answer nobody asked for", encodeFrame(answer)},
    };
    size_t delivered = 0;
    // Each round serves one good kept send (answer 3) and then sends one bad packet on the same
    // connection.
    for (const auto& [what, bytes] : packets) {
        int fd = connectRaw(endpoint->handle().path);
        ASSERT_GE(fd, 0) << what;
        ASSERT_TRUE(sendRaw(fd, {MSG_TEST, 0, 0, {}}, FrameKind::Send, true)) << what;
        EXPECT_EQ(receiveAnswer(fd), 3) << what;
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())) << what;
        EXPECT_TRUE(closedByPeer(fd)) << what;
        ::close(fd);
        // The count grows by exactly one per round, so only the good send was delivered, never the
        // bad packet.
        EXPECT_EQ(inbox.messages().size(), ++delivered) << what;
    }
}

// A peer that keeps sending but never reads its answers cannot hold the endpoint: once its answers
// no longer fit, its connection goes, and other senders are served throughout.
TEST_F(WindowMessages, AKeptConnectionThatLeavesItsAnswersUnreadIsDropped)
{
    auto endpoint = open("MainWnd", "Norvane RT-C350", [](const WindowMessage&) { return 8; });
    int fd = connectRaw(endpoint->handle().path);
    ASSERT_GE(fd, 0);
    const timeval limit{2, 0};
    // A 2 s send timeout makes a blocked send fail instead of hanging the test.
    ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit), 0);
    bool refused = false;
    // Up to 5000 kept sends go out without their answers being read, until a send fails because
    // the endpoint stopped taking frames or closed the connection.
    for (int frame = 0; frame < 5000 && !refused; ++frame) refused = !sendRaw(fd, {MSG_TEST, 0, 0, {}}, FrameKind::Send, true);
    EXPECT_TRUE(refused);
    // Another sender is still answered after the unread connection is dropped.
    EXPECT_EQ(sendMessage(endpoint->handle(), {MSG_TEST, 0, 0, {}}, 1000).answer, 8);
    ::close(fd);
}

// Kept connections count toward the bound of each process: beyond it the one idle longest goes.
TEST_F(WindowMessages, KeptConnectionsStayWithinTheBoundOfTheirProcess)
{
    Inbox inbox;
    auto endpoint = open("MainWnd", "Norvane RT-C350", inbox.handler(6));
    constexpr size_t kBound = 8;
    std::vector<int> kept;
    // Opens kBound+1 = 9 kept connections from this process, each served once, with kept[0] idle
    // longest.
    for (size_t index = 0; index <= kBound; ++index) {
        const int fd = connectRaw(endpoint->handle().path);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(sendRaw(fd, {MSG_TEST, index, 0, {}}, FrameKind::Send, true));
        ASSERT_EQ(receiveAnswer(fd), 6);
        kept.push_back(fd);
    }
    // The ninth pushes out kept[0]; a zero-timeout poll shows the other eight still open.
    EXPECT_TRUE(closedByPeer(kept[0], 500));
    for (size_t index = 1; index <= kBound; ++index) EXPECT_FALSE(closedByPeer(kept[index], 0)) << index;

    // Another one of the same process takes the place of the next idle longest.
    WindowMessageChannel channel(endpoint->handle());
    EXPECT_EQ(channel.send({MSG_TEST, 0, 0, {}}, 1000).answer, 6);
    EXPECT_TRUE(closedByPeer(kept[1], 500));
    for (int fd : kept) ::close(fd);
}

TEST_F(WindowMessages, AChannelCarriesManyMessagesOverOneConnection)
{
    Inbox inbox;
    auto endpoint = open("MainWnd", "Norvane RT-C350", [&, record = inbox.handler()](const WindowMessage& message) {
        record(message);
        return static_cast<int64_t>(message.wParam) + message.lParam;
    });
    WindowMessageChannel channel(endpoint->handle());
    // The first send opens the channel's connection, so the socket snapshot taken next already
    // includes it.
    ASSERT_EQ(channel.send({MSG_TEST, 0, 0, {}}, 1000).status, SendStatus::Answered);
    const std::set<std::string> sockets = openSockets();

    constexpr uint64_t kMessages = 200;
    for (uint64_t index = 1; index <= kMessages; ++index) {
        // Every fourth message is a post; the others are copy-data sends answered wParam+lParam,
        // for example 1+1000 = 1001 for index 1.
        if (index % 4 == 0) {
            EXPECT_TRUE(channel.post({MSG_TEST, index, 0, {}}));
            continue;
        }
        CopyData data{index, std::vector<uint8_t>(24, static_cast<uint8_t>(index))};
        const SendResult result = channel.send({WM_COPYDATA, index, 1000, data}, 1000);
        EXPECT_EQ(result.status, SendStatus::Answered);
        EXPECT_EQ(result.answer, static_cast<int64_t>(index) + 1000);
    }
    ASSERT_TRUE(inbox.waitFor(kMessages + 1));
    // No connection was made or closed on the way: the same sockets, the endpoint's and the channel's.
    EXPECT_EQ(openSockets(), sockets);
    const std::vector<WindowMessage> messages = inbox.messages();
    // Index 0 is the first send, so wParam equals the position for all 201 messages.
    for (uint64_t index = 0; index <= kMessages; ++index) {
        EXPECT_EQ(messages[index].wParam, index);
        EXPECT_EQ(messages[index].senderProcess, ::getpid());
    }
}

// The endpoint closes a kept connection after its idle limit, or as its program ends and another
// takes the window's place; the channel's next message goes through all the same.
TEST_F(WindowMessages, AChannelReconnectsWhenItsConnectionWasClosed)
{
    auto endpoint = open("MainWnd", "Norvane RT-C350", [](const WindowMessage&) { return 1; });
    WindowMessageChannel channel(endpoint->handle());
    EXPECT_EQ(channel.send({MSG_TEST, 0, 0, {}}, 1000).answer, 1);
    // Sleeping past the idle limit lets the endpoint close the channel's connection; the next send
    // must reconnect.
    std::this_thread::sleep_for(std::chrono::milliseconds(MessageEndpoint::kIdleTimeLimitMs + 300));
    EXPECT_EQ(channel.send({MSG_TEST, 0, 0, {}}, 1000).answer, 1);

    endpoint.reset();
    // The answer 2 proves the channel reached the new endpoint and not a leftover connection.
    endpoint = open("MainWnd", "Norvane RT-C350", [](const WindowMessage&) { return 2; });
    const SendResult result = channel.send({MSG_TEST, 0, 0, {}}, 1000);
    EXPECT_EQ(result.status, SendStatus::Answered);
    EXPECT_EQ(result.answer, 2);
    endpoint.reset();
    endpoint = open("MainWnd", "Norvane RT-C350", [](const WindowMessage&) { return 3; });
    // A post is also the first message after a replacement, and the following send still gets the
    // new answer 3.
    EXPECT_TRUE(channel.post({MSG_TEST, 0, 0, {}}));
    EXPECT_EQ(channel.send({MSG_TEST, 0, 0, {}}, 1000).answer, 3);

    endpoint.reset();
    // With no endpoint left, the channel reports NoWindow and its post fails.
    EXPECT_EQ(channel.send({MSG_TEST, 0, 0, {}}, 1000).status, SendStatus::NoWindow);
    EXPECT_FALSE(channel.post({MSG_TEST, 0, 0, {}}));
}

// A send that gave up waiting leaves its answer behind; the next message must get its own.
TEST_F(WindowMessages, AChannelsNextMessageGetsItsOwnAnswerAfterOneGaveUp)
{
    Event gate(Event::Reset::Manual);
    auto endpoint = open("MainWnd", "Norvane RT-C350", [&](const WindowMessage& message) {
        // Only wParam 1 blocks, so both its sends leave an answer of 1 pending after giving up.
        if (message.wParam == 1) gate.wait(5000);
        return static_cast<int64_t>(message.wParam);
    });
    WindowMessageChannel channel(endpoint->handle());
    EXPECT_EQ(channel.send({MSG_TEST, 1, 0, {}}, 100).status, SendStatus::TimedOut);
    Event cancel(Event::Reset::Manual);
    // The cancel event is already set before the send starts.
    cancel.set();
    EXPECT_EQ(channel.send({MSG_TEST, 1, 0, {}}, kInfinite, &cancel).status, SendStatus::Cancelled);
    gate.set();
    // Each later send must get its own wParam back, never a stale answer of 1.
    for (uint64_t index = 2; index <= 4; ++index) EXPECT_EQ(channel.send({MSG_TEST, index, 0, {}}, 1000).answer, static_cast<int64_t>(index));
}

// The runtime folder already keeps other users out; the endpoint checks the peer itself as well.
TEST_F(WindowMessages, ConnectionsOfAnotherUserAreRefused)
{
    // Switching the child to another user needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    Inbox inbox;
    auto endpoint = open("MainWnd", "Norvane RT-C350", inbox.handler());
    const std::string path = endpoint->handle().path;
    // The socket's own folder. Permissions on it, on the runtime folder and on the socket are
    // opened below so the other user can connect, which leaves only the endpoint's own peer check
    // to refuse.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    ::chmod(runtime_.path().c_str(), 0711);
    ::chmod(folder.c_str(), 0711);
    ::chmod(path.c_str(), 0777);
    const std::vector<uint8_t> bytes = encodeFrame(*frameForMessage({MSG_TEST, 0, 0, {}}, FrameKind::Post));

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes 2 and 3 tell a failed user switch or connect apart from a connection the
        // endpoint left open (1).
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        int fd = connectRaw(path);
        if (fd < 0) ::_exit(3);
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::_exit(closedByPeer(fd) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(folder.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit 0 means the endpoint closed the other user's connection.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The post from the other user never reached the handler.
    EXPECT_FALSE(inbox.waitFor(1, std::chrono::milliseconds(100)));
}

}  // namespace
}  // namespace norvane
