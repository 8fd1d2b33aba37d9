#include "controls/key_light_pixels.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace norvane::test {
namespace {

constexpr uint32_t kUntouched = 0xFF0A0B0Cu;

// A made-up key of 61 × 6 pixels at (3, 2) of a picture: rows of lit pixels of many lengths, below
// and above the widths of the vectors, between unlit ones, with still, black-lit and white-lit
// looks of every kind.
class KeyLightPixelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage still(area.size(), QImage::Format_RGB32);
        QImage black(area.size(), QImage::Format_RGB32);
        QImage white(area.size(), QImage::Format_RGB32);
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int y = 0; y < area.height(); ++y) {
            // Runs of 1 to 35 lit pixels with one or two unlit ones between.
            int runLeft = 1 + y * 7;
            for (int x = 0; x < area.width(); ++x) {
                const uint32_t pixel = 0xFF000000u | (next() & 0xFFFFFFu);
                const bool isLit = runLeft > 0;
                runLeft = isLit ? runLeft - 1 : (next() % 2 == 0 ? 1 + static_cast<int>(next() % 35) : 0);
                lit.push_back(isLit);
                still.setPixel(x, y, pixel);
                black.setPixel(x, y, isLit ? pixel & 0xFF3F7FFFu : pixel);
                white.setPixel(x, y, isLit ? pixel | 0xFF80C000u : pixel);
            }
        }
        pixels.emplace(still, black, white, area);
    }

    bool isLit(int x, int y) const
    {
        return area.contains(x, y) && lit[static_cast<size_t>((y - area.top()) * area.width() + x - area.left())];
    }

    // The picture of the given width with the light laid in.
    QImage laidIn(int width, uint32_t colour, uint8_t alpha, KeyLightPixels::Vectors vectors)
    {
        QImage picture(width, 10, QImage::Format_RGB32);
        picture.fill(kUntouched);
        pixels->apply(picture, colour, alpha, vectors);
        return picture;
    }

    const QRect area{3, 2, 61, 6};
    std::vector<bool> lit;
    std::optional<KeyLightPixels> pixels;
};

struct Light {
    uint32_t colour;
    uint8_t alpha;
};
constexpr Light kLights[] = {{0xFFFFFF, 255}, {0x000000, 255}, {0x123456, 77}, {0xFF8000, 0}, {0x80FF40, 200}, {0x0000FF, 1}};

// The widest vectors give the same pixels as the baseline, and neither writes a pixel the light
// does not reach.
TEST_F(KeyLightPixelsTest, WidestVectorsLayTheBaselinePixelsOnlyWhereLit)
{
    for (const Light& light : kLights) {
        SCOPED_TRACE(light.colour);
        SCOPED_TRACE(light.alpha);
        const QImage widest = laidIn(70, light.colour, light.alpha, KeyLightPixels::Vectors::Widest);
        const QImage baseline = laidIn(70, light.colour, light.alpha, KeyLightPixels::Vectors::Baseline);
        EXPECT_EQ(widest, baseline);
        int changed = 0;
        for (int y = 0; y < widest.height(); ++y) {
            for (int x = 0; x < widest.width(); ++x) {
                if (!isLit(x, y)) {
                    EXPECT_EQ(widest.pixel(x, y), kUntouched) << x << "," << y;
                }
                changed += widest.pixel(x, y) != kUntouched ? 1 : 0;
            }
        }
        EXPECT_GT(changed, 200);
    }
}

// In a picture the key reaches past, the rows that fit are laid in as in a picture that holds it
// all, and the rows that do not are left out.
TEST_F(KeyLightPixelsTest, LeavesOutRowsPastThePicture)
{
    for (const auto vectors : {KeyLightPixels::Vectors::Widest, KeyLightPixels::Vectors::Baseline}) {
        const QImage whole = laidIn(70, 0x4080C0, 230, vectors);
        const QImage cut = laidIn(40, 0x4080C0, 230, vectors);
        for (int y = 0; y < cut.height(); ++y) {
            // The run that reaches the picture's right edge, if any, starts here.
            int crossing = cut.width();
            while (crossing > 0 && isLit(crossing - 1, y) && isLit(cut.width(), y)) --crossing;
            for (int x = 0; x < cut.width(); ++x) {
                EXPECT_EQ(cut.pixel(x, y), x < crossing ? whole.pixel(x, y) : kUntouched) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace norvane::test
