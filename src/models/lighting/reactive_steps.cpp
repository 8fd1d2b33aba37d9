// Effects that answer the keys pressed on the keyboard.
#include "models/lighting/mode_steps.h"

namespace norvane::lighting {
namespace {

constexpr int kFlashFade = 7;
constexpr int kBurstFade = 8;
constexpr uint8_t kAllRows = (1u << kGridRows) - 1;
constexpr uint8_t kBurstHueStep = 8;

// The four column planes, each moving one cell per step in its own direction.
enum Plane { Up, Down, Left, Right };

uint8_t pressColour(LightingState& state)
{
    return state.randomWheelIndex();
}

void light(LightingState& state, uint8_t key, uint8_t colourIndex)
{
    if (!isGridKey(key)) return;
    state.level[key] = 255;
    state.colour[key] = colourIndex;
}

bool anyLevel(const LightingState& state)
{
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        if (state.level[key] != 0) return true;
    }
    return false;
}

bool anyPlaneCell(const LightingState& state)
{
    for (const auto& plane : state.planes) {
        for (uint8_t cells : plane) {
            if (cells != 0) return true;
        }
    }
    return false;
}

// Moves every cell of a plane one column on (towards higher columns for a positive shift).
void shiftColumns(std::array<uint8_t, kGridColumns>& plane, int shift)
{
    if (shift > 0) {
        for (size_t column = kGridColumns - 1; column > 0; --column) plane[column] = plane[column - 1];
        plane[0] = 0;
    } else {
        for (size_t column = 0; column + 1 < kGridColumns; ++column) plane[column] = plane[column + 1];
        plane[kGridColumns - 1] = 0;
    }
}

void shiftRows(std::array<uint8_t, kGridColumns>& plane, int shift)
{
    for (uint8_t& cells : plane) cells = static_cast<uint8_t>((shift > 0 ? cells << 1 : cells >> 1) & kAllRows);
}

// Lights the keys under the cells of every plane, moves the planes by their directions (columns,
// rows per plane), fades every key and draws them.
bool burst(LightingState& state, const std::array<std::array<int, 2>, kColumnPlanes>& moves, bool rainbow)
{
    const uint8_t stepHue = state.colourIndex;
    for (size_t column = 0; column < kGridColumns; ++column) {
        uint8_t cells = 0;
        for (const auto& plane : state.planes) cells |= plane[column];
        for (size_t row = 0; row < kGridRows; ++row) {
            if ((cells >> row & 1) != 0) light(state, KeyGrid[column][row], rainbow ? stepHue : pressColour(state));
        }
    }
    for (size_t plane = 0; plane < kColumnPlanes; ++plane) {
        if (moves[plane][0] != 0) shiftColumns(state.planes[plane], moves[plane][0]);
        if (moves[plane][1] != 0) shiftRows(state.planes[plane], moves[plane][1]);
    }
    state.colourIndex = static_cast<uint8_t>((state.colourIndex + kBurstHueStep) % kWheelSize);
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        state.fadeKey(key, kBurstFade);
        state.drawKeyAtLevel(key);
    }
    return anyLevel(state) || anyPlaneCell(state);
}

}  // namespace

// Modes 7 and 25: the keys the presses lit die away.
bool StepKeyFlash(LightingState& state)
{
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        state.fadeKey(key, kFlashFade);
        state.drawKeyAtLevel(key);
    }
    return anyLevel(state);
}

// Mode 7: the pressed key flashes up in a colour of its own.
void FlashPressedKey(LightingState& state, size_t key, bool pressed)
{
    if (pressed && key < kFirstVirtualKey) light(state, static_cast<uint8_t>(key), pressColour(state));
}

// Mode 25: the pressed key's whole row and column flash up, a cross-hair on the key.
void FlashKeyCross(LightingState& state, size_t key, bool pressed)
{
    if (!pressed || key >= kFirstVirtualKey) return;
    const GridCell cell = KeyCells[key];
    const uint8_t colourIndex = pressColour(state);
    for (uint8_t other : KeyGrid[cell.column]) light(state, other, colourIndex);
    for (const auto& column : KeyGrid) light(state, column[cell.row], colourIndex);
}

// Modes 8 and 9: the pressed key's cell is set in all four planes; their steps spread it out.
void SpreadFromKey(LightingState& state, size_t key, bool pressed)
{
    if (!pressed || key >= kFirstVirtualKey) return;
    const GridCell cell = KeyCells[key];
    for (auto& plane : state.planes) plane[cell.column] |= static_cast<uint8_t>(1u << cell.row);
}

// Mode 8: sparks run from the pressed key up, down, left and right, leaving a fading plus sign.
bool StepCrossBurst(LightingState& state)
{
    std::array<std::array<int, 2>, kColumnPlanes> moves{};
    moves[Up] = {0, -1};
    moves[Down] = {0, 1};
    moves[Left] = {-1, 0};
    moves[Right] = {1, 0};
    return burst(state, moves, false);
}

// Mode 9: light runs from the pressed key along the diagonals, an X changing hue as it travels.
bool StepDiagonalBurst(LightingState& state)
{
    std::array<std::array<int, 2>, kColumnPlanes> moves{};
    moves[Up] = {-1, -1};
    moves[Down] = {1, 1};
    moves[Left] = {-1, 1};
    moves[Right] = {1, -1};
    return burst(state, moves, true);
}

}  // namespace norvane::lighting
