// What the player sees: the narrator's page over level 1, and the veil with its one clear square.
// The pictures are kept in the temporary directory ("mipotafu-tutorial") for a look by eye.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "fixture.hpp"

using namespace tutorialtest;

namespace {

struct Shot {
    SDL_Surface* s = nullptr;
    explicit Shot(const std::filesystem::path& file) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (s) SDL_FreeSurface(s);
    }
    /// Mean brightness (0..255) of a 5 x 5 patch around a pixel.
    double brightness(int px, int py) const {
        double sum = 0;
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i) {
                auto* p = static_cast<Uint8*>(s->pixels) + (py + j) * s->pitch + (px + i) * 4;
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / 25;
    }
};

class TutorialScreens : public LevelOneTest {
protected:
    std::filesystem::path shot(const std::string& name) {
        auto dir = std::filesystem::temp_directory_path() / "mipotafu-tutorial";
        std::filesystem::create_directories(dir);
        auto file = dir / (name + ".png");
        EXPECT_TRUE(engine().screenshot(file));
        return file;
    }
};

TEST_F(TutorialScreens, PageOverTheStageAndTheVeilWithItsHole) {
    engine().runFor(1500);  // the blocks have faded in and settled
    auto panel = tutorial::showById(chain, 1);
    engine().runFor(900);  // the page text has faded in
    Shot page(shot("tutorial-page1"));
    ASSERT_NE(page.s, nullptr);
    panel->isVisible = false;
    Shot bare(shot("stage-bare"));
    panel->isVisible = true;
    // The page's veil is transparent: the stage shows unchanged away from the text box.
    EXPECT_NEAR(page.brightness(30, 100), bare.brightness(30, 100), 2);
    EXPECT_GT(std::abs(page.brightness(60, 420) - bare.brightness(60, 420)), 20) << "the text box covers the bottom";

    for (int p = 1; p <= 4; ++p) {
        engine().runFor(tutorial::TutorialPanel::OK_DELAY_MS + 20);
        tap(300, 40);
    }
    engine().runFor(1300);  // the finger has pressed in once
    Shot veiled(shot("tutorial-page5"));
    panel->isVisible = false;
    Shot under(shot("stage-under-veil"));
    panel->isVisible = true;
    ASSERT_NE(veiled.s, nullptr);
    // Inside the hole the stage is untouched; outside, the white veil lightens it.
    EXPECT_NEAR(veiled.brightness(140, 240), under.brightness(140, 240), 2);
    for (auto [x, y] : {std::pair{125, 250}, {187, 250}, {140, 292}, {130, 290}})  // clear of the finger
        EXPECT_NEAR(veiled.brightness(x, y), under.brightness(x, y), 2) << x << "," << y;
    for (auto [x, y] : {std::pair{66, 336}, {250, 300}, {156, 303}, {140, 300}, {114, 250}, {198, 250}})
        EXPECT_GT(veiled.brightness(x, y), under.brightness(x, y) + 8) << x << "," << y;
}

}  // namespace
