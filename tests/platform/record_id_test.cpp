#include "platform/record_id.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace norvane {
namespace {

TEST(RecordId, HasTheLocalTimeLayout)
{
    const std::string id = newRecordId();
    EXPECT_THAT(id, testing::MatchesRegex("[0-9]{4}(_[0-9]{2}){5}_[0-9]{3}"));
}

// Ids name files: two equal ids would make one record overwrite another.
TEST(RecordId, NeverRepeatsWhenMadeInATightLoopOnSeveralThreads)
{
    std::mutex mutex;
    std::set<std::string> ids;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                std::string id = newRecordId();
                std::lock_guard lock(mutex);
                ids.insert(std::move(id));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(ids.size(), 2000u);

    // Consecutive ids also sort in the order they were made.
    const std::string first = newRecordId();
    EXPECT_LT(first, newRecordId());
}

// An id read from a file names a file in its folder only.
TEST(RecordId, IdsThatCouldNameAFileElsewhereAreNotUsable)
{
    EXPECT_TRUE(isUsableRecordId(newRecordId()));
    EXPECT_TRUE(isUsableRecordId("first effect"));
    for (const std::string_view id : {std::string_view(""), std::string_view("../x"), std::string_view("a/b"),
                                      std::string_view(".."), std::string_view(".hidden"), std::string_view("a..b"),
                                      std::string_view("/etc/passwd"), std::string_view("a\0b", 3)}) {
        EXPECT_FALSE(isUsableRecordId(id)) << id;
    }
}

}  // namespace
}  // namespace norvane
