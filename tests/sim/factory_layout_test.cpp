#include "models/default_key_code_table.h"
#include "sim/factory_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace norvane::sim {
namespace {

// The program finds a key's position by its factory code, so every position of the simulated
// keyboard must hold the factory code of exactly one key number, and no two positions the same.
TEST(FactoryLayout, EveryPositionHoldsTheFactoryCodeOfOneKeyNumber)
{
    const KeyboardMemory memory = factoryMemory();
    std::set<size_t> keyNumbers;
    for (size_t position = 0; position < kKeyCount; ++position) {
        const KeyCode code{memory.factoryKeyTable[3 * position], memory.factoryKeyTable[3 * position + 1],
                           memory.factoryKeyTable[3 * position + 2]};
        const auto found = std::find(DefaultKeyCodeTable.begin(), DefaultKeyCodeTable.end(), code);
        ASSERT_NE(found, DefaultKeyCodeTable.end()) << "position " << position;
        EXPECT_TRUE(keyNumbers.insert(static_cast<size_t>(found - DefaultKeyCodeTable.begin())).second)
            << "position " << position << " repeats a key number";
    }
}

}  // namespace
}  // namespace norvane::sim
