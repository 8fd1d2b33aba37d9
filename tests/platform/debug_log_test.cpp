#include "platform/debug_log.h"

#include <gtest/gtest.h>

#include <thread>

namespace norvane {
namespace {

TEST(DebugLog, CaptureSeesExactLinesOnlyWhileItLives)
{
    debugLog("before");
    {
        DebugLogCapture capture;
        debugLog("命令");
        debugLogf("%02x %s", 0x0a, "end");
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"命令", "0a end"}));
        EXPECT_TRUE(capture.contains("命令"));
        EXPECT_FALSE(capture.contains("before"));
    }
}

// One command's lines apart from what other threads log meanwhile; an inner capture takes the
// lines while it lives and the outer one goes on after it.
TEST(DebugLog, ThreadCaptureTakesOnlyItsOwnThreadsLines)
{
    DebugLogThreadCapture outer;
    debugLogf("%s", "first");
    std::thread([] { debugLog("other thread"); }).join();
    {
        DebugLogThreadCapture inner;
        EXPECT_TRUE(debugLogEnabled());
        debugLog("inner");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"inner"});
    }
    debugLog("last");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"first", "last"}));
}

}  // namespace
}  // namespace norvane
