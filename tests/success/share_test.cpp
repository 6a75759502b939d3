// Sharing from the success panel: the camera, the share picture and its file, the share sheet on
// each platform, and the failures the player is told about.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "../result/game_fixture.hpp"
#include "app/common/panels.hpp"
#include "app/common/roundednumber.hpp"
#include "app/common/settings.hpp"
#include "app/component/panel/share.hpp"
#include "app/component/panel/success.hpp"
#include "app/component/sharesheet.hpp"
#include "app/model/tutorial.hpp"
#include "eng/assets.hpp"
#include "eng/native.hpp"
#include "eng/render.hpp"

namespace share = app::component::panel::share;
namespace rn = app::common::roundednumber;
using nlohmann::json;

namespace {

const std::string kIosStore = "https://apps.example/ios/mipotafu";
const std::string kAndroidStore = "https://play.example/mipotafu";
constexpr double kCameraX = 280, kCameraY = 386;  // on a 320 x 480 screen
constexpr double kCloseX = 160 - 1.2 * 54, kShareX = 160 + 1.2 * 54, kButtonsY = 220 + 1.2 * 124;

class Sharing : public screens::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        app::common::settings::apply({{"storeUrlIos", kIosStore}, {"storeUrlAndroid", kAndroidStore}});
        app::model::tutorial::markRead("stage1");
    }
    void TearDown() override {
        app::common::settings::reset();
        GameTest::TearDown();
    }
    /// A level success with its panel settled, then a tap on the camera.
    void openSharePanel(int level = 37) {
        successPanel = app::component::panel::success::create(
            {{"mode", "level"}, {"level", level}, {"isHard", false}, {"score", 620}, {"star", 3}});
        run(900);
        tap(kCameraX, kCameraY);
        sharePanel = topSharePanel();
        ASSERT_NE(sharePanel, nullptr) << "the camera did not open the share panel";
        run(500);
    }
    std::shared_ptr<share::SharePanel> topSharePanel() {
        auto& kids = engine().root().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto p = std::dynamic_pointer_cast<share::SharePanel>(*it)) return p;
        return nullptr;
    }
    std::filesystem::path picture() { return game->dataDir() / "tmp" / "share-mipotafu.jpg"; }
    std::pair<int, int> pictureSize() {
        SDL_Surface* s = IMG_Load(picture().c_str());
        if (!s) return {0, 0};
        std::pair<int, int> size{s->w, s->h};
        SDL_FreeSurface(s);
        return size;
    }
    std::vector<eng::AlertInfo> alerts() { return engine().native().openAlerts(); }
    static std::string bytesOf(const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// The file a save of the record's picture composed afresh writes, nothing made ahead.
    std::string savedFromScratch(const json& record) {
        const auto path = game->dataDir() / "tmp" / "unprepared.jpg";
        auto again = share::composePicture(record);
        if (!engine().native().saveGroup(*again, path) || !engine().native().finishCapture(path)) return "";
        return bytesOf(path);
    }

    std::shared_ptr<app::component::panel::success::SuccessPanel> successPanel;
    std::shared_ptr<share::SharePanel> sharePanel;
};

TEST_F(Sharing, CameraComposesAndSavesThePictureThenShareHandsItOn) {
    openSharePanel();
    EXPECT_TRUE(sharePanel->saved());
    EXPECT_EQ(pictureSize(), (std::pair{320, 320}));
    EXPECT_DOUBLE_EQ(sharePanel->preview()->xScale, 0.5);

    tap(kShareX, kButtonsY);
    EXPECT_TRUE(engine().native().shares().empty()) << "the panel fades for 400 ms first";
    run(450);
    EXPECT_TRUE(sharePanel->isRemoved());
    EXPECT_EQ(topSharePanel(), nullptr);
    ASSERT_EQ(engine().native().shares().size(), 1u);
    const auto& sent = engine().native().shares()[0];
    EXPECT_EQ(sent.imagePath, picture());
    EXPECT_EQ(sent.url, kIosStore);
    EXPECT_EQ(sent.text, "");
    ASSERT_EQ(alerts().size(), 1u) << "the desktop says where the picture went";
    EXPECT_NE(alerts()[0].message.find(picture().string()), std::string::npos);
    EXPECT_TRUE(playedSound("se_menu_01"));
    EXPECT_FALSE(successPanel->isRemoved()) << "the success panel stays";
}

