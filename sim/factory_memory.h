#pragma once

#include "sim/keyboard_memory.h"

namespace norvane::sim {

// The keyboard as it leaves the factory: 104 keys, 4 KB of macro memory, four onboard profiles.
KeyboardMemory factoryMemory();

}  // namespace norvane::sim
