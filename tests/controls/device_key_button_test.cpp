/*
 * Tests CDeviceKeyButtonUI as placed on the fixture host window: its starting state, how the
 * tinted light and the set and unset marks stack in the painted pixels, and the selection outline.
 * It also checks which widgets repaint when the light changes, the double-click and click
 * notifications, and attribute parsing. The fixture adds one 40×40 key named key_5 on black at
 * (10,10), with a white light image and a red and a blue mark covering its left and right halves.
 * Tests read pixels back through pixelAt, which repaints and grabs the widget first.
 */
#include "controls_test_support.h"

#include "controls/device_key_button_ui.h"

#include <QPainter>

namespace norvane::test {
namespace {

class DeviceKeyButtonTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        auto made = std::make_unique<CDeviceKeyButtonUI>();
        made->setName(QStringLiteral("key_5"));
        made->setBkColor(0xFF000000u);
        // A white light image lets the tint come through unchanged; 0x00FF00 later shows as pure
        // green.
        ASSERT_TRUE(made->setAttribute(QStringLiteral("lightimage"), solidImage(QStringLiteral("light.png"), Qt::white)));
        // The marks cover one half each, so that both can be seen at once.
        ASSERT_TRUE(made->setAttribute(QStringLiteral("keysetimage"),
                                       QStringLiteral("file='%1' dest='0,0,20,40'").arg(solidImage(QStringLiteral("set.png"), Qt::red))));
        ASSERT_TRUE(made->setAttribute(QStringLiteral("keyunsetimage"),
                                       QStringLiteral("file='%1' dest='20,0,40,40'").arg(solidImage(QStringLiteral("unset.png"), Qt::blue))));
        // The key moves into the host container; the pointer kept here stays valid only while the
        // container holds it.
        key = window.place(std::move(made), QRect(10, 10, 40, 40));
    }

    CDeviceKeyButtonUI* key = nullptr;
};

TEST_F(DeviceKeyButtonTest, StartsWithTheLightOffAndNoMarks)
{
    // Defaults: blue tint at alpha 200 but off, and both marks hidden (1 means hidden), so only
    // the black background shows.
    EXPECT_EQ(key->lightColour(), 0x0000FFu);
    EXPECT_EQ(key->lightAlpha(), 200);
    EXPECT_FALSE(key->isLightOn());
    EXPECT_EQ(key->setImageHidden(), 1);
    EXPECT_EQ(key->unsetImageHidden(), 1);
    EXPECT_EQ(key->keyFlag(), 0);
    EXPECT_EQ(key->selectionMark(), 0);
    EXPECT_EQ(pixelAt(*key, QPoint(10, 20)), QColor(Qt::black));
}

// The layers in their order: light (tinted, at its alpha), then the unset mark, then the set mark.
TEST_F(DeviceKeyButtonTest, DrawsTheLightTintedAndTheMarksOverIt)
{
    // left and right are the expected colours at (10,20) and (30,20), which fall under the set
    // mark and the unset mark respectively.
    struct Case {
        uint32_t colour;
        uint8_t alpha;
        bool on;
        int setHidden;
        int unsetHidden;
        QColor left;
        QColor right;
    };
    // Alpha 0 with the light on still gives black, and the last row shows the set mark drawn even
    // with the light off. In the second to last row both marks are shown: red on the left and blue
    // on the right, each over the green light.
    const Case cases[] = {
        {0x00FF00, 255, false, 1, 1, Qt::black, Qt::black},
        {0x00FF00, 255, true, 1, 1, QColor(0, 255, 0), QColor(0, 255, 0)},
        {0xFF8000, 255, true, 1, 1, QColor(255, 128, 0), QColor(255, 128, 0)},
        {0x00FF00, 0, true, 1, 1, Qt::black, Qt::black},
        {0x00FF00, 255, true, 0, 1, Qt::red, QColor(0, 255, 0)},
        {0x00FF00, 255, true, 0, 0, Qt::red, Qt::blue},
        {0x00FF00, 255, false, 0, 1, Qt::red, Qt::black},
    };
    for (const Case& c : cases) {
        key->setLightLayer(c.colour, c.alpha, c.on);
        key->setSetImageHidden(c.setHidden);
        key->setUnsetImageHidden(c.unsetHidden);
        // The colour is traced as six zero-padded hex digits, e.g. 00ff00.
        SCOPED_TRACE(QStringLiteral("colour %1 alpha %2 on %3 set %4 unset %5")
                         .arg(c.colour, 6, 16, QChar(u'0')).arg(c.alpha).arg(c.on).arg(c.setHidden).arg(c.unsetHidden)
                         .toStdString());
        EXPECT_EQ(pixelAt(*key, QPoint(10, 20)), c.left);
        EXPECT_EQ(pixelAt(*key, QPoint(30, 20)), c.right);
    }
}

