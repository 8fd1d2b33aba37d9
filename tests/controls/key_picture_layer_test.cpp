#include "controls_test_support.h"

#include "controls/device_key_button_ui.h"
#include "controls/key_picture_layer.h"
#include "controls/select_panel_ui.h"

namespace norvane::test {
namespace {

// A panel of one plain colour with three lit keys in a row (key_0 at x 10..39, key_1 at 50..79,
// key_2 at 90..119, all at y 10..39) and a hidden key_3 over key_0.
class KeyPictureLayerTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        panel = window.place(std::make_unique<CSelectPanelUI>(), QRect(0, 0, 200, 100));
        panel->setBkColor(0xFF102030u);
        const QString light = solidImage(QStringLiteral("light.png"), Qt::white);
        const QString mark = solidImage(QStringLiteral("mark.png"), QColor(255, 0, 0, 128));
        for (int index = 0; index < 4; ++index) {
            auto key = std::make_unique<CDeviceKeyButtonUI>();
            key->setName(QStringLiteral("key_%1").arg(index));
            key->setFloatPosition(QRect(index < 3 ? 10 + 40 * index : 15, 10, 30, 30));
            key->setBkColor(0xFF303030u);
            EXPECT_TRUE(key->setAttribute(QStringLiteral("borderround"), QStringLiteral("10")));
            EXPECT_TRUE(key->setAttribute(QStringLiteral("lightimage"), light));
            EXPECT_TRUE(key->setAttribute(QStringLiteral("keyunsetimage"), mark));
            key->setText(QStringLiteral("K%1").arg(index));
            key->setVisible(index < 3);
            key->setLightLayer(0x00FF00, 160, true);
            keys.push_back(static_cast<CDeviceKeyButtonUI*>(panel->add(std::move(key))));
        }
        ASSERT_TRUE(waitFor([this] { return panel->drawsKeysTogether(); }));
        pump();
    }

    static void pump() { QTest::qWait(30); }

    QWidget* layer() const
    {
        for (QObject* child : panel->widget()->children()) {
            if (auto* found = dynamic_cast<KeyPictureLayer*>(child)) return found;
        }
        return nullptr;
    }

    // The largest difference of one colour channel between two images of one size.
    static int largestDifference(const QImage& first, const QImage& second)
    {
        if (first.size() != second.size()) return 256;
        const QImage a = first.convertToFormat(QImage::Format_RGB32);
        const QImage b = second.convertToFormat(QImage::Format_RGB32);
        int largest = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        }
        return largest;
    }

    // The keys as the panel shows them, each beside the key painting itself alone: the same
    // pixels, but for the rounding of a light laid in from a key's kept pixels.
    void expectKeysShownAsTheyPaintThemselves()
    {
        const QImage shown = panel->widget()->grab().toImage();
        for (int index = 0; index < 3; ++index) {
            SCOPED_TRACE(index);
            const QWidget* key = keys[static_cast<size_t>(index)]->widget();
            const QImage alone = keys[static_cast<size_t>(index)]->widget()->grab().toImage();
            EXPECT_LE(largestDifference(shown.copy(key->geometry()), alone), 2);
        }
    }

    CSelectPanelUI* panel = nullptr;
    std::vector<CDeviceKeyButtonUI*> keys;
};

// Lights, marks, the selection and the hot state drawn by the layer look as the keys themselves
// draw them, and no key widget paints for them.
TEST_F(KeyPictureLayerTest, ShowsTheKeysAsTheyPaintThemselves)
{
    expectKeysShownAsTheyPaintThemselves();
    std::vector<std::unique_ptr<PaintWatch>> keyPaints;
    for (CDeviceKeyButtonUI* key : keys) keyPaints.push_back(std::make_unique<PaintWatch>(key->widget()));
    keys[0]->setLightLayer(0xFF8000, 255, true);
    keys[1]->setUnsetImageHidden(0);
    keys[1]->setLightLayer(0x0000FF, 40, true);
    keys[2]->setSelectionMark(1);
    keys[2]->setLightLayer(0x0000FF, 0, false);
    ASSERT_TRUE(keys[1]->setAttribute(QStringLiteral("hotbkcolor"), QStringLiteral("#FF707070")));
    QTest::mouseMove(keys[1]->widget(), QPoint(15, 15));
    ASSERT_TRUE(waitFor([this] { return keys[1]->isHot(); }));
    pump();
    for (const auto& paints : keyPaints) EXPECT_EQ(paints->count, 0);
    expectKeysShownAsTheyPaintThemselves();
}

