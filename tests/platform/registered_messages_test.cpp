/*
 * Checks that registerWindowMessage gives one id per name regardless of letter case, inside the
 * registered range, and that lookups by name or id give 0 or an empty string when nothing matches.
 */
#include "platform/registered_messages.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

TEST(RegisteredMessages, OneNameGivesOneIdInTheRegisteredRange)
{
    uint32_t instance = registerWindowMessage("test Norvane RT-C350");
    uint32_t forward = registerWindowMessage("test {4695579F-999A-41d4-9FAF-EFFCE93EBF15}");
    EXPECT_GE(instance, kFirstRegisteredMessage);
    EXPECT_LE(instance, kLastRegisteredMessage);
    EXPECT_NE(instance, forward);
    EXPECT_EQ(registerWindowMessage("test Norvane RT-C350"), instance);
    EXPECT_EQ(registerWindowMessage("TEST norvane rt-c350"), instance);
    EXPECT_EQ(registeredMessageId("Test Norvane RT-C350"), instance);
    // The name kept is the spelling registered first, not a later one in other letter case.
    EXPECT_EQ(registeredMessageName(instance), "test Norvane RT-C350");
}

TEST(RegisteredMessages, UnknownOrInvalidNamesAndIdsGiveNothing)
{
    EXPECT_EQ(registeredMessageId("test never registered"), 0u);
    EXPECT_EQ(registeredMessageName(0x004A), "");
    EXPECT_EQ(registeredMessageName(kLastRegisteredMessage), "");
    using namespace std::string_literals;
    // Empty, over-long and NUL-holding names are refused, while a name of exactly
    // kMaxMessageNameLength is accepted.
    for (const std::string& name : {""s, std::string(kMaxMessageNameLength + 1, 'x'), "test a\0b"s}) {
        EXPECT_EQ(registerWindowMessage(name), 0u);
        EXPECT_EQ(registeredMessageId(name), 0u);
    }
    EXPECT_NE(registerWindowMessage(std::string(kMaxMessageNameLength, 'y')), 0u);
}

}  // namespace
}  // namespace norvane