TEST_F(DeviceKeyButtonTest, LightAlphaBlendsTheLightOverTheKey)
{
    // Full green at alpha 128 over black gives about 128/255 of 255, so a green near 128; the
    // tolerance of 2 allows for rounding.
    key->setLightLayer(0x00FF00, 128, true);
    const QColor shown = pixelAt(*key, QPoint(20, 20));
    EXPECT_EQ(shown.red(), 0);
    EXPECT_NEAR(shown.green(), 128, 2);
    EXPECT_EQ(shown.blue(), 0);
}

// The key flag is the device classes' own record and does not change the look.
TEST_F(DeviceKeyButtonTest, KeyFlagDoesNotChangeTheLook)
{
    key->setKeyFlag(1);
    EXPECT_EQ(key->keyFlag(), 1);
    EXPECT_EQ(pixelAt(*key, QPoint(20, 20)), QColor(Qt::black));
}

TEST_F(DeviceKeyButtonTest, SelectionMarkOutlinesTheKey)
{
    key->setSelectionMark(1);
    EXPECT_EQ(key->selectionMark(), 1);
    // x = 0 is the key's left edge, which stays black unless the outline is drawn there; clearing
    // the mark must restore black.
    EXPECT_NE(pixelAt(*key, QPoint(0, 20)), QColor(Qt::black));
    key->setSelectionMark(0);
    EXPECT_EQ(pixelAt(*key, QPoint(0, 20)), QColor(Qt::black));
}

