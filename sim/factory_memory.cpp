#include "sim/factory_memory.h"

namespace norvane::sim {
namespace {

struct FactoryKey {
    uint8_t type;
    uint8_t code1;
    uint8_t code2;
    uint8_t led;
};

// The firmware's key positions: the main block row by row, then the navigation cluster, then the
// number pad. The LED chain instead runs along the physical rows from left to right, so LED indexes
// follow neither order. The Fn key has no LED.
constexpr std::array<FactoryKey, kKeyCount> kFactoryKeys = {{
    {0x20, 0x00, 0x29,   0},  //   0 Esc
    {0x20, 0x00, 0x3A,   1},  //   1 F1
    {0x20, 0x00, 0x3B,   2},  //   2 F2
    {0x20, 0x00, 0x3C,   3},  //   3 F3
    {0x20, 0x00, 0x3D,   4},  //   4 F4
    {0x20, 0x00, 0x3E,   5},  //   5 F5
    {0x20, 0x00, 0x3F,   6},  //   6 F6
    {0x20, 0x00, 0x40,   7},  //   7 F7
    {0x20, 0x00, 0x41,   8},  //   8 F8
    {0x20, 0x00, 0x42,   9},  //   9 F9
    {0x20, 0x00, 0x43,  10},  //  10 F10
    {0x20, 0x00, 0x44,  11},  //  11 F11
    {0x20, 0x00, 0x45,  12},  //  12 F12
    {0x20, 0x00, 0x35,  16},  //  13 `
    {0x20, 0x00, 0x1E,  17},  //  14 1
    {0x20, 0x00, 0x1F,  18},  //  15 2
    {0x20, 0x00, 0x20,  19},  //  16 3
    {0x20, 0x00, 0x21,  20},  //  17 4
    {0x20, 0x00, 0x22,  21},  //  18 5
    {0x20, 0x00, 0x23,  22},  //  19 6
    {0x20, 0x00, 0x24,  23},  //  20 7
    {0x20, 0x00, 0x25,  24},  //  21 8
    {0x20, 0x00, 0x26,  25},  //  22 9
    {0x20, 0x00, 0x27,  26},  //  23 0
    {0x20, 0x00, 0x2D,  27},  //  24 -
    {0x20, 0x00, 0x2E,  28},  //  25 =
    {0x20, 0x00, 0x2A,  29},  //  26 Backspace
    {0x20, 0x00, 0x2B,  37},  //  27 Tab
    {0x20, 0x00, 0x14,  38},  //  28 Q
    {0x20, 0x00, 0x1A,  39},  //  29 W
    {0x20, 0x00, 0x08,  40},  //  30 E
    {0x20, 0x00, 0x15,  41},  //  31 R
    {0x20, 0x00, 0x17,  42},  //  32 T
    {0x20, 0x00, 0x1C,  43},  //  33 Y
    {0x20, 0x00, 0x18,  44},  //  34 U
    {0x20, 0x00, 0x0C,  45},  //  35 I
    {0x20, 0x00, 0x12,  46},  //  36 O
    {0x20, 0x00, 0x13,  47},  //  37 P
    {0x20, 0x00, 0x2F,  48},  //  38 [
    {0x20, 0x00, 0x30,  49},  //  39 ]
    {0x20, 0x00, 0x31,  50},  //  40 Backslash
    {0x20, 0x00, 0x39,  57},  //  41 Caps Lock
    {0x20, 0x00, 0x04,  58},  //  42 A
    {0x20, 0x00, 0x16,  59},  //  43 S
    {0x20, 0x00, 0x07,  60},  //  44 D
    {0x20, 0x00, 0x09,  61},  //  45 F
    {0x20, 0x00, 0x0A,  62},  //  46 G
    {0x20, 0x00, 0x0B,  63},  //  47 H
    {0x20, 0x00, 0x0D,  64},  //  48 J
    {0x20, 0x00, 0x0E,  65},  //  49 K
    {0x20, 0x00, 0x0F,  66},  //  50 L
    {0x20, 0x00, 0x33,  67},  //  51 ;
    {0x20, 0x00, 0x34,  68},  //  52 '
    {0x20, 0x00, 0x28,  69},  //  53 Enter
    {0x20, 0x02, 0x00,  73},  //  54 Left Shift
    {0x20, 0x00, 0x1D,  74},  //  55 Z
    {0x20, 0x00, 0x1B,  75},  //  56 X
    {0x20, 0x00, 0x06,  76},  //  57 C
    {0x20, 0x00, 0x19,  77},  //  58 V
    {0x20, 0x00, 0x05,  78},  //  59 B
    {0x20, 0x00, 0x11,  79},  //  60 N
    {0x20, 0x00, 0x10,  80},  //  61 M
    {0x20, 0x00, 0x36,  81},  //  62 ,
    {0x20, 0x00, 0x37,  82},  //  63 .
    {0x20, 0x00, 0x38,  83},  //  64 /
    {0x20, 0x20, 0x00,  84},  //  65 Right Shift
    {0x20, 0x01, 0x00,  89},  //  66 Left Ctrl
    {0x20, 0x08, 0x00,  90},  //  67 Left GUI
    {0x20, 0x04, 0x00,  91},  //  68 Left Alt
    {0x20, 0x00, 0x2C,  92},  //  69 Space
    {0x20, 0x40, 0x00,  93},  //  70 Right Alt
    {0xA0, 0x01, 0x00, 255},  //  71 Fn
    {0x20, 0x00, 0x65,  94},  //  72 Menu
    {0x20, 0x10, 0x00,  95},  //  73 Right Ctrl
    {0x20, 0x00, 0x46,  13},  //  74 Print Screen
    {0x20, 0x00, 0x47,  14},  //  75 Scroll Lock
    {0x20, 0x00, 0x48,  15},  //  76 Pause
    {0x20, 0x00, 0x49,  30},  //  77 Insert
    {0x20, 0x00, 0x4A,  31},  //  78 Home
    {0x20, 0x00, 0x4B,  32},  //  79 Page Up
    {0x20, 0x00, 0x4C,  51},  //  80 Delete
    {0x20, 0x00, 0x4D,  52},  //  81 End
    {0x20, 0x00, 0x4E,  53},  //  82 Page Down
    {0x20, 0x00, 0x52,  85},  //  83 Up
    {0x20, 0x00, 0x50,  96},  //  84 Left
    {0x20, 0x00, 0x51,  97},  //  85 Down
    {0x20, 0x00, 0x4F,  98},  //  86 Right
    {0x20, 0x00, 0x53,  33},  //  87 Num Lock
    {0x20, 0x00, 0x54,  34},  //  88 Keypad /
    {0x20, 0x00, 0x55,  35},  //  89 Keypad *
    {0x20, 0x00, 0x56,  36},  //  90 Keypad -
    {0x20, 0x00, 0x5F,  54},  //  91 Keypad 7
    {0x20, 0x00, 0x60,  55},  //  92 Keypad 8
    {0x20, 0x00, 0x61,  56},  //  93 Keypad 9
    {0x20, 0x00, 0x57, 102},  //  94 Keypad +
    {0x20, 0x00, 0x5C,  70},  //  95 Keypad 4
    {0x20, 0x00, 0x5D,  71},  //  96 Keypad 5
    {0x20, 0x00, 0x5E,  72},  //  97 Keypad 6
    {0x20, 0x00, 0x59,  86},  //  98 Keypad 1
    {0x20, 0x00, 0x5A,  87},  //  99 Keypad 2
    {0x20, 0x00, 0x5B,  88},  // 100 Keypad 3
    {0x20, 0x00, 0x58, 101},  // 101 Keypad Enter
    {0x20, 0x00, 0x62,  99},  // 102 Keypad 0
    {0x20, 0x00, 0x63, 100},  // 103 Keypad .
}};

constexpr uint8_t kFirmwareVersionLow = 0x03;
constexpr uint8_t kFirmwareVersionHigh = 0x01;

// Per onboard profile: light mode code, brightness 0..4, inverted speed, variant, multi-colour.
struct FactoryProfile {
    uint8_t lightMode;
    uint8_t brightness;
    uint8_t invertedSpeed;
    uint8_t variant;
    uint8_t multiColour;
    uint8_t red, green, blue;
};

constexpr std::array<FactoryProfile, kProfileCount> kFactoryProfiles = {{
    {0x01, 4, 2, 0, 1, 0xFF, 0xFF, 0xFF},
    {0x02, 3, 2, 0, 1, 0xFF, 0x00, 0x00},
    {0x05, 4, 1, 1, 0, 0x00, 0x80, 0xFF},
    {0x06, 2, 0, 0, 0, 0x00, 0xFF, 0x40},
}};

}  // namespace

KeyboardMemory factoryMemory()
{
    KeyboardMemory memory;

    memory.informationBlock[0] = kFirmwareVersionLow;
    memory.informationBlock[1] = kFirmwareVersionHigh;
    memory.informationBlock[2] = 0x55;  // product id 0x5055, little-endian
    memory.informationBlock[3] = 0x50;
    memory.informationBlock[4] = kProfileCount;
    memory.informationBlock[5] = kKeyCount;
    memory.informationBlock[6] = kMacroCapacityUnits;

    for (size_t position = 0; position < kKeyCount; ++position) {
        const FactoryKey& key = kFactoryKeys[position];
        memory.keyTable[3 * position] = key.type;
        memory.keyTable[3 * position + 1] = key.code1;
        memory.keyTable[3 * position + 2] = key.code2;
        memory.ledTable[position] = key.led;
    }
    memory.factoryKeyTable = memory.keyTable;
    memory.secondKeyTable = memory.keyTable;

    for (size_t profile = 0; profile < kProfileCount; ++profile) {
        const FactoryProfile& values = kFactoryProfiles[profile];
        uint8_t* block = memory.settings.data() + profile * kProfileBlockSize;
        block[1] = values.lightMode;
        block[2] = values.brightness;
        block[3] = values.invertedSpeed;
        block[4] = values.variant;
        block[5] = values.multiColour;
        block[6] = values.red;
        block[7] = values.green;
        block[8] = values.blue;
        block[23] = 0x0A;  // the firmware's own values, which the host writes back unchanged
        block[24] = 0x01;
    }

    memory.status = {100, 2, 0, 0, 0, 0};
    return memory;
}

}  // namespace norvane::sim
