/*
 * Exercises NamedMutex ownership within one process, against a holder in a forked child, and when
 * the runtime folder has loose permissions, plus the mutexFileName mapping. The fixture points
 * XDG_RUNTIME_DIR and XDG_CACHE_HOME at fresh temporary folders, so each test works with its own
 * mutex files.
 */
#include "platform/named_mutex.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norvane {
namespace {

class NamedMutexTest : public testing::Test {
protected:
    // Members are built in declaration order, so both folders exist before the variables name
    // them. On teardown the variables are restored before the folders are removed.
    TemporaryFolder runtime_;
    TemporaryFolder cache_;
    ScopedEnvironment xdg_{"XDG_RUNTIME_DIR", runtime_.path()};
    ScopedEnvironment cacheHome_{"XDG_CACHE_HOME", cache_.path()};
};

TEST_F(NamedMutexTest, ASecondHolderFailsUntilTheFirstReleases)
{
    auto first = std::make_unique<NamedMutex>("Norvane RT-C350");
    EXPECT_EQ(first->state(), NamedMutex::State::Owned);
    NamedMutex second("Norvane RT-C350");
    EXPECT_EQ(second.state(), NamedMutex::State::HeldElsewhere);
    EXPECT_TRUE(NamedMutex::isHeld("Norvane RT-C350"));
    // A name that merely starts with a held name is not itself held.
    EXPECT_FALSE(NamedMutex::isHeld("Norvane RT-C350AudioRecord"));

    first.reset();
    EXPECT_FALSE(NamedMutex::isHeld("Norvane RT-C350"));
    EXPECT_TRUE(NamedMutex("Norvane RT-C350").owned());
}

// The single-instance case: the holder is another process, and it may end without any clean-up.
TEST_F(NamedMutexTest, AHolderInAnotherProcessBlocksUntilItIsKilled)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NamedMutex held("Norvane RT-C350");
        char state = held.owned() ? '1' : '0';
        (void)!::write(ready[1], &state, 1);
        for (;;) ::pause();
    }
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    EXPECT_EQ(state, '1');

    EXPECT_EQ(NamedMutex("Norvane RT-C350").state(), NamedMutex::State::HeldElsewhere);
    EXPECT_TRUE(NamedMutex::isHeld("Norvane RT-C350"));

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(NamedMutex("Norvane RT-C350").owned());
}

// Whoever finds the runtime folder unsafe takes the mutex in the stand-in folder, so the rule
// still holds between them.
TEST_F(NamedMutexTest, AnUnsafeRuntimeFolderMovesTheMutexToTheStandIn)
{
    // The probe creates the per-user folder under the runtime folder, so its mode can be loosened
    // to 0755 next.
    ASSERT_TRUE(NamedMutex("probe").owned());
    ::chmod((runtime_.path() + "/norvane-rt-c350").c_str(), 0755);
    NamedMutex first("Norvane RT-C350");
    EXPECT_TRUE(first.owned());
    EXPECT_TRUE(std::filesystem::exists(cache_.path() + "/norvane-rt-c350-runtime/" + mutexFileName("Norvane RT-C350")));
    EXPECT_EQ(NamedMutex("Norvane RT-C350").state(), NamedMutex::State::HeldElsewhere);

    ::chmod((cache_.path() + "/norvane-rt-c350-runtime").c_str(), 0755);
    NamedMutex without("Norvane RT-C350");
    // With the cache folder also loosened there is nowhere left to place the file, so the state is
    // Failed rather than HeldElsewhere.
    EXPECT_EQ(without.state(), NamedMutex::State::Failed);
    EXPECT_FALSE(without.owned());
}

TEST(MutexFileName, IsASafeFileNameThatKeepsEveryNameApart)
{
    EXPECT_EQ(mutexFileName("Norvane RT-C350").rfind("mutex-Norvane_RT-C350-", 0), 0u);
    EXPECT_NE(mutexFileName("a b"), mutexFileName("a_b"));
    // Two names that differ only after the hundredth character still map to different file names
    // within the 100-byte bound.
    EXPECT_NE(mutexFileName(std::string(100, 'x') + "1"), mutexFileName(std::string(100, 'x') + "2"));
    for (const std::string& name : {std::string("../../etc/passwd"), std::string(1000, '/'), std::string("名字\n")}) {
        std::string file = mutexFileName(name);
        EXPECT_EQ(file.find('/'), std::string::npos) << file;
        EXPECT_LE(file.size(), 100u) << file;
        EXPECT_EQ(file.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."), std::string::npos) << file;
    }
}

}  // namespace
}  // namespace norvane