// A change repaints the place of the keys that changed; a light set again as it is repaints
// nothing; after a burst of frames the picture shows the last.
TEST_F(KeyPictureLayerTest, RepaintsOnlyWhatChangedAndShowsTheLastFrame)
{
    PaintWatch layerPaints(layer());
    keys[1]->setLightLayer(0x00FF00, 160, true);
    pump();
    EXPECT_EQ(layerPaints.count, 0);

    for (uint32_t colour : {0xFF0000u, 0x00FFFFu, 0xFFFF00u}) keys[1]->setLightLayer(colour, 255, true);
    pump();
    EXPECT_EQ(layerPaints.count, 1);
    EXPECT_EQ(layerPaints.region, QRegion(keys[1]->widget()->geometry().translated(-layer()->pos())));
    expectKeysShownAsTheyPaintThemselves();
}

// A key lit again and again in one look has its light laid in from its kept pixels; every light,
// off and transparent ones too, and a change of its look in between, still show as the key
// paints itself.
TEST_F(KeyPictureLayerTest, LightsLaidInFromKeptPixelsLookAsPainted)
{
    struct Light {
        uint32_t colour;
        uint8_t alpha;
        bool on;
        const char* caption;
    };
    const Light lights[] = {{0xFF8000, 255, true, nullptr}, {0x123456, 77, true, nullptr},
                            {0x00FF00, 0, true, nullptr},   {0xFFFFFF, 255, false, nullptr},
                            {0xFFFFFF, 255, true, nullptr}, {0x0000FF, 200, true, "Q"},
                            {0xFF0000, 128, true, nullptr}, {0x000000, 255, true, nullptr}};
    for (const Light& light : lights) {
        SCOPED_TRACE(light.colour);
        if (light.caption != nullptr) keys[0]->setText(QString::fromLatin1(light.caption));
        keys[0]->setLightLayer(light.colour, light.alpha, light.on);
        pump();
        expectKeysShownAsTheyPaintThemselves();
    }
}

// Where the panel is not one plain colour, keys overlap or another control lies among them, the
// keys paint themselves; once that is over, the layer draws them again.
TEST_F(KeyPictureLayerTest, StandsAsideWhereItCannotDrawTheKeysAlone)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    ui::Control* other = nullptr;
    const Case cases[] = {
        {"panel without a colour", [&] { panel->setBkColor(0); }, [&] { panel->setBkColor(0xFF102030u); }},
        {"overlapping keys", [&] { keys[3]->setVisible(true); }, [&] { keys[3]->setVisible(false); }},
        {"another control among the keys",
         [&] {
             auto control = std::make_unique<ui::Control>();
             control->setFloatPosition(QRect(42, 20, 6, 6));
             other = panel->add(std::move(control));
         },
         [&] { panel->remove(other); }},
    };
    uint32_t colour = 0xFF00FF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        ASSERT_TRUE(waitFor([this] { return !panel->drawsKeysTogether(); }));
        PaintWatch keyPaints(keys[2]->widget());
        keys[2]->setLightLayer(colour++, 255, true);
        pump();
        EXPECT_GE(keyPaints.count, 1);

        c.mend();
        ASSERT_TRUE(waitFor([this] { return panel->drawsKeysTogether(); }));
        pump();
        expectKeysShownAsTheyPaintThemselves();
    }
}

}  // namespace
}  // namespace norvane::test
