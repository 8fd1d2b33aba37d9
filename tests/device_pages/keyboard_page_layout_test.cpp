/*
 * Checks the shipped keyboard picture against kKeyGrid. gridCells turns the grid into a map from
 * key number to column and row, and the fixture builds the keyboard page and reads its key button
 * controls and the skin rectangles of the buttons. The tests require exactly one button with a
 * matching light control per grid key. They also require that shown keys keep the grid's
 * left-to-right order along each row without overlapping, and that wide keys have the expected
 * widths and shown keys carry captions.
 */
#include "device_pages_test_support.h"
#include "key_grid.h"

#include "controls/device_key_button_ui.h"

#include <map>

namespace norvane::test {
namespace {

struct GridCell {
    int column;
    int row;
};

// Inverts kKeyGrid and skips kNoGridKey cells; a key listed twice would keep only its last cell,
// which the count of 132 in the first test rules out.
std::map<size_t, GridCell> gridCells()
{
    std::map<size_t, GridCell> cells;
    for (int column = 0; column < static_cast<int>(kKeyGrid.size()); ++column) {
        for (int row = 0; row < 6; ++row) {
            const uint8_t key = kKeyGrid[static_cast<size_t>(column)][static_cast<size_t>(row)];
            if (key != kNoGridKey) cells[key] = GridCell{column, row};
        }
    }
    return cells;
}

class KeyboardPageLayoutTest : public DevicePagesTest {
protected:
    void SetUp() override
    {
        DevicePagesTest::SetUp();
        page = createPages(kKeyboardRow).devicePage;
        controls = page->keyButtonControls();
    }

    // The key's place on the picture, in skin pixels, as the skin gives it.
    QRect place(size_t keyNumber) { return page->keyButton(keyNumber)->floatPosition(); }

    CDevicePageUI* page = nullptr;
    std::vector<KeyButtonControl> controls;
};

TEST_F(KeyboardPageLayoutTest, EveryKeyOfTheGridHasItsButtonAndLightControl)
{
    const std::map<size_t, GridCell> cells = gridCells();
    // 23 columns of 6 cells are 138, less 6 empty cells, which gives 132, so no key number repeats
    // in the grid.
    ASSERT_EQ(cells.size(), 132u);
    std::map<size_t, size_t> buttonsOfKey;
    for (const KeyButtonControl& control : controls) {
        // A button name that yields no key number stops the test here.
        const std::optional<size_t> key = keyNumberOfButtonName(QString::fromStdString(control.name));
        ASSERT_TRUE(key.has_value()) << control.name;
        EXPECT_EQ(control.userData, "light_" + std::to_string(*key)) << control.name;
        ++buttonsOfKey[*key];
    }
    // operator[] adds a zero count for any grid key without a button, so afterwards the size check
    // fails only for buttons of keys outside the grid.
    for (const auto& [key, cell] : cells) EXPECT_EQ(buttonsOfKey[key], 1u) << "key " << key;
    EXPECT_EQ(buttonsOfKey.size(), cells.size());
}

// Along every row of the grid the shown keys follow the grid's columns from left to right, each
// overlaps the height of its grid row, and no two shown keys overlap.
TEST_F(KeyboardPageLayoutTest, ShownKeysSitWhereTheGridPutsThem)
{
    const std::map<size_t, GridCell> cells = gridCells();
    std::map<int, std::vector<std::pair<int, size_t>>> rows;  // row -> (column, key)
    std::vector<size_t> shown;
    for (const auto& [key, cell] : cells) {
        if (!page->keyButton(key)->isVisible()) continue;
        shown.push_back(key);
        rows[cell.row].emplace_back(cell.column, key);
    }
    // 22 of the 132 grid keys have a hidden button in this skin.
    EXPECT_EQ(shown.size(), 110u);

    // The main block's rows: F keys, numbers, Tab, Caps Lock, Shift, Ctrl.
    const std::map<int, size_t> rowKey = {{0, 0}, {1, 21}, {2, 42}, {3, 63}, {4, 84}, {5, 105}};
    // Sorting by column gives the grid's left-to-right order, and each key must overlap vertically
    // the rectangle of its row's reference key.
    for (auto& [row, keys] : rows) {
        std::sort(keys.begin(), keys.end());
        const QRect band = place(rowKey.at(row));
        for (size_t index = 0; index < keys.size(); ++index) {
            const QRect key = place(keys[index].second);
            EXPECT_TRUE(key.top() <= band.bottom() && key.bottom() >= band.top())
                << "key " << keys[index].second << " is not in grid row " << row;
            if (index > 0) {
                EXPECT_LT(place(keys[index - 1].second).center().x(), key.center().x())
                    << "key " << keys[index].second << " is not right of key " << keys[index - 1].second;
            }
        }
    }
    // Checks every pair of shown keys, 110 × 109 / 2 = 5995 pairs.
    for (size_t first = 0; first < shown.size(); ++first) {
        for (size_t second = first + 1; second < shown.size(); ++second) {
            EXPECT_FALSE(place(shown[first]).intersects(place(shown[second])))
                << "keys " << shown[first] << " and " << shown[second] << " overlap";
        }
    }
}

TEST_F(KeyboardPageLayoutTest, WideKeysAreWideAndEveryShownKeyHasItsCaption)
{
    const int unit = place(64).width();  // A
    struct Wide {
        size_t key;
        double units;  // width in key units, counting the gap between keys as key
    };
    const Wide wide[] = {{34, 2}, {42, 1.5}, {63, 1.75}, {75, 2.25}, {84, 2.25}, {95, 2.75}, {108, 6.25}, {116, 2}};
    const int pitch = place(65).left() - place(64).left();  // A to S
    for (const Wide& w : wide) {
        // A key of n units spans n pitches less one gap. With unit 40 and pitch 44, 1.75 units
        // give 77 − 4 = 73 pixels, and the product is truncated before the subtraction.
        EXPECT_EQ(place(w.key).width(), static_cast<int>(w.units * pitch) - (pitch - unit)) << "key " << w.key;
    }
    // Keys 118 and 119 are equally tall, and taller than two key widths.
    EXPECT_EQ(place(119).height(), place(118).height());
    EXPECT_GT(place(119).height(), 2 * unit);

    for (const KeyButtonControl& control : controls) {
        const auto* button = page->keyButton(*keyNumberOfButtonName(QString::fromStdString(control.name)));
        // key_108, 6.25 units wide, is the only visible button allowed to have no caption.
        if (button->isVisible() && control.name != "key_108") {
            EXPECT_FALSE(button->text().isEmpty()) << control.name;
        }
    }
    EXPECT_EQ(page->keyButton(0)->text(), QStringLiteral("Esc"));
    EXPECT_EQ(page->keyButton(64)->text(), QStringLiteral("A"));
}

}  // namespace
}  // namespace norvane::test
