#include "platform/debug_log.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace norvane
