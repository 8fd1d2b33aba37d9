/*
 * Checks trayMenuPlacement, which takes the cursor, the screen and the screen area a panel leaves
 * free, and returns where the tray menu opens and its alignment value. Each case puts the panel on
 * a different side, or none.
 */
#include "shell/tray_menu_placement.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

TEST(TrayMenuPlacementTest, MenuOpensAwayFromThePanel)
{
    const QRect screen(0, 0, 1920, 1080);
    const QPoint cursor(1800, 1060);
    struct Case {
        const char* panel;
        QRect available;
        QPoint position;
        int alignment;
    };
    // The cursor stays near the bottom-right corner in every case; only the free area changes.
    const Case cases[] = {
        {"none", screen, cursor, 6},
        {"top, 30 high", QRect(0, 30, 1920, 1050), QPoint(1800, 31), 12},
        {"left, 60 wide", QRect(60, 0, 1860, 1080), QPoint(61, 1060), 18},
        {"bottom, 40 high", QRect(0, 0, 1920, 1040), QPoint(1800, 1020), 24},
        {"right, 50 wide", QRect(0, 0, 1870, 1080), QPoint(1869, 1060), 24},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.panel);
        const MenuPlacement placement = trayMenuPlacement(cursor, screen, testCase.available);
        EXPECT_EQ(placement.position, testCase.position);
        EXPECT_EQ(placement.alignment, testCase.alignment);
    }
}

}  // namespace
}  // namespace norvane