// Where the container paints one plain colour under a key, a change of the key's light repaints
// the key alone (the key paints that colour itself, in its rounded corners too); anywhere else
// what lies under the key is repainted with it. A light that did not change repaints nothing.
TEST_F(DeviceKeyButtonTest, ALightChangeRepaintsWhatLiesUnderTheKeyOnlyWhereThatIsNotOnePlainColour)
{
    // Half dark green and half black, so the container's picture under a key is not one plain
    // colour.
    QImage split(8, 8, QImage::Format_ARGB32);
    split.fill(Qt::black);
    QPainter(&split).fillRect(0, 0, 4, 8, Qt::darkGreen);
    ASSERT_TRUE(split.save(skin.filePath(QStringLiteral("split.png")), "PNG"));
    // hostRound is the container's borderround, and siblingBelow adds a grey control 5 px larger
    // on every side under the key.
    struct Case {
        const char* what;
        QString hostImage;
        int hostRound;
        bool siblingBelow;
        QRect position;
        bool hostRepainted;
    };
    const Case cases[] = {
        {"plain container", QString(), 0, false, QRect(100, 100, 40, 40), false},
        {"in the container's rounded corner", QString(), 120, false, QRect(0, 0, 40, 40), true},
        {"over a picture of the container", QStringLiteral("split.png"), 0, false, QRect(180, 100, 40, 40), true},
        {"over another control", QString(), 0, true, QRect(100, 100, 40, 40), true},
    };
    ui::Container& host = window.host();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both host attributes are set anew in every case, so no case inherits the picture or
        // rounding of the one before.
        ASSERT_TRUE(host.setAttribute(QStringLiteral("bkimage"), c.hostImage));
        ASSERT_TRUE(host.setAttribute(QStringLiteral("borderround"), QString::number(c.hostRound)));
        ui::Control* sibling = nullptr;
        if (c.siblingBelow) {
            auto below = std::make_unique<ui::Control>();
            below->setBkColor(0xFF808080u);
            // The grey control is added before the key, as the control lying under it.
            sibling = window.place(std::move(below), c.position.adjusted(-5, -5, 5, 5));
        }
        auto made = std::make_unique<CDeviceKeyButtonUI>();
        made->setBkColor(0xFF202020u);
        ASSERT_TRUE(made->setAttribute(QStringLiteral("borderround"), QStringLiteral("20")));
        ASSERT_TRUE(made->setAttribute(QStringLiteral("lightimage"), solidImage(QStringLiteral("light.png"), Qt::white)));
        CDeviceKeyButtonUI* probe = window.place(std::move(made), c.position);
        pump(30);
        // (0,0) lies in the key's own 20 px rounded corner; black there shows that the key painted
        // the container's colour itself.
        if (!c.hostRepainted) {
            EXPECT_EQ(pixelAt(*probe, QPoint(0, 0)), QColor(Qt::black));
        }

        // The watches are installed after the first pump, so only paints caused by the light
        // change are counted.
        PaintWatch hostPaints(host.widget());
        PaintWatch probePaints(probe->widget());
        probe->setLightLayer(0x00FF00, 255, true);
        pump(30);
        EXPECT_GE(probePaints.count, 1);
        EXPECT_EQ(hostPaints.count > 0, c.hostRepainted);

        // Setting the same light again must not cause any paint.
        const int paintsBefore = probePaints.count;
        probe->setLightLayer(0x00FF00, 255, true);
        pump(30);
        EXPECT_EQ(probePaints.count, paintsBefore);

        // Removing the key and any sibling leaves the host empty for the next case.
        host.remove(probe);
        if (sibling != nullptr) host.remove(sibling);
    }
}

TEST_F(DeviceKeyButtonTest, DoubleClickNotifiesDbclickAndTheReleaseClicks)
{
    QTest::mouseDClick(key->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // Exactly one dbclick notification, sent by key_5 and the last one noted.
    ASSERT_EQ(window.count(QStringLiteral("dbclick")), 1u);
    EXPECT_EQ(window.notes.back().type, QStringLiteral("dbclick"));
    EXPECT_EQ(window.notes.back().sender, QStringLiteral("key_5"));
    // The double click leaves the key pushed, so that its release still clicks.
    EXPECT_TRUE(key->isPushed());
    QTest::mouseRelease(key->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(window.notes.back().type, QStringLiteral("click"));

    window.notes.clear();
    // A disabled key must not notify dbclick.
    key->setEnabled(false);
    QTest::mouseDClick(key->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(window.count(QStringLiteral("dbclick")), 0u);
}

TEST_F(DeviceKeyButtonTest, AttributesOfTheKeyAndOfTheButton)
{
    // A colour is accepted as hex with or without '#', but not as a name; an unclosed quote makes
    // lightimage fail, and text is a button attribute that reaches rawText.
    EXPECT_TRUE(key->setAttribute(QStringLiteral("gmnametextcolor"), QStringLiteral("#FF00FF")));
    EXPECT_TRUE(key->setAttribute(QStringLiteral("gmnametextcolor"), QStringLiteral("FF00FF")));
    EXPECT_FALSE(key->setAttribute(QStringLiteral("gmnametextcolor"), QStringLiteral("purple")));
    EXPECT_FALSE(key->setAttribute(QStringLiteral("lightimage"), QStringLiteral("file='unclosed")));
    EXPECT_TRUE(key->setAttribute(QStringLiteral("text"), QStringLiteral("Esc")));
    EXPECT_EQ(key->rawText(), QStringLiteral("Esc"));
}

}  // namespace
}  // namespace norvane::test
