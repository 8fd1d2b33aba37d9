// The watch of a named mutex's holder: it answers for the holder letting the mutex go, and for
// nothing else in the runtime folder, a check of the mutex included.
#include "shell/mutex_release_watch.h"

#include "platform/named_mutex.h"

#include <gtest/gtest.h>

#include <memory>
#include <poll.h>

namespace norvane {
namespace {

bool readable(const MutexReleaseWatch& watch)
{
    pollfd entry{watch.fd(), POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

TEST(MutexReleaseWatchTest, SeesTheHolderLetGoAndNothingElse)
{
    const std::string name = "Norvane release watch test";
    MutexReleaseWatch watch(name);
    ASSERT_TRUE(watch.watching());

    auto holder = std::make_unique<NamedMutex>(name);
    ASSERT_TRUE(holder->owned());
    EXPECT_TRUE(NamedMutex::isHeld(name));
    { NamedMutex other("Norvane release watch test, another mutex"); }
    EXPECT_FALSE(watch.takeRelease()) << "taking the mutex, checking it, another mutex";
    EXPECT_FALSE(readable(watch));

    holder.reset();
    EXPECT_TRUE(readable(watch));
    EXPECT_TRUE(watch.takeRelease());
    EXPECT_FALSE(watch.takeRelease()) << "told once";
}

}  // namespace
}  // namespace norvane