// In a window the success panel has the share picture's mask decoded while it offers the camera,
// and the panel the camera opens uses that one.
TEST_F(Sharing, TheMaskDecodedWhileTheCameraIsOfferedIsThePicturesMask) {
    auto& assets = engine().assets();
    assets.setDecodeAhead(1);
    successPanel = app::component::panel::success::create(
        {{"mode", "level"}, {"level", 37}, {"isHard", false}, {"score", 620}, {"star", 3}});
    for (int i = 0; i < 5000 && assets.masksDecodedAheadWaiting() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(assets.masksDecodedAheadWaiting(), 1u);
    run(900);
    tap(kCameraX, kCameraY);
    sharePanel = topSharePanel();
    ASSERT_NE(sharePanel, nullptr);
    ASSERT_NE(sharePanel->preview()->mask(), nullptr);
    EXPECT_EQ(assets.masksDecodedAheadWaiting(), 0u) << "the panel took another mask than the one decoded";
    assets.setDecodeAhead(0);
}

// In a window the picture's composite is made while the camera is offered: the step that opens
// the panel and saves the picture makes none, and the picture is the one a composite made in the
// save gives.
TEST_F(Sharing, InAWindowThePicturesCompositeIsMadeWhileTheCameraIsOffered) {
    boot(320, 480, true);
    app::model::tutorial::markRead("stage1");
    const json record = {{"mode", "level"}, {"level", 37}, {"isHard", false}, {"score", 620}, {"star", 3}};
    successPanel = app::component::panel::success::create(record);
    run(900);
    eng::Renderer& renderer = *engine().backend().renderer();
    const long long before = renderer.compositesBuilt();
    engine().input().injectTouch(eng::TouchPhase::began, 0, kCameraX, kCameraY);
    engine().input().injectTouch(eng::TouchPhase::ended, 0, kCameraX, kCameraY);
    engine().runFrames(1);
    ASSERT_NE(topSharePanel(), nullptr);
    EXPECT_EQ(renderer.compositesBuilt(), before) << "the step opening the panel made the picture's composite";
    ASSERT_TRUE(engine().native().finishCapture(picture()));

    EXPECT_EQ(bytesOf(picture()), savedFromScratch(record));
}

// Offered a while longer, the picture's pixels are read back too (its composite goes) and encoded
// a band at a time, so only the encoded picture is held: the panel's step hands it to the writer
// (or reads and encodes what is left first), and the file is the one a save made from scratch
// gives. It takes a GL renderer (SDL's offscreen video driver, EGL): a software one composes on
// the CPU.
TEST_F(Sharing, InAGlWindowThePicturesPixelsAreReadBackWhileTheCameraIsOffered) {
    // Back to what the suite runs with (SDL's dummy video) whatever way the test ends.
    struct OffscreenVideo {
        const char* was = std::getenv("SDL_VIDEODRIVER");
        const std::string before = was ? was : "";
        OffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
        ~OffscreenVideo() { was ? setenv("SDL_VIDEODRIVER", before.c_str(), 1) : unsetenv("SDL_VIDEODRIVER"); }
    } video;
    const json record = {{"mode", "level"}, {"level", 37}, {"isHard", false}, {"score", 620}, {"star", 3}};
    // At 640 pixels wide the picture is read back in three bands a step apart, the first in the
    // step after the fourth of the success panel's ticks, a second in: a tap then finds it in part.
    for (const double offeredMs : {2000.0, 1010.0}) {
        const bool wholeAhead = offeredMs > 1500;
        SCOPED_TRACE(wholeAhead ? "read back whole ahead" : "read back in part ahead");
        game.reset();
        game = std::make_unique<testsupport::Headless>(
            [](eng::EngineConfig& c) {
                c.headless = false;
                c.pixelWidth = 640, c.pixelHeight = 960;
            },
            eng::makeSdlBackend);
        app::model::se::load();
        app::model::tutorial::markRead("stage1");
        eng::Renderer* screen = engine().backend().renderer();
        if (!screen || !screen->composesMasksOnGpu()) {
            game.reset();
            GTEST_SKIP() << "no GL renderer on SDL's offscreen video driver";
        }
        successPanel = app::component::panel::success::create(record);
        run(offeredMs);
        EXPECT_TRUE(engine().native().holdsSaveReadAhead());
        const std::size_t heldAhead = engine().native().saveReadAheadBytes();
        const long long before = screen->compositesBuilt();
        tap(kCameraX, kCameraY);
        ASSERT_NE(topSharePanel(), nullptr);
        EXPECT_FALSE(engine().native().holdsSaveReadAhead());
        EXPECT_EQ(screen->compositesBuilt(), before + 1) << "only the preview's composite is made";
        ASSERT_TRUE(engine().native().finishCapture(picture()));

        const std::string file = bytesOf(picture());
        EXPECT_EQ(file, savedFromScratch(record));
        if (wholeAhead) {
            EXPECT_EQ(heldAhead, file.size()) << "the pixels read ahead are held, not their JPEG";
        } else {
            EXPECT_LT(heldAhead, 640u * 640 * 4 / 2) << "a band is held, not the whole picture";
            EXPECT_GT(heldAhead, file.size()) << "it was not read whole yet";
        }
        successPanel.reset();
        game.reset();  // its window goes while the offscreen driver is still the one asked for
    }
}

// Leaving the success panel lets go of the share picture made ahead at once, not when the
// screen change is over: the next screen's pictures come up in between.
TEST_F(Sharing, LeavingTheSuccessPanelLetsGoOfTheSharePictureMadeAheadAtOnce) {
    boot(320, 480, true);
    app::model::tutorial::markRead("stage1");
    successPanel = app::component::panel::success::create(
        {{"mode", "level"}, {"level", 37}, {"isHard", false}, {"score", 620}, {"star", 3}});
    run(900);
    eng::Renderer& renderer = *engine().backend().renderer();
    const std::size_t offered = renderer.textureBytes();
    tap(160 + 1.2 * successPanel->nextButton()->x, 240 - 70 + 1.2 * successPanel->nextButton()->y);
    constexpr std::size_t picture = 320u * 320 * 4;  // the composite at one pixel a unit
    EXPECT_LE(renderer.textureBytes() + picture, offered) << "the share picture made ahead is still held";
    EXPECT_FALSE(renderer.holdsCompositeTargetAhead());
    EXPECT_FALSE(engine().native().holdsSaveReadAhead());
}

TEST_F(Sharing, AndroidSharesTheGooglePlayLinkAndSaysNothingMore) {
    engine().native().setPlatform("android");
    engine().native().setSimulator(false);
    openSharePanel();
    tap(kShareX, kButtonsY);
    run(450);
    ASSERT_EQ(engine().native().shares().size(), 1u);
    EXPECT_EQ(engine().native().shares()[0].url, kAndroidStore);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Sharing, AMissingPictureTellsThePlayerSendingFailed) {
    openSharePanel();
    std::filesystem::remove(picture());
    tap(kShareX, kButtonsY);
    run(450);
    EXPECT_TRUE(engine().native().shares().empty());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, "エラー");
    EXPECT_EQ(alerts()[0].message, "送信に失敗しました。");
    EXPECT_EQ(alerts()[0].buttons, std::vector<std::string>{"OK"});
}

