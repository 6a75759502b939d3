// Every screen at the shapes of today's phones and tablets: the art reaches every edge of the
// visible screen (no whole row or column is left in the letterbox colour) and the play's heads-up
// display lies inside it. With MIPOTAFU_SCREENS_DIR set, each picture is also kept there as
// <screen>-<w>x<h>.png; MIPOTAFU_SCREENS_SIZES (such as "360x780,384x512") replaces the shapes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../result/game_fixture.hpp"
#include "app/common/webview.hpp"
#include "app/component/panel/collection.hpp"
#include "app/component/panel/continue.hpp"
#include "app/component/panel/loading.hpp"
#include "app/component/panel/pause.hpp"
#include "app/component/panel/setting.hpp"
#include "app/component/panel/share.hpp"
#include "app/component/panel/success.hpp"
#include "app/component/panel/tutorial.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "app/view/stage.hpp"

namespace names = app::view::names;
namespace panel = app::component::panel;
using nlohmann::json;

namespace {

struct Shape {
    int w, h;
};

// Splits the list at commas and drops entries that do not parse or have a side of zero or less:
// "360x780,abc,0x5" gives one shape. If nothing is left, the built-in shapes are used, so the
// suite is never empty.
std::vector<Shape> shapes() {
    std::vector<Shape> out;
    if (const char* list = std::getenv("MIPOTAFU_SCREENS_SIZES")) {
        std::stringstream in(list);
        std::string item;
        while (std::getline(in, item, ','))
            if (Shape s{}; std::sscanf(item.c_str(), "%dx%d", &s.w, &s.h) == 2 && s.w > 0 && s.h > 0) out.push_back(s);
    }
    if (out.empty()) out = {{1080, 2340}, {1440, 3200}, {1170, 2532}, {1536, 2048}, {320, 480}};
    return out;
}

// The engine's letterbox colour, as the renderer clears the frame to it.
constexpr int kMargin[3] = {18, 18, 23};

// Owns the decoded screenshot. The pointer stays null if the file cannot be loaded, so it must be
// checked before any pixel is read. Pass it by reference, as the destructor frees the surface.
struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::filesystem::path& file) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            // Converting to RGBA32 fixes four bytes per pixel in the order red, green, blue,
            // alpha, whatever the file used; isMargin() relies on that layout.
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    // SDL_FreeSurface accepts null, so a failed load needs no special case.
    ~Picture() { SDL_FreeSurface(s); }
    bool isMargin(int x, int y) const {
        // A row takes pitch bytes, which can be more than four per pixel. With a pitch of 1280,
        // pixel (3, 2) starts at 2 * 1280 + 12 = 2572.
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        // Alpha is not compared. The tolerance of 2 allows for rounding in the picture: red from
        // 16 to 20 still counts as margin, 21 does not.
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - kMargin[c]) > 2) return false;
        return true;
    }
    /// The first row (or column) that is letterbox colour from end to end, or -1.
    int bareLine(bool rows) const {
        // n counts the lines to test and m the pixels along each, so the same loops serve rows and
        // columns.
        const int n = rows ? s->h : s->w, m = rows ? s->w : s->h;
        for (int i = 0; i < n; ++i) {
            bool bare = true;
            // Stops at the first pixel of another colour, which keeps large pictures quick: a line
            // covered by art usually ends after a pixel or so.
            for (int j = 0; j < m && bare; ++j) bare = rows ? isMargin(j, i) : isMargin(i, j);
            if (bare) return i;
        }
        return -1;
    }
};

class Screens : public screens::GameTest, public ::testing::WithParamInterface<Shape> {
protected:
    // Replaces the base set-up, which would boot at 320x480. The user data is initialised after
    // boot(), because boot() throws the previous game away.
    void SetUp() override {
        boot(GetParam().w, GetParam().h);
        app::model::user::init();
    }

