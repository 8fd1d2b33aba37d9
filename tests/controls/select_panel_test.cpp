/*
 * Tests the rubber-band selection of CSelectPanelUI. A drag over the panel marks each visible key
 * its rectangle touches and clears earlier marks. It ends with one click_select_end note sent
 * under the panel's name, leaving the panel neither armed nor dragging. A click without movement
 * and a drag on a disabled panel change no marks and send no note.
 */
#include "controls_test_support.h"

#include "controls/device_key_button_ui.h"
#include "controls/select_panel_ui.h"

namespace norvane::test {
namespace {

// A panel of 200 x 100 with three keys in a row: key_0 at x 10..39, key_1 at 50..79, key_2 at
// 90..119, all at y 10..39, and a hidden key_3 over key_0.
class SelectPanelTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        panel = window.place(std::make_unique<CSelectPanelUI>(), QRect(0, 0, 200, 100));
        panel->setName(QStringLiteral("device_key_light"));
        for (int index = 0; index < 4; ++index) {
            auto key = std::make_unique<CDeviceKeyButtonUI>();
            key->setName(QStringLiteral("key_%1").arg(index));
            // key_3 shares key_0's place but stays hidden, so no drag ever marks it.
            const int left = index < 3 ? 10 + 40 * index : 10;
            key->setFloatPosition(QRect(left, 10, 30, 30));
            key->setVisible(index < 3);
            keys.push_back(static_cast<CDeviceKeyButtonUI*>(panel->add(std::move(key))));
        }
        // Lets the added keys settle before the first drag.
        QCoreApplication::processEvents();
    }

    void drag(QPoint from, QPoint to)
    {
        QWidget* surface = panel->widget();
        // Two moves before the release, so the panel sees movement between press and release.
        QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(surface, (from + to) / 2);
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    }

    std::vector<int> marks() const
    {
        std::vector<int> shown;
        // One mark per key in key order, 1 for marked and 0 for unmarked.
        for (const CDeviceKeyButtonUI* key : keys) shown.push_back(key->selectionMark());
        return shown;
    }

    CSelectPanelUI* panel = nullptr;
    std::vector<CDeviceKeyButtonUI*> keys;
};

TEST_F(SelectPanelTest, DraggedRectangleMarksTheKeysItTouches)
{
    struct Case {
        QPoint from;
        QPoint to;
        std::vector<int> marks;
    };
    const Case cases[] = {
        // Over the first two keys, dragged either way.
        {QPoint(5, 5), QPoint(60, 60), {1, 1, 0, 0}},
        {QPoint(60, 60), QPoint(5, 5), {1, 1, 0, 0}},
        // Touching key_2's first column of pixels only; the earlier marks go.
        {QPoint(85, 2), QPoint(90, 95), {0, 0, 1, 0}},
        // Ending one pixel short of key_1 (x 50) in the gap.
        {QPoint(42, 2), QPoint(49, 98), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.from.x() << "," << c.from.y() << " to " << c.to.x() << ","
                                        << c.to.y());
        // Cleared so each drag's note count starts at zero.
        window.notes.clear();
        drag(c.from, c.to);
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(window.count(QStringLiteral("click_select_end")), 1u);
        EXPECT_EQ(window.notes.back().sender, QStringLiteral("device_key_light"));
        // After the release the panel is back to idle, ready for the next drag.
        EXPECT_FALSE(panel->isArmed());
        EXPECT_FALSE(panel->isDragging());
    }
}

TEST_F(SelectPanelTest, ClickWithoutMovingChangesNoMark)
{
    // The drag ends at x 45, short of key_1 at 50, so only key_0 is marked.
    drag(QPoint(5, 5), QPoint(45, 45));
    ASSERT_EQ(marks(), (std::vector<int>{1, 0, 0, 0}));
    window.notes.clear();

    // The click lands on empty panel at (150, 80), and with no movement it leaves the marks as
    // they were and sends no note.
    QTest::mouseClick(panel->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    EXPECT_EQ(marks(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(window.count(QStringLiteral("click_select_end")), 0u);
}

TEST_F(SelectPanelTest, DisabledPanelSelectsNothing)
{
    // The disabled panel ignores a drag that would otherwise cover all three visible keys.
    panel->setEnabled(false);
    drag(QPoint(5, 5), QPoint(150, 80));
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(window.count(QStringLiteral("click_select_end")), 0u);
}

}  // namespace
}  // namespace norvane::test