TEST_F(Sharing, CloseSharesNothingAndLeavesTheSuccessPanelUsable) {
    openSharePanel();
    tap(kCloseX, kButtonsY);
    run(450);
    EXPECT_EQ(topSharePanel(), nullptr);
    EXPECT_TRUE(engine().native().shares().empty());
    EXPECT_TRUE(playedSound("se_menu_02"));
    tap(kCameraX, kCameraY);
    EXPECT_NE(topSharePanel(), nullptr) << "the camera works again";
}

TEST_F(Sharing, APictureAtDeviceResolutionReplacesTheLastOne) {
    boot(640, 1136);
    app::model::tutorial::markRead("stage1");
    auto bytes = [&] {
        std::ifstream in(picture(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    share::create({{"mode", "level"}, {"level", 3}, {"score", 10}});
    EXPECT_EQ(pictureSize(), (std::pair{640, 640}));
    const auto level3 = bytes();
    run(500);
    share::create({{"mode", "level"}, {"level", 48}, {"score", 10}});
    EXPECT_NE(bytes(), level3) << "the second picture must replace the first";
}

// The digits of the level number on the picture, and the digit display itself.
struct DigitCase {
    const char* text;
    bool left;
    rn::Colour colour;
    std::vector<double> xs;  // of each picture in the group
    std::vector<int> frames;  // 0: the colon
};

TEST(RoundedNumber, DigitsAndColonsStandOnTheirPitch) {
    testsupport::Headless game;
    const DigitCase cases[] = {
        {"5", false, rn::Colour::pink, {-12}, {6}},
        {"37", true, rn::Colour::blue, {0, 18}, {24, 28}},
        {"01:05", false, rn::Colour::red, {-60, -42, -15, -6, 12}, {11, 12, 0, 11, 16}},
        {"1:2", true, rn::Colour::pink, {0, 27, 36}, {2, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto g = c.left ? rn::createLeft(game.engine().root(), c.text, c.colour)
                        : rn::create(game.engine().root(), c.text, c.colour);
        EXPECT_DOUBLE_EQ(g->xScale, 2);
        ASSERT_EQ(g->numChildren(), static_cast<int>(c.xs.size()));
        for (int i = 0; i < g->numChildren(); ++i) {
            auto pic = g->child(i);
            EXPECT_DOUBLE_EQ(pic->x, c.xs[i]) << i;
            EXPECT_DOUBLE_EQ(pic->anchorX, 0);
            EXPECT_DOUBLE_EQ(pic->xScale, 0.25);
            if (auto* sprite = dynamic_cast<eng::Sprite*>(pic.get())) {
                EXPECT_EQ(sprite->frame(), c.frames[i]) << i;
            } else {
                EXPECT_EQ(c.frames[i], 0) << i << " should be a digit";
                EXPECT_EQ(dynamic_cast<eng::Image&>(*pic).path(), "images/text_colon.png");
            }
        }
    }
    EXPECT_EQ(rn::create(game.engine().root(), "1.5", rn::Colour::pink)->numChildren(), 2) << "no picture for '.'";
}

}  // namespace
