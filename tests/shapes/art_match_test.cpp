#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "appdata/geometry/blocks.hpp"
#include "appdata/geometry/ground.hpp"
#include "appdata/geometry/heroes.hpp"
#include "outline_checks.hpp"

// The generated images must cover the physics outlines, or a hero would rest on empty air or sink into
// a drawn block. These read the images the asset build wrote.

namespace geo = appdata::geometry;
using shapes_test::asset;
using shapes_test::Image;

namespace {

constexpr double PULL = 1.5;  // tolerance for anti-aliased edges, art pixels

// Counts probe points of `pieces` (relative to the point (cx, cy) of the image) that are not opaque.
int uncovered(const Image& img, const std::vector<geo::Polygon>& pieces, double cx, double cy, std::string& where) {
    int misses = 0;
    for (const auto& piece : pieces)
        for (const auto& q : shapes_test::probes(piece, PULL)) {
            const int x = static_cast<int>(std::floor(cx + q.x)), y = static_cast<int>(std::floor(cy + q.y));
            if (img.alpha(x, y) < 128) {
                ++misses;
                where = std::to_string(q.x) + "," + std::to_string(q.y);
            }
        }
    return misses;
}

}  // namespace

TEST(ArtMatchesShapes, BlockImagesAndMasksCoverTheirOutlines) {
    for (const geo::BlockOutline& o : geo::blockOutlines()) {
        SCOPED_TRACE(o.name);
        const Image img(asset("images/tafu/block/" + o.name + ".png"));
        const Image mask(asset("images/tafu/block/" + o.name + "-mask2.png"));
        ASSERT_TRUE(img.ok() && mask.ok()) << "run the asset build first";
        EXPECT_EQ(img.width(), o.cols * 72);
        EXPECT_EQ(img.height(), o.rows * 72);
        EXPECT_EQ(mask.width(), img.width());
        EXPECT_EQ(mask.height(), img.height());
        std::string where;
        EXPECT_EQ(uncovered(img, o.pieces, o.width() / 2, o.height() / 2, where), 0) << where;
        // The mask keeps the block (white) and cuts the empty cells of its box (black).
        for (const auto& piece : o.pieces)
            for (const auto& q : shapes_test::probes(piece, PULL))
                EXPECT_GT(mask.red(static_cast<int>(o.width() / 2 + q.x), static_cast<int>(o.height() / 2 + q.y)), 200);
        // The game draws the picture without compositing its mask, so the cut is already in it:
        // alpha is the coverage times itself, as the engine's composite would make it.
        int uncut = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int k = mask.red(x, y), expected = (k * k + 127) / 255;
                uncut += std::abs(img.alpha(x, y) - expected) > 1;
            }
        EXPECT_EQ(uncut, 0);
        for (int r = 0; r < o.rows; ++r)
            for (int c = 0; c < o.cols; ++c) {
                bool owned = false;
                for (const auto& cell : o.cells) owned = owned || (cell.row == r && cell.col == c);
                if (!owned) {
                    EXPECT_LT(mask.red(c * 72 + 36, r * 72 + 36), 20) << "cell " << r << "," << c;
                }
            }
    }
}

TEST(ArtMatchesShapes, HeroPartImagesCoverTheirOutlines) {
    for (const geo::HeroFigure& hero : geo::heroFigures())
        for (const geo::HeroPart& p : hero.parts) {
            SCOPED_TRACE(p.image);
            const Image img(asset(p.image));
            ASSERT_TRUE(img.ok()) << "run the asset build first";
            EXPECT_EQ(img.width(), p.width * p.frames);
            EXPECT_EQ(img.height(), p.height);
            std::vector<geo::Polygon> pieces;
            for (const auto& blob : p.blobs) pieces.push_back(blob.piece());
            for (int frame = 0; frame < p.frames; ++frame) {
                std::string where;
                EXPECT_EQ(uncovered(img, pieces, frame * p.width + p.width / 2.0, p.height / 2.0, where), 0)
                    << "frame " << frame << " at " << where;
            }
        }
}

TEST(ArtMatchesShapes, HillImageCoversTheGroundWithinItsFrame) {
    const Image img(asset("images/tafu/hill.png"));
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.width(), geo::HILL_WIDTH);
    EXPECT_EQ(img.height(), geo::HILL_HEIGHT);
    // The outline reaches a few pixels past the frame at the right and the bottom, where nothing is seen.
    int misses = 0, inside = 0;
    std::string where;
    for (const auto& piece : geo::hillPieces())
        for (const auto& q : shapes_test::probes(piece, 3)) {
            const int x = static_cast<int>(geo::HILL_WIDTH / 2.0 + q.x), y = static_cast<int>(geo::HILL_HEIGHT / 2.0 + q.y);
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
            ++inside;
            if (img.alpha(x, y) < 128) {
                ++misses;
                where = std::to_string(q.x) + "," + std::to_string(q.y);
            }
        }
    EXPECT_GT(inside, 30);
    EXPECT_EQ(misses, 0) << where;
}

TEST(ArtMatchesShapes, SheetsHaveTheirFrameLayouts) {
    const struct {
        const char* path;
        int width, height;
    } sheets[] = {
        {"images/tafu/body/1/mipo-face.png", 162 * 3, 171}, {"images/tafu/body/1/risu-face.png", 70 * 3, 110},
        {"images/tafu/body/1/arai-face.png", 234 * 3, 240}, {"images/tafu/body/1/neko-face.png", 197 * 2, 236},
        {"images/tafu/body/1/ase-sheet.png", 68 * 3, 120},
    };
    for (const auto& s : sheets) {
        const Image img(asset(s.path));
        ASSERT_TRUE(img.ok()) << s.path;
        EXPECT_EQ(img.width(), s.width) << s.path;
        EXPECT_EQ(img.height(), s.height) << s.path;
    }
}
