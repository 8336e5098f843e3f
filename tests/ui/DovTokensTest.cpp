/*
 * Pins the design's colours and gradients to fixed numbers, so a changed token fails here before
 * it shows on a screen. The tests share no state and need no window.
 */
#include "ui/design/Dov.h"

#include <gtest/gtest.h>

namespace quellora::ui {
namespace {

TEST(DovTokens, HexConversionIgnoresTheTopByte)
{
    EXPECT_EQ(colorFromHex(0x000000), QColor(0, 0, 0));
    EXPECT_EQ(colorFromHex(0xFFFFFF), QColor(255, 255, 255));
    EXPECT_EQ(colorFromHex(0xFF000000), QColor(0, 0, 0));
    // The top byte 0x12 is dropped and the colour stays opaque: red 0x34, green 0x56, blue 0x78,
    // alpha 255.
    EXPECT_EQ(colorFromHex(0x12345678).rgba(), qRgba(0x34, 0x56, 0x78, 255));
}

TEST(DovTokens, AccentIsTheOrangeToken)
{
    EXPECT_EQ(colorFromHex(0xFF9A4D), DOV::C::orange);
    EXPECT_EQ(DOV::C::accent, DOV::C::orange);
    // 0x9A is 154 and 0x4D is 77.
    EXPECT_NEAR(DOV::C::accent.greenF(), 154.0 / 255.0, 1e-6);
    EXPECT_NEAR(DOV::C::accent.blueF(), 77.0 / 255.0, 1e-6);
}

TEST(DovTokens, TheTwoDawnSunsDiffer)
{
    EXPECT_NE(DOV::C::symbolDawnSun, DOV::C::dawnSun);
    // QColor keeps 16 bits a channel, so 0.84 comes back slightly rounded and needs the wider
    // tolerance; n/255 is held exactly.
    EXPECT_NEAR(DOV::C::symbolDawnSun.greenF(), 0.84, 1e-4);
    EXPECT_NEAR(DOV::C::symbolDawnSun.blueF(), 0.45, 1e-4);
    EXPECT_NEAR(DOV::C::dawnSun.greenF(), 210.0 / 255.0, 1e-6);
}

TEST(DovTokens, GlassAndTextAreTranslucentWhite)
{
    const std::pair<QColor, double> whites[] = {
        {DOV::C::glass1, 0.04},      {DOV::C::glass2, 0.07},        {DOV::C::glass3, 0.10}, {DOV::C::glassHi, 0.14},
        {DOV::C::glassBorder, 0.09}, {DOV::C::glassBorderHi, 0.16}, {DOV::C::fg1, 0.96},    {DOV::C::fg2, 0.68},
        {DOV::C::fg3, 0.44},         {DOV::C::fg4, 0.24},
    };
    for (const auto& [colour, opacity] : whites) {
        EXPECT_EQ(colour.red(), 255);
        EXPECT_EQ(colour.green(), 255);
        EXPECT_EQ(colour.blue(), 255);
        // Finer than an 8-bit alpha: 0.04 rounded to 10/255 would be off by 0.0008 and fail.
        EXPECT_NEAR(colour.alphaF(), opacity, 1e-4);
    }
}

TEST(DovTokens, GoldCoralAndSunriseBarDifferOnlyInDirection)
{
    EXPECT_EQ(DOV::goldCoral.first, DOV::sunriseBar.first);
    EXPECT_EQ(DOV::goldCoral.second, DOV::sunriseBar.second);
    const QRectF rect(10, 20, 100, 50);
    const auto diagonal = DOV::goldCoral.in(rect);
    // The diagonal runs from corner to corner, (10, 20) to (10 + 100, 20 + 50); the horizontal one
    // stays at mid-height, 20 + 25 = 45.
    EXPECT_EQ(diagonal.start(), QPointF(10, 20));
    EXPECT_EQ(diagonal.finalStop(), QPointF(110, 70));
    const auto horizontal = DOV::sunriseBar.in(rect);
    EXPECT_EQ(horizontal.start(), QPointF(10, 45));
    EXPECT_EQ(horizontal.finalStop(), QPointF(110, 45));
    const auto button = DOV::orangeButton.in(rect);
    EXPECT_EQ(button.stops().front().second, DOV::C::amberText);
    EXPECT_EQ(button.stops().back().second, colorFromHex(0xFF8A3C));
}

} // namespace
} // namespace quellora::ui
