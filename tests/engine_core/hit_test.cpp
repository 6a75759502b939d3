// Hit tests through boxes and masks.
#include "fixture.hpp"

using namespace eng;
using enginetest::EngineTest;

class HitTest : public EngineTest {};

struct Probe {
    double x, y;
    bool hit;
};

TEST_F(HitTest, MaskCutsWhereBlackAndOutsideTheImage) {
    auto& e = start();
    // A 100 x 100 rect centred on (160, 240); its 100 x 100 mask keeps the left half.
    auto r = newRect(e.root(), 160, 240, 100, 100);
    r->setMask(leftHalfMask(100, 100));
    for (Probe p : {Probe{120, 240, true}, Probe{200, 240, false}, Probe{111, 195, true}, Probe{250, 240, false}})
        EXPECT_EQ(r->hitTest(p.x, p.y), p.hit) << p.x << "," << p.y;

    // Shift the mask right by 50: the kept half now covers the rect's right half; the left half
    // lies outside the mask image, which cuts.
    r->mask()->maskX = 50;
    for (Probe p : {Probe{120, 240, false}, Probe{170, 240, true}, Probe{205, 240, true}})
        EXPECT_EQ(r->hitTest(p.x, p.y), p.hit) << "shifted " << p.x << "," << p.y;

    // Half the scale: the mask covers only the middle 50 units, keeping 135..160.
    r->mask()->maskX = 0;
    r->mask()->maskScaleX = 0.5;
    EXPECT_FALSE(r->hitTest(120, 240));
    EXPECT_TRUE(r->hitTest(150, 240));
    EXPECT_NE(r->property("maskRotation"), nullptr);
}

TEST_F(HitTest, MaskOnAGroupClipsItsChildrenButNotItsOrigin) {
    auto& e = start();
    auto overlay = newGroup(e.root());
    overlay->x = 160;
    overlay->y = 240;
    auto dark = newRect(*overlay, 0, 0, 200, 200);
    overlay->setMask(leftHalfMask(200, 200));  // centred on the group's origin
    EXPECT_TRUE(overlay->hitTest(100, 240));
    EXPECT_TRUE(dark->hitTest(100, 240));
    EXPECT_FALSE(overlay->hitTest(220, 240));
    EXPECT_FALSE(dark->hitTest(220, 240));  // an ancestor's mask counts for the child too
}

TEST_F(HitTest, MaskFromAFileUsesItsGreyLevels) {
    auto& e = start();
    // Top half white, bottom half black, with a transparent pixel row counting as black.
    auto file = writePng("hole-mask.png", 40, 40, [](int, int y) {
        if (y == 5) return enginetest::Rgba{255, 255, 255, 0};
        return y < 20 ? enginetest::Rgba{255, 255, 255, 255} : enginetest::Rgba{0, 0, 0, 255};
    });
    auto r = newRect(e.root(), 0, 0, 40, 40);
    r->anchorX = r->anchorY = 0;
    r->setMask(loadMask(file));
    ASSERT_NE(r->mask(), nullptr);
    EXPECT_TRUE(r->hitTest(10, 10));
    EXPECT_FALSE(r->hitTest(10, 5.5));
    EXPECT_FALSE(r->hitTest(10, 30));
    EXPECT_EQ(loadMaskIfPresent("no/such-mask.png"), nullptr);
}
