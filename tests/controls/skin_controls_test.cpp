/*
 * Tests the skin controls inside a test window: building them from a skin file by class name,
 * reading back parsed attributes, checking rendered pixels, and checking the mouse and keyboard
 * notifications they raise. SkinControlsTest adds two helpers: one writes a two-colour PNG into
 * the skin directory, and one drives a press, move and release drag. ComboEditRowTest puts two
 * rows into a list during SetUp. Tests read colours with pixelAt and notifications with
 * window.notes or window.count. They clear the notes before each phase, so the counts cover only
 * that phase.
 */
#include "controls_test_support.h"

#include "controls/audio_record_ui.h"
#include "controls/circle_progress_ui.h"
#include "controls/combo_edit_container_element_ui.h"
#include "controls/hand_img_button_ui.h"
#include "controls/hand_img_select_button_ui.h"
#include "controls/redio_macro_button_ui.h"
#include "ui/edit.h"
#include "ui/list.h"

#include <QPainter>

namespace norvane::test {
namespace {

using SourceWindow = CHandImgSelectButtonUI::SourceWindow;

class SkinControlsTest : public ControlTest {
protected:
    // Writes an image whose left half is one colour and right half another.
    QString twoColourImage(const QString& name, QSize size, QColor left, QColor right)
    {
        QImage image(size, QImage::Format_ARGB32);
        // Filling with the right colour first and painting only width / 2 columns gives any odd
        // extra column the right colour; at 200 wide, columns 0 to 99 are the left colour.
        image.fill(right);
        QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
        // EXPECT rather than ASSERT, so the name is still returned if saving fails. The bare name
        // is returned, not the path, so callers can pass it straight to an image attribute such as
        // handimage.
        EXPECT_TRUE(image.save(skin.filePath(name), "PNG"));
        return name;
    }