    /// Takes the picture and checks that the art fills the visible screen.
    void look(const std::string& name) {
        const char* keep = std::getenv("MIPOTAFU_SCREENS_DIR");
        const std::filesystem::path dir = keep ? std::filesystem::path(keep) : game->dataDir();
        std::filesystem::create_directories(dir);
        const auto file = dir / (name + "-" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png");
        // A failed ASSERT leaves only this function, so the test goes on to its next screen. The
        // name has to be unique within a shape, or a later picture overwrites an earlier one.
        ASSERT_TRUE(engine().screenshot(file)) << file;
        Picture picture(file);
        ASSERT_NE(picture.s, nullptr) << file;
        EXPECT_EQ(picture.bareLine(true), -1) << name << ": a whole row in the letterbox colour";
        EXPECT_EQ(picture.bareLine(false), -1) << name << ": a whole column in the letterbox colour";
    }

    /// Checks that the object's box lies inside the visible screen.
    void expectOnScreen(const eng::DisplayObject* o, const std::string& what) {
        ASSERT_NE(o, nullptr) << what;
        const auto& s = engine().screen();
        double x0, y0, x1, y1;
        // Takes two opposite corners through the object's transform. A mirrored object swaps them,
        // hence the min and max below: corners at 300 and 280 still give 280 as the left edge.
        o->worldTransform().apply(0, 0, x0, y0);
        o->worldTransform().apply(o->width(), o->height(), x1, y1);
        // The limits start from the screen's own origin, not from 0, since the visible screen can
        // be larger than the content area.
        const double left = s.originX, top = s.originY;
        const double right = left + s.visibleWidth(), bottom = top + s.visibleHeight();
        EXPECT_GE(std::min(x0, x1), left) << what;
        EXPECT_GE(std::min(y0, y1), top) << what;
        EXPECT_LE(std::max(x0, x1), right) << what;
        EXPECT_LE(std::max(y0, y1), bottom) << what;
    }

    // Needs the stage to have been entered. Ask again after each play() instead of keeping the
    // reference, as the display belongs to the current play.
    app::view::stage::StageScene& stage() {
        return *dynamic_cast<app::view::stage::StageScene*>(engine().scenes().getScene(names::STAGE));
    }
    void play(const json& record) {
        enter(names::STAGE, record);
        run(2500);
    }
};

TEST_P(Screens, MenusFillTheScreen) {
    app::model::tutorial::markRead("stage1");
    enter(names::TOP, {{"mode", "level"}, {"level", 1}});
    run(1500);
    look("top");
    auto settings = panel::setting::create();
    run(800);
    look("settings");
    // Each panel is removed before the next picture; left open, it would cover the next screen and
    // could hide a bare row there.
    settings->removeSelf();
    auto collection = panel::collection::create();
    run(800);
    look("collection");
    collection->removeSelf();

    enter(names::SELECT_STAGE, json::object());
    run(1500);
    look("selectstage");

    enter(names::RESULT, {{"mode", "level"}, {"level", 12}, {"score", 40}, {"isHard", false}, {"percent", 0.3}});
    run(1200);
    look("result");
    enter(names::RESTART, {{"mode", "level"}, {"level", 12}});
    run(300);
    look("restart");

    auto loading = panel::loading::create(true);
    run(300);
    look("loading");
    loading->removeSelf();
}

TEST_P(Screens, PlaysFillTheScreenAndShowTheirDisplay) {
    app::model::tutorial::markRead("stage1");
    play({{"mode", "level"}, {"level", 14}});
    look("stage-level");
    const auto& hud = stage().hud();
    expectOnScreen(hud.score.get(), "score");
    expectOnScreen(hud.pauseButton.get(), "pause button");
    for (const auto& star : hud.stars) expectOnScreen(star.get(), "star");

    auto pause = panel::pause::create(*stage().stackLayer(), {{"mode", "level"}, {"level", 14}});
    run(600);
    look("pause");
    pause->removeSelf();
    auto offer = panel::continue_::create({*stage().stackLayer(), 14, "level"});
    run(600);
    look("continue");
    offer->removeSelf();

    play({{"mode", "timeattack"}});
    look("stage-timeattack");
    // The display differs by mode, so each play checks only its own parts: the clock here, the
    // score and stars in level mode.
    expectOnScreen(stage().hud().clock.get(), "clock");
    expectOnScreen(stage().hud().pauseButton.get(), "pause button");

    play({{"mode", "challenge"}});
    look("stage-challenge");
    expectOnScreen(stage().hud().score.get(), "score");

    auto success = panel::success::create({{"mode", "level"}, {"level", 14}, {"score", 450}, {"star", 2}});
    run(2000);
    look("success");
    // The success panel is left open, so this picture shows the share panel on top of it.
    panel::share::create({{"mode", "level"}, {"level", 14}, {"score", 450}});
    run(800);
    look("share");
}

TEST_P(Screens, FirstPlayAndWebPageFillTheScreen) {
    // The links are fixed when a stage is built, so this must precede play(). The tutorial is not
    // marked as read in this test, unlike in the two above.
    linkStage(panel::tutorial::linkStage);
    play({{"mode", "level"}, {"level", 1}});
    look("tutorial");
    app::common::webview::show("https://example.invalid/news");
    run(300);
    look("webview");
}

// GoogleTest wants each name unique and made of letters, digits and underscores. 1080x2340 fits,
// but a shape listed twice in the environment variable would clash.
INSTANTIATE_TEST_SUITE_P(Shapes, Screens, ::testing::ValuesIn(shapes()),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
