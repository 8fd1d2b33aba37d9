#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane::lighting {

// The key number that stands for "no key" in the layout tables.
inline constexpr uint8_t kNoKey = 170;
// Key numbers from here on have no key of the keyboard: the steps that walk the layout skip them.
inline constexpr uint8_t kFirstVirtualKey = 126;

inline constexpr size_t kGridColumns = 23;
inline constexpr size_t kGridRows = 6;

// The keys by grid column (left to right) and row (top to bottom).
inline constexpr std::array<std::array<uint8_t, kGridRows>, kGridColumns> KeyGrid = {{
    {170, 120, 121, 122, 123, 124},
    {170, 21, 42, 63, 84, 105},
    {0, 22, 43, 64, 102, 106},
    {1, 23, 44, 65, 85, 20},
    {2, 24, 45, 66, 86, 107},
    {3, 25, 46, 67, 87, 126},
    {4, 26, 47, 68, 88, 127},
    {18, 27, 48, 69, 89, 108},
    {5, 28, 49, 70, 90, 128},
    {6, 29, 50, 71, 91, 129},
    {7, 30, 51, 72, 92, 109},
    {8, 31, 52, 73, 93, 125},
    {9, 32, 53, 74, 94, 130},
    {10, 33, 54, 62, 100, 111},
    {11, 34, 55, 75, 19, 112},
    {12, 101, 103, 79, 95, 110},
    {13, 35, 56, 82, 80, 113},
    {14, 36, 57, 83, 96, 114},
    {15, 37, 58, 17, 81, 115},
    {170, 38, 59, 76, 97, 116},
    {170, 39, 60, 77, 98, 104},
    {170, 40, 61, 78, 99, 117},
    {170, 41, 16, 119, 118, 131},
}};

// A key of the grid that the steps light: one of the keyboard's keys.
constexpr bool isGridKey(uint8_t key)
{
    return key < kFirstVirtualKey;
}

// Calls visit(column, row, key) for every key of the grid.
template <typename Visit>
constexpr void forEachGridKey(Visit&& visit)
{
    for (size_t column = 0; column < kGridColumns; ++column) {
        for (size_t row = 0; row < kGridRows; ++row) {
            if (isGridKey(KeyGrid[column][row])) visit(column, row, KeyGrid[column][row]);
        }
    }
}

struct GridCell {
    uint8_t column = 0;
    uint8_t row = 0;
};

// The grid cell of every key of the grid, by key number.
inline constexpr std::array<GridCell, kFirstVirtualKey> KeyCells = [] {
    std::array<GridCell, kFirstVirtualKey> cells{};
    forEachGridKey([&](size_t column, size_t row, uint8_t key) {
        cells[key] = {static_cast<uint8_t>(column), static_cast<uint8_t>(row)};
    });
    return cells;
}();

// The path of the snake sweep, row by row in alternating directions; kNoKey past its end.
inline constexpr std::array<uint8_t, 126> SnakeOrder = {
    15,  14,  13,  12,  11,  10,  9,   8,   7,   6,   5,   4,   3,   2,   1,   0,   21,  42,  63,  84,  105,
    106, 107, 108, 109, 125, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 41,  40,  39,  38,  37,  36,
    35,  34,  33,  32,  31,  30,  29,  28,  27,  26,  25,  24,  23,  22,  43,  64,  102, 85,  86,  87,  88,
    89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  78,  61,  60,  59,  58,  57,  56,  55,  54,  53,
    52,  51,  50,  49,  48,  47,  46,  45,  44,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  62,  75,
    76,  77,  170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170};

inline constexpr size_t kRingCount = 12;
inline constexpr size_t kRingSize = 12;

// Rings of keys round key 51, from the centre outwards; kNoKey fills the smaller rings.
inline constexpr std::array<std::array<uint8_t, kRingSize>, kRingCount> CentreRings = {{
    {51, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170},
    {30, 50, 71, 72, 52, 31, 170, 170, 170, 170, 170, 170},
    {8, 29, 49, 70, 91, 92, 93, 73, 53, 32, 170, 170},
    {7, 28, 48, 69, 90, 109, 94, 74, 54, 33, 9, 62},
    {6, 27, 47, 68, 89, 110, 95, 75, 55, 34, 10, 11},
    {5, 26, 46, 67, 88, 108, 111, 112, 56, 35, 12, 125},
    {4, 25, 45, 66, 87, 113, 96, 57, 36, 13, 170, 170},
    {3, 24, 44, 65, 86, 114, 115, 58, 37, 15, 14, 170},
    {2, 23, 43, 64, 85, 107, 97, 76, 59, 38, 170, 170},
    {1, 22, 42, 63, 84, 106, 116, 98, 77, 60, 39, 102},
    {0, 21, 105, 117, 99, 78, 61, 40, 170, 170, 170, 170},
    {118, 119, 41, 170, 170, 170, 170, 170, 170, 170, 170, 170},
}};

namespace detail {

// The grid's keys in column order.
constexpr std::array<uint8_t, kFirstVirtualKey> gridKeysByColumn(size_t& count)
{
    std::array<uint8_t, kFirstVirtualKey> keys{};
    count = 0;
    for (const auto& column : KeyGrid) {
        for (uint8_t key : column) {
            if (isGridKey(key)) keys[count++] = key;
        }
    }
    return keys;
}

constexpr size_t gridKeyCount()
{
    size_t count = 0;
    gridKeysByColumn(count);
    return count;
}

}  // namespace detail

inline constexpr size_t kGridKeyCount = detail::gridKeyCount();
static_assert(kGridKeyCount == kFirstVirtualKey, "every key number of a key has its place in the grid");

// The grid's keys in a scattered order (a stride through the column order that visits every key
// once), for the raindrops.
inline constexpr std::array<uint8_t, kGridKeyCount> RaindropKeys = [] {
    size_t count = 0;
    const std::array<uint8_t, kFirstVirtualKey> keys = detail::gridKeysByColumn(count);
    std::array<uint8_t, kGridKeyCount> scattered{};
    // 37 and 126 have no common divisor, so the stride reaches every key.
    for (size_t i = 0; i < kGridKeyCount; ++i) scattered[i] = keys[(i * 37 + 11) % kGridKeyCount];
    return scattered;
}();

// The path of the sweep with its fading trail: the grid row by row, left to right, then a stretch
// of kNoKey during which the trail dies away before the next sweep.
inline constexpr size_t kSweepLength = 170;
inline constexpr std::array<uint8_t, kSweepLength> SweepSequence = [] {
    std::array<uint8_t, kSweepLength> sequence{};
    sequence.fill(kNoKey);
    size_t next = 0;
    for (size_t row = 0; row < kGridRows; ++row) {
        for (size_t column = 0; column < kGridColumns; ++column) {
            if (isGridKey(KeyGrid[column][row])) sequence[next++] = KeyGrid[column][row];
        }
    }
    return sequence;
}();

}  // namespace norvane::lighting