    // Presses at `from`, moves through `moves` and releases at the last point.
    static void drag(ui::Control& control, QPoint from, const std::vector<QPoint>& moves)
    {
        QTest::mousePress(control.widget(), Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& point : moves) QTest::mouseMove(control.widget(), point);
        // With no moves, the release lands on the press point, which makes a plain click.
        QTest::mouseRelease(control.widget(), Qt::LeftButton, Qt::NoModifier, moves.empty() ? from : moves.back());
    }
};

TEST_F(SkinControlsTest, SkinsPlaceEveryControlByItsClassName)
{
    auto built = window.buildControl(QStringLiteral("skin_controls.xml"));
    ASSERT_NE(built, nullptr);
    ui::Control* root = window.host().add(std::move(built));
    // Each pair is a control name in the skin and the class it must report, both from className()
    // and as an interface.
    const std::pair<const char*, const char*> classes[] = {
        {"ring", "CircleProgress"},       {"levels", "AudioRecord"},         {"hand", "HandImgButton"},
        {"pan", "HandImgSelectButton"}, {"record", "RedioMacroButton"}, {"row", "ComboEditContainerElement"},
    };
    for (const auto& [name, className] : classes) {
        ui::Control* control = root->findControl(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->className(), QLatin1String(className));
        EXPECT_TRUE(control->hasInterface(QString::fromLatin1(className)));
    }
    auto* hand = root->find<CHandImgButtonUI>(QStringLiteral("hand"));
    // The hand image keeps its full quoted attribute string, while the delete images are stored as
    // plain file names.
    EXPECT_EQ(hand->handImage(), QStringLiteral("file='hand.png'"));
    EXPECT_EQ(hand->deleteNormalImage(), QStringLiteral("del.png"));
    EXPECT_EQ(hand->deleteHotImage(), QStringLiteral("del_hot.png"));
    EXPECT_EQ(root->find<CRedioMacroButtonUI>(QStringLiteral("record"))->redioImage(),
              QStringLiteral("file='rec.png' dest='2,2,18,18'"));
    EXPECT_EQ(root->find<CCircleProgressUI>(QStringLiteral("ring"))->value(), 25);
    // A value with an unclosed quote is refused: setAttribute returns false.
    EXPECT_FALSE(hand->setAttribute(QStringLiteral("handimage"), QStringLiteral("file='unclosed")));
    // An unrecognised cursor value is refused the same way.
    EXPECT_FALSE(root->find<CHandImgSelectButtonUI>(QStringLiteral("pan"))->setAttribute(QStringLiteral("cursor"), QStringLiteral("bogus")));
}

// The ring starts at the bottom of the ellipse and runs clockwise; a white disc covers the middle.
TEST_F(SkinControlsTest, RingFillsItsShareOfATurnFromTheBottom)
{
    auto* ring = window.place(std::make_unique<CCircleProgressUI>(), QRect(10, 10, 100, 100));
    // Colours are ARGB, so the background is opaque blue and the progress colour is opaque red.
    ring->setBkColor(0xFF0000FFu);
    ring->setForeColor(0xFFFF0000u);
    // Points on the ring (42 to 46 pixels from 50,50): bottom-left, just above left, top-left, bottom-right.
    const QPoint bottomLeft(18, 82), aboveLeft(8, 42), topLeft(18, 18), bottomRight(82, 82);
    struct Case {
        int value;
        int sweep;
        std::vector<std::pair<QPoint, QColor>> pixels;
    };
    const Case cases[] = {
        {0, 0, {{bottomLeft, Qt::blue}, {bottomRight, Qt::blue}}},
        {25, 90, {{bottomLeft, Qt::red}, {aboveLeft, Qt::blue}, {topLeft, Qt::blue}, {bottomRight, Qt::blue}}},
        {50, 180, {{bottomLeft, Qt::red}, {topLeft, Qt::red}, {QPoint(82, 18), Qt::blue}, {bottomRight, Qt::blue}}},
        {100, 360, {{bottomRight, Qt::red}, {QPoint(82, 18), Qt::red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ring->setValue(c.value);
        EXPECT_EQ(ring->sweepDegrees(), c.sweep);
        for (const auto& [point, colour] : c.pixels) {
            EXPECT_EQ(pixelAt(*ring, point), colour) << point.x() << "," << point.y();
        }
        EXPECT_EQ(pixelAt(*ring, QPoint(50, 50)), QColor(Qt::white));
        // Inside the ring's 10 pixels, and just inside the white disc.
        EXPECT_NE(pixelAt(*ring, QPoint(50, 96)), QColor(Qt::white));
        EXPECT_EQ(pixelAt(*ring, QPoint(50, 88)), QColor(Qt::white));
    }
    // The sweep is truncated to whole degrees; an empty range sweeps nothing.
    ASSERT_TRUE(ring->setRange(0, 7));
    ring->setValue(1);
    // 1 of a 0 to 7 range is 360 / 7 = 51.43 degrees, truncated to 51.
    EXPECT_EQ(ring->sweepDegrees(), 51);
    ASSERT_TRUE(ring->setRange(5, 5));
    // A range of zero width must give 0 rather than divide by it.
    EXPECT_EQ(ring->sweepDegrees(), 0);
}

// Level i is a one-pixel bar at x = 2i, i * height / 8192 pixels high; the levels are 0, 1, ... 255.
TEST_F(SkinControlsTest, LevelDisplayDrawsOneBarPerLevel)
{
    // The window is enlarged so the 520 x 256 control fits inside it.
    window.resize(QSize(600, 300));
    auto* levels = window.place(std::make_unique<CAudioRecordUI>(), QRect(0, 0, 520, 256));
    levels->setBkColor(0xFFFFFFFFu);
    // Levels hold their own index up to 255; entries from 256 onward are 0.
    EXPECT_EQ(levels->levels()[255], 255);
    EXPECT_EQ(levels->levels()[256], 0);
    const std::pair<QPoint, QColor> pixels[] = {
        {QPoint(510, 255), Qt::black}, {QPoint(510, 249), Qt::black}, {QPoint(510, 248), Qt::white},
        {QPoint(511, 255), Qt::white}, {QPoint(64, 255), Qt::black},   {QPoint(62, 255), Qt::white},
        {QPoint(514, 255), Qt::white},
    };
    for (const auto& [point, colour] : pixels) EXPECT_EQ(pixelAt(*levels, point), colour) << point.x() << "," << point.y();
}

TEST_F(SkinControlsTest, HandImageButtonDrawsItsImageAndReportsTheMouse)
{
    auto* hand = window.place(std::make_unique<CHandImgButtonUI>(), QRect(10, 10, 40, 40));
    hand->setName(QStringLiteral("hand"));
    // A black background, so any column the hand image does not cover shows black.
    hand->setBkColor(0xFF000000u);
    ASSERT_TRUE(hand->setAttribute(QStringLiteral("handimage"),
                                   QStringLiteral("file='%1' dest='0,0,20,40'").arg(solidImage(QStringLiteral("hand.png"), Qt::green))));
    ASSERT_TRUE(hand->setAttribute(QStringLiteral("deletenormalimage"), solidImage(QStringLiteral("del.png"), Qt::red)));
    // The destination rectangle 0,0,20,40 covers only the left half, so x = 5 is green and x = 30
    // is the background.
    EXPECT_EQ(pixelAt(*hand, QPoint(5, 20)), QColor(Qt::green));
    EXPECT_EQ(pixelAt(*hand, QPoint(30, 20)), QColor(Qt::black));

    // Clears the notes from setup so the sequence below holds only this interaction.
    window.notes.clear();
    QTest::mouseMove(hand->widget(), QPoint(20, 20));
    QTest::mouseClick(hand->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // Moving over the window, outside the button, is what produces the leave notification.
    QTest::mouseMove(window.widget(), QPoint(200, 200));
    std::vector<QString> types;
    for (const Noted& note : window.notes) types.push_back(note.type);
    EXPECT_EQ(types, (std::vector<QString>{QStringLiteral("msenter"), QStringLiteral("click"), QStringLiteral("msleave")}));
    EXPECT_FALSE(hand->isHot());

    window.notes.clear();
    // Once disabled, hovering must neither notify nor make the button hot.
    hand->setEnabled(false);
    QTest::mouseMove(hand->widget(), QPoint(20, 20));
    EXPECT_EQ(window.count(QStringLiteral("msenter")), 0u);
    EXPECT_FALSE(hand->isHot());
}

// A 200 x 100 image (red left half, blue right half) in a 50 x 40 button: the window starts at
// the top left and follows drags until it meets the image's edges, keeping its size.
TEST_F(SkinControlsTest, PannableImageFollowsDragsWithinTheImage)
{
    auto* pan = window.place(std::make_unique<CHandImgSelectButtonUI>(), QRect(10, 10, 50, 40));
    pan->setName(QStringLiteral("pan"));
    // Pending events are processed before the image is set. The initial source window then matches
    // the button's 50 x 40 size.
    QCoreApplication::processEvents();
    ASSERT_TRUE(pan->setAttribute(QStringLiteral("handimage"),
                                  twoColourImage(QStringLiteral("pan.png"), QSize(200, 100), Qt::red, Qt::blue)));
    EXPECT_EQ(pan->imageSize(), QSize(200, 100));
    // SourceWindow holds left, top, right and bottom in image pixels, so its width and height stay
    // at the button's 50 x 40.
    EXPECT_EQ(pan->sourceWindow(), (SourceWindow{0, 0, 50, 40}));
    EXPECT_EQ(pan->drawString(), QStringLiteral("file='pan.png' source='0,0,50,40'"));
    // Button x = 45 maps to image x = 45, which is in the red left half.
    EXPECT_EQ(pixelAt(*pan, QPoint(45, 20)), QColor(Qt::red));

    struct Case {
        QPoint from;
        std::vector<QPoint> moves;
        SourceWindow expected;
    };
    // The cases run in order and each drag starts from the window the previous one left. For
    // example, the second case moves by (-245, -235) from 30,10; the result is clamped to 150,60,
    // which is 200 - 50 and 100 - 40.
    const Case cases[] = {
        // Pulling the image left and up shows more of its right and bottom.
        {QPoint(40, 30), {QPoint(25, 30), QPoint(10, 20)}, {30, 10, 80, 50}},
        // Beyond its right and bottom edges it stops there.
        {QPoint(45, 35), {QPoint(5, 5), QPoint(-200, -200)}, {150, 60, 200, 100}},
        {QPoint(10, 10), {QPoint(30, 30)}, {130, 40, 180, 80}},
        // Beyond its left and top edges it stops at 0 and keeps its size.
        {QPoint(5, 5), {QPoint(300, 300)}, {0, 0, 50, 40}},
    };
    for (const Case& c : cases) {
        drag(*pan, c.from, c.moves);
        EXPECT_EQ(pan->sourceWindow(), c.expected) << c.expected.left << "," << c.expected.top;
        EXPECT_FALSE(pan->isDragging());
        EXPECT_FALSE(pan->isPushed());
    }
    // From 0,0, a drag of -245 in x clamps the left edge at 150. The top stays at 0 because y does
    // not change.
    drag(*pan, QPoint(45, 20), {QPoint(-200, 20)});
    EXPECT_EQ(pan->drawString(), QStringLiteral("file='pan.png' source='150,0,200,40'"));
    // Button x = 5 now maps to image x = 155, in the blue right half.
    EXPECT_EQ(pixelAt(*pan, QPoint(5, 20)), QColor(Qt::blue));
    // Dragging never clicks.
    EXPECT_EQ(window.count(QStringLiteral("click")), 0u);

    // A button as large as the image shows it whole, by its name alone.
    auto* whole = window.place(std::make_unique<CHandImgSelectButtonUI>(), QRect(70, 10, 200, 100));
    QCoreApplication::processEvents();
    // When the button and the image are the same size, the draw string carries no source clause.
    ASSERT_TRUE(whole->setAttribute(QStringLiteral("handimage"), QStringLiteral("pan.png")));
    EXPECT_EQ(whole->drawString(), QStringLiteral("pan.png"));
}

class ComboEditRowTest : public ControlTest {
protected:
    void SetUp() override
    {
        // Runs the base setup first, so the window and its host exist before the list is added.
        ControlTest::SetUp();
        auto list = std::make_unique<ui::List>();
        list->setName(QStringLiteral("rows"));
        list->setFloatPosition(QRect(0, 0, 300, 200));
        // add returns the added control, which is cast back to the concrete type kept in the
        // fixture.
        rows = static_cast<ui::List*>(window.host().add(std::move(list)));
        for (int index = 0; index < 2; ++index) {
            auto row = std::make_unique<CComboEditContainerElementUI>();
            // Rows are named row_0 and row_1; the Return test checks the sender name against
            // these.
            row->setName(QStringLiteral("row_%1").arg(index));
            items.push_back(static_cast<CComboEditContainerElementUI*>(rows->add(std::move(row))));
        }
        // Pending events are processed once both rows are added, before any test sends input to
        // them.
        QCoreApplication::processEvents();
    }

    ui::List* rows = nullptr;
    std::vector<CComboEditContainerElementUI*> items;
};

TEST_F(ComboEditRowTest, BuildsItsContentFromItsSubSkin)
{
    for (CComboEditContainerElementUI* row : items) {
        // Each row holds exactly one child built from its sub-skin. The text and edit controls sit
        // inside that child, not directly in the row.
        ASSERT_EQ(row->childCount(), 1);
        ASSERT_NE(row->text1(), nullptr);
        ASSERT_NE(row->text2(), nullptr);
        ASSERT_NE(row->delayEdit(), nullptr);
        EXPECT_EQ(row->text1()->parent(), row->childAt(0));
    }
    // Each row builds its own edit, so the two rows must not share one.
    EXPECT_NE(items[0]->delayEdit(), items[1]->delayEdit());
    // The row draws no state images of its own.
    EXPECT_TRUE(items[0]->setAttribute(QStringLiteral("normalimage"), QStringLiteral("file='unclosed")));
    EXPECT_TRUE(items[0]->bkImage().isEmpty());
}

TEST_F(ComboEditRowTest, BehavesAsAListRowAndAnswersEnter)
{
    QWidget* second = items[1]->widget();
    // Coordinates are local to the second row's widget, so this clicks near its right end.
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(280, 10));
    EXPECT_EQ(rows->currentIndex(), 1);
    EXPECT_EQ(window.count(QStringLiteral("itemclick")), 1u);

    window.notes.clear();
    QTest::keyClick(second, Qt::Key_Return);
    // Return gives exactly two notes in order: the list's item activation, then the row's own
    // return, sent under the row's name.
    ASSERT_EQ(window.notes.size(), 2u);
    EXPECT_EQ(window.notes[0].type, QStringLiteral("itemactivate"));
    EXPECT_EQ(window.notes[1].type, QStringLiteral("return"));
    EXPECT_EQ(window.notes[1].sender, QStringLiteral("row_1"));

    window.notes.clear();
    items[1]->setEnabled(false);
    QTest::keyClick(second, Qt::Key_Return);
    // A disabled row must not answer Return.
    EXPECT_EQ(window.count(QStringLiteral("return")), 0u);
}

}  // namespace
}  // namespace norvane::test
