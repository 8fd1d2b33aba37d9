/*
 * Checks that a MainWindowWatch, made from one window handle, makes its descriptor readable and
 * reports windowMayHaveGone once that window's endpoint closes or its owning process is killed. It
 * also checks that the watch does not report the window gone when some other endpoint closes, and
 * that it refuses a handle that is empty or already closed. Every test runs with XDG_RUNTIME_DIR
 * pointing at a fresh folder that only its owner may enter.
 */
#include "audio_record/main_window_watch.h"
#include "capture_test_support.h"
#include "test_environment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <poll.h>

namespace norvane::audio_record {
namespace {

using namespace test;

// One poll of the watch's descriptor for readability; an error (-1) and a timeout (0) both count
// as not signalled.
bool signalled(const MainWindowWatch& watch, int timeoutMs)
{
    pollfd entry{watch.fd(), POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
}

// Every message gets the answer 0, and the error detail is dropped; callers only test the returned
// pointer.
std::unique_ptr<MessageEndpoint> openEndpoint(const std::string& className, const std::string& title)
{
    MessageEndpoint::OpenError error;
    return MessageEndpoint::open(className, title, [](const WindowMessage&) { return 0; }, error);
}

class MainWindowWatchTest : public ::testing::Test {
protected:
    MainWindowWatchTest()
    {
        std::filesystem::create_directory(folder_.path() + "/runtime");
        std::filesystem::permissions(folder_.path() + "/runtime", std::filesystem::perms::owner_all);
    }

    TemporaryFolder folder_;
    // folder_ is declared first, so its path exists when runtime_ is built; the runtime folder
    // itself is made in the constructor body, before any test body runs.
    ScopedEnvironment runtime_{"XDG_RUNTIME_DIR", folder_.path() + "/runtime"};
};

TEST_F(MainWindowWatchTest, NoticesTheWindowClosingButNotOthers)
{
    auto mainWindow = openEndpoint("MainWnd", "Norvane RT-C350");
    auto other = openEndpoint("WorkTool", "WorkTool");
    ASSERT_TRUE(mainWindow && other);
    auto watch = MainWindowWatch::watch(mainWindow->handle());
    ASSERT_TRUE(watch);
    EXPECT_FALSE(signalled(*watch, 50));

    other.reset();
    // Closing an unrelated endpoint may still wake the watch; the test only requires that
    // windowMayHaveGone then answers false.
    if (signalled(*watch, 200)) {
        EXPECT_FALSE(watch->windowMayHaveGone());
    }
    mainWindow.reset();
    ASSERT_TRUE(signalled(*watch, 1000));
    EXPECT_TRUE(watch->windowMayHaveGone());
}

// A killed program leaves its endpoint file behind; the end of the process is what tells.
TEST_F(MainWindowWatchTest, NoticesTheOwnerBeingKilled)
{
    auto owner = startCaptureProgram(folder_.path() + "/owner.log");
    // The capture program's window is found by class and title; the 5 s wait covers its start-up.
    ASSERT_TRUE(waitUntil([] { return findWindow(std::string(kCaptureClassName), std::string(kCaptureTitle)).valid(); }, 5s));
    auto watch = MainWindowWatch::watch(findWindow(std::string(kCaptureClassName), std::string(kCaptureTitle)));
    ASSERT_TRUE(watch);
    EXPECT_FALSE(signalled(*watch, 50));

    ::kill(owner->pid(), SIGKILL);
    // Waiting for the exit ensures the process has really ended before the watch is polled.
    ASSERT_TRUE(owner->waitForExit(3s));
    ASSERT_TRUE(signalled(*watch, 1000));
    EXPECT_TRUE(watch->windowMayHaveGone());
}

TEST_F(MainWindowWatchTest, AWindowThatIsGoneCannotBeWatched)
{
    EXPECT_FALSE(MainWindowWatch::watch(WindowHandle{}));
    auto endpoint = openEndpoint("MainWnd", "Norvane RT-C350");
    // The handle is kept after its endpoint is reset, so it names a window that no longer exists.
    const WindowHandle handle = endpoint->handle();
    endpoint.reset();
    EXPECT_FALSE(MainWindowWatch::watch(handle));
}

}  // namespace
}  // namespace norvane::audio_record
