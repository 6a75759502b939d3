// Letterbox, drawing and screenshots.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "eng/assets.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/render.hpp"
#include "eng/scene.hpp"
#include "fixture.hpp"

using namespace eng;
using enginetest::EngineTest;
using enginetest::near;
using enginetest::Rgba;

TEST(Letterbox, ScalesUniformlyAndCentresTheContentArea) {
    struct Case {
        int w, h;
        double scale, originX, originY, visibleW, visibleH;
    };
    for (Case c : {Case{320, 480, 1, 0, 0, 320, 480}, Case{640, 1136, 2, 0, -44, 320, 568},
                   Case{1024, 768, 1.6, -160, 0, 640, 480}, Case{640, 960, 2, 0, 0, 320, 480}}) {
        Screen s = letterbox(c.w, c.h);
        EXPECT_DOUBLE_EQ(s.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(s.originX, c.originX) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(s.originY, c.originY) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(s.visibleWidth(), c.visibleW);
        EXPECT_DOUBLE_EQ(s.visibleHeight(), c.visibleH);
        double cx, cy;
        s.toContent(c.w / 2.0, c.h / 2.0, cx, cy);
        EXPECT_DOUBLE_EQ(cx, 160);
        EXPECT_DOUBLE_EQ(cy, 240);
    }
}

class Drawing : public EngineTest {};

TEST_F(Drawing, ScreenshotIsAPngOfTheScreenSizeWithDarkMargins) {
    auto& e = start(200, 150);  // wide: margins left and right of the content area
    auto bg = newRect(e.root(), 160, 240, 320, 480);
    bg->setFillColor(1, 0, 0);
    auto file = dir_ / "screen.png";
    ASSERT_TRUE(e.screenshot(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 200);
    EXPECT_EQ(s->h, 150);
    SDL_FreeSurface(s);
    EXPECT_TRUE(near(pixel(100, 75), Rgba{255, 0, 0, 255}));
    Rgba margin = pixel(5, 75);  // scale 0.3125: content spans x 50..150
    EXPECT_LT(margin.r, 40);
    EXPECT_FALSE(e.screenshot(dir_ / "no" / "such" / "dir" / "x.png"));
}

TEST_F(Drawing, ImagesHonourAnchorScaleAndAlpha) {
    auto& e = start();
    auto file = writePng("blue.png", 20, 10, [](int, int) { return Rgba{0, 0, 255, 255}; });
    auto img = newImage(e.root(), file, 100, 100);
    EXPECT_EQ(img->width(), 20);
    img->anchorX = img->anchorY = 0;
    img->xScale = 2;
    EXPECT_TRUE(near(pixel(135, 105), Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(145, 105), Rgba{18, 18, 23, 255}, 12)) << "past the scaled width";
    img->alpha = 0.5;
    Rgba half = pixel(110, 105);
    EXPECT_GT(half.b, 120);
    EXPECT_LT(half.b, 145);
}

// A picture without alpha (a JPEG) is drawn without blending only while it is fully opaque.
TEST_F(Drawing, AJpegCoversWhatIsUnderItAndStillFades) {
    auto& e = start();
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0, 0, 255));
    ASSERT_EQ(IMG_SaveJPG(rgb, (dir_ / "assets" / "blue.jpg").string().c_str(), 95), 0);
    SDL_FreeSurface(rgb);
    auto red = newRect(e.root(), 160, 240, 320, 480);
    red->setFillColor(1, 0, 0);
    auto img = newImage(e.root(), "blue.jpg", 160, 240);
    Rgba full = pixel(160, 240);
    EXPECT_TRUE(near(full, Rgba{0, 0, 255, 255}, 12)) << full.r << " " << full.g << " " << full.b;
    img->alpha = 0.5;
    Rgba half = pixel(160, 240);
    EXPECT_GT(half.r, 110) << "the red under a half-faded picture shows through";
    EXPECT_GT(half.b, 110);
    img->alpha = 1;
    EXPECT_TRUE(near(pixel(160, 240), Rgba{0, 0, 255, 255}, 12)) << "back to covering";
}

TEST_F(Drawing, MissingImageLogsOneLineNamingItAndDrawsNothing) {
    auto& e = start();
    ::testing::internal::CaptureStderr();
    auto img = newImage(e.root(), "images/none/ghost.png", 160, 240);
    auto again = newImage(e.root(), "images/none/ghost.png", 10, 10);
    Rgba c = pixel(160, 240);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(img->loaded());
    EXPECT_EQ(img->width(), 0);
    EXPECT_NE(err.find("images/none/ghost.png"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_LT(c.r + c.g + c.b, 90);
}

TEST_F(Drawing, MaskedObjectsAndGroupsShowOnlyTheirKeptPart) {
    auto& e = start();
    auto white = newRect(e.root(), 80, 240, 100, 100);
    white->setMask(leftHalfMask(100, 100));
    auto overlay = newGroup(e.root());
    overlay->x = 240;
    overlay->y = 240;
    auto dark = newRect(*overlay, 0, 0, 100, 100);
    dark->setFillColor(0, 1, 0);
    overlay->setMask(leftHalfMask(100, 100));
    EXPECT_TRUE(near(pixel(55, 240), Rgba{255, 255, 255, 255}));
    EXPECT_LT(pixel(105, 240).r, 40);
    EXPECT_TRUE(near(pixel(215, 240), Rgba{0, 255, 0, 255}));
    EXPECT_LT(pixel(265, 240).g, 40);

    // Moving the mask, not the object, moves the cut (the composite is rebuilt).
    white->mask()->maskX = 50;
    EXPECT_LT(pixel(55, 240).r, 40);
    EXPECT_TRUE(near(pixel(105, 240), Rgba{255, 255, 255, 255}));
}

// A bar that fills as its mask slides needs a new composite every frame: the ones it had go at
// once, not a couple of seconds later. A look another object shares stays for that one.
TEST_F(Drawing, CompositesAnObjectLeftBehindGoAtOnceUnlessAnotherDrawsThem) {
    auto& e = start();
    Renderer& r = *e.backend().renderer();
    writePng("bar.png", 100, 20, [](int, int) { return Rgba{255, 0, 0, 255}; });
    auto bar = newImage(e.root(), "bar.png", 160, 100);
    bar->setMask(leftHalfMask(100, 20));
    pixel(0, 0);
    const std::size_t oneComposite = r.textureBytes();
    for (int i = 1; i <= 10; ++i) {
        bar->mask()->maskX = -3.0 * i;
        pixel(0, 0);
    }
    EXPECT_EQ(r.compositesBuilt(), 11);
    EXPECT_LE(r.textureBytes(), oneComposite) << "the composites the bar left behind are still held";

    bar->removeSelf();
    writePng("block.png", 40, 40, [](int, int) { return Rgba{0, 0, 255, 255}; });
    auto look = leftHalfMask(40, 40);
    auto knocked = newImage(e.root(), "block.png", 80, 300);
    auto resting = newImage(e.root(), "block.png", 240, 300);
    knocked->setMask(look);
    resting->setMask(look);
    pixel(0, 0);
    const long long shared = r.compositesBuilt();
    knocked->xScale = knocked->yScale = 0.5;  // a whole step smaller: a composite of its own
    pixel(0, 0);
    pixel(0, 0);
    EXPECT_EQ(r.compositesBuilt(), shared + 1) << "the look the resting block shares was made again";
    EXPECT_TRUE(near(pixel(230, 300), Rgba{0, 0, 255, 255}));
}

TEST_F(Drawing, TextsHaveASizeAndWrapIntoLines) {
    auto& e = start();
    auto one = newText(e.root(), "たふ", 160, 100, TextStyle{"rounded", 20});
    auto two = newText(e.root(), "たふ\nたふ", 160, 200, TextStyle{"bold", 20});
    auto none = newText(e.root(), "", 160, 300);
    EXPECT_GT(one->width(), 20);
    EXPECT_GT(two->height(), one->height() * 1.6);
    EXPECT_EQ(none->width(), 0);
    one->setColor(1, 0, 0);
    auto shot = pixel(0, 0);  // draws without trouble, texts included
    EXPECT_EQ(shot.a, 255);
}

// Measuring draws no glyph, so it must agree with what the font renderer lays out.
TEST_F(Drawing, AnUnwrappedTextMeasuresWhatItDraws) {
    auto& e = start();
    for (const char* text : {"12:34.56", "たふ 1", "a\nbb\nccc", "two\n\nblank", "trailing\n", "x"}) {
        auto t = newText(e.root(), text, 0, 0, TextStyle{"rounded", 20});
        TTF_Font* font = e.assets().font("rounded", 20);
        ASSERT_NE(font, nullptr);
        SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text, SDL_Color{255, 255, 255, 255}, 0);
        ASSERT_NE(drawn, nullptr) << text;
        EXPECT_EQ(t->width(), drawn->w) << text;
        EXPECT_EQ(t->height(), drawn->h) << text;
        SDL_FreeSurface(drawn);
    }
}

// A boxed text that fits on one line is measured without drawing; at the box's edge, past it and
// with a line break it must still agree with the wrapped layout the renderer draws.
TEST_F(Drawing, ABoxedTextMeasuresWhatItDraws) {
    auto& e = start();
    TTF_Font* font = e.assets().font("rounded", 20);
    ASSERT_NE(font, nullptr);
    auto widthOf = [&](const char* text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text, &w, &h);
        return w;
    };
    struct Case {
        const char* text;
        double box;
    };
    const Case cases[] = {{"00:12:34", 200},          {"+10秒", 200},   {"ab  ", 200},
                          {"fits exactly", static_cast<double>(widthOf("fits exactly"))},
                          {"one short", widthOf("one short") - 1.0},  {"wraps at the space", 60},
                          {"a\nb", 200},              {"tiny", 0.3},   {"rounded up to fit", widthOf("rounded up to fit") - 0.4}};
    for (const Case& c : cases) {
        TextStyle style{"rounded", 20};
        style.width = c.box;
        auto t = newText(e.root(), c.text, 0, 0, style);
        const auto wrap = static_cast<Uint32>(std::lround(c.box));
        SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, c.text, SDL_Color{255, 255, 255, 255}, wrap);
        ASSERT_NE(drawn, nullptr) << c.text;
        EXPECT_EQ(t->width(), std::max<double>(c.box, drawn->w)) << c.text;
        EXPECT_EQ(t->height(), drawn->h) << c.text;
        SDL_FreeSurface(drawn);
    }
}

// A frame is drawn again only when something that shows changed.
TEST_F(Drawing, ThePictureSignatureChangesWithWhatShowsAndOnlyThen) {
    auto& e = start();
    auto group = newGroup(e.root());
    auto text = newText(*group, "1", 10, 10);
    auto rect = newRect(*group, 50, 50, 10, 10);
    const std::size_t idle = e.pictureSignature();
    e.runFrames(3);
    EXPECT_EQ(e.pictureSignature(), idle);
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    for (const Case& c : {Case{"text", [&] { text->setText("2"); }, [&] { text->setText("1"); }},
                          Case{"move", [&] { rect->x += 0.5; }, [&] { rect->x -= 0.5; }},
                          Case{"fade", [&] { group->alpha = 0.5; }, [&] { group->alpha = 1; }},
                          Case{"hide", [&] { rect->isVisible = false; }, [&] { rect->isVisible = true; }},
                          Case{"colour", [&] { rect->fill = Color{1, 0, 0, 1}; }, [&] { rect->fill = Color{1, 1, 1, 1}; }}}) {
        c.change();
        EXPECT_NE(e.pictureSignature(), idle) << c.what;
        c.undo();
        EXPECT_EQ(e.pictureSignature(), idle) << c.what;
    }
}

// The screen's renderer frees an image's decoded pixels once uploaded; a composite drawn from it
// afterwards decodes it again.
TEST_F(Drawing, AnImageStillDrawsMaskedAfterItsPixelsWereFreed) {
    auto& e = start();
    auto file = writePng("white.png", 100, 100, [](int, int) { return Rgba{255, 255, 255, 255}; });
    auto image = newImage(e.root(), file, 160, 240);
    EXPECT_TRUE(near(pixel(160, 240), Rgba{255, 255, 255, 255}));
    int w = 0, h = 0;
    ASSERT_TRUE(e.assets().imageSize(file, w, h));
    EXPECT_EQ(w, 100);
    std::vector<std::uint8_t> grey(100 * 100, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) grey[static_cast<size_t>(y * 100 + x)] = 255;
    image->setMask(Mask::fromPixels(100, 100, grey));
    EXPECT_LT(pixel(130, 240).r, 40);
    EXPECT_TRUE(near(pixel(190, 240), Rgba{255, 255, 255, 255}));
}

// Placing a picture needs only its size: a PNG's comes from its header, another format is decoded
// and let go; nothing stays decoded until the screen uploads it, and not after.
TEST_F(Drawing, PlacingPicturesKeepsNoneDecoded) {
    auto& e = start();
    writePng("wide.png", 30, 20, [](int, int) { return Rgba{255, 0, 0, 255}; });
    SDL_Surface* bmp = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(bmp, nullptr, SDL_MapRGBA(bmp->format, 0, 0, 255, 255));
    SDL_SaveBMP(bmp, (dir_ / "assets" / "small.bmp").c_str());
    SDL_FreeSurface(bmp);
    std::ofstream(dir_ / "assets" / "broken.png") << "not a picture";
    const struct {
        const char* file;
        bool found;
        int w, h;
    } cases[] = {{"wide.png", true, 30, 20}, {"small.bmp", true, 7, 5}, {"broken.png", false, 0, 0}, {"gone.png", false, 0, 0}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(e.assets().imageSize(c.file, w, h), c.found) << c.file;
        EXPECT_EQ(w, c.w) << c.file;
        EXPECT_EQ(h, c.h) << c.file;
        newImage(e.root(), c.file, 40, 40);
    }
    EXPECT_EQ(e.assets().decodedPictures(), 0u);
    newImage(e.root(), "wide.png", 160, 240);
    EXPECT_TRUE(near(pixel(160, 240), Rgba{255, 0, 0, 255}));
    EXPECT_EQ(e.assets().decodedPictures(), 0u);
}

namespace {
// Waits for the decode workers to have finished `n` pictures (decoded or found unreadable).
bool decodedAhead(Assets& assets, std::size_t n) {
    for (int i = 0; i < 5000 && assets.decodedAheadWaiting() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return assets.decodedAheadWaiting() == n;
}
}  // namespace

// Pictures decoded on worker threads and uploaded between frames show as their files do, a
// sprite sheet's too, and the frame that first shows them uploads nothing; a broken or missing
// file is still named, and draws nothing.
TEST_F(Drawing, PicturesDecodedAndUploadedAheadShowAsTheirFiles) {
    auto& e = start();
    Renderer& r = *e.backend().renderer();
    e.assets().setDecodeAhead(2, [&r](const std::string& path) { return r.hasTexture(path); });
    writePng("red.png", 30, 20, [](int, int) { return Rgba{255, 0, 0, 255}; });
    writePng("sheet.png", 20, 10, [](int x, int) { return x < 10 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 255, 255}; });
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(blue, nullptr, SDL_MapRGB(blue->format, 0, 0, 255));
    ASSERT_EQ(IMG_SaveJPG(blue, (dir_ / "assets" / "blue.jpg").c_str(), 95), 0);
    SDL_FreeSurface(blue);
    // Its header names a size, so it is placed as a picture and fails only in the worker's decode.
    writePng("broken.png", 8, 8, [](int, int) { return Rgba{0, 0, 0, 255}; });
    std::filesystem::resize_file(dir_ / "assets" / "broken.png", 40);
    newRect(e.root(), 160, 240, 320, 480)->setFillColor(1, 1, 1);
    newImage(e.root(), "red.png", 60, 60);
    newImage(e.root(), "blue.jpg", 160, 60);
    auto sheet = std::make_shared<ImageSheet>(ImageSheet{"sheet.png", 10, 10, 2});
    auto sprite = newSprite(e.root(), sheet, {SpriteSequence{"", 2, 1, {}, 1000, 0}});
    sprite->x = 260, sprite->y = 60;
    sprite->setFrame(2);
    ::testing::internal::CaptureStderr();
    newImage(e.root(), "broken.png", 60, 200);
    newImage(e.root(), "gone.png", 160, 200);
    ASSERT_TRUE(decodedAhead(e.assets(), 4));  // a missing file is known so when placed
    EXPECT_EQ(r.uploadAhead(std::size_t{1} << 20), (30 * 20 + 16 * 16 + 20 * 10) * 4u);
    EXPECT_TRUE(r.hasTexture("red.png") && r.hasTexture("blue.jpg") && r.hasTexture("sheet.png"));
    EXPECT_FALSE(r.hasTexture("broken.png") || r.hasTexture("gone.png"));
    EXPECT_EQ(e.assets().decodedAheadWaiting(), 1u) << "the broken one waits for its draw to say why";
    EXPECT_TRUE(near(pixel(60, 60), Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(160, 60), Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(260, 60), Rgba{255, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(60, 200), Rgba{255, 255, 255, 255}));
    EXPECT_TRUE(near(pixel(160, 200), Rgba{255, 255, 255, 255}));
    EXPECT_EQ(r.uploadsOnDraw(), 0);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("cannot read image " + (dir_ / "assets" / "broken.png").string() + ": "), std::string::npos) << log;
    EXPECT_NE(log.find("gone.png: no such file"), std::string::npos) << log;
    EXPECT_EQ(e.assets().decodedPictures(), 0u);
    EXPECT_EQ(e.assets().decodedAheadWaiting(), 0u);
}

// Uploads ahead fill each call's budget and no more (a big picture goes up in bands of rows), a
// budget smaller than a row still moves one row a call, and a picture drawn before all its bands
// are up is finished first, never shown in part.
TEST_F(Drawing, UploadsAheadKeepToTheirBudget) {
    const std::size_t rowBytes = 100 * 4, total = 100 * 100 * 4 + 10 * 10 * 4;
    const struct {
        std::size_t budget, firstCall;  ///< firstCall: of the big picture alone
    } cases[] = {{std::size_t{1} << 20, 100 * rowBytes}, {16000, 40 * rowBytes}, {100, rowBytes}};
    for (const auto& c : cases) {
        engine_.reset();
        auto& e = start();
        Renderer& r = *e.backend().renderer();
        e.assets().setDecodeAhead(2, [&r](const std::string& path) { return r.hasTexture(path); });
        writePng("halves.png", 100, 100, [](int, int y) { return y < 50 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; });
        writePng("dot.png", 10, 10, [](int, int) { return Rgba{0, 255, 0, 255}; });
        newImage(e.root(), "halves.png", 160, 240)->isVisible = false;
        newImage(e.root(), "dot.png", 20, 20);
        ASSERT_TRUE(decodedAhead(e.assets(), 2));
        std::vector<std::size_t> calls;
        for (std::size_t n = 1; n > 0;)
            if ((n = r.uploadAhead(c.budget)) > 0) calls.push_back(n);
        std::size_t sum = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            sum += calls[i];
            EXPECT_LE(calls[i], std::max(c.budget, rowBytes)) << "budget " << c.budget << ", call " << i;
            if (i + 1 < calls.size() && c.budget >= rowBytes) {
                EXPECT_GT(calls[i] + rowBytes, c.budget) << "budget " << c.budget << ", call " << i << " left room";
            }
        }
        EXPECT_EQ(sum, total) << "budget " << c.budget;
        EXPECT_EQ(e.assets().decodedPictures(), 0u);

        // The big picture alone, drawn after its first band; as a JPEG too, converted band by band.
        SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 24, SDL_PIXELFORMAT_RGB24);
        SDL_Rect top{0, 0, 100, 50}, bottom{0, 50, 100, 50};
        SDL_FillRect(rgb, &top, SDL_MapRGB(rgb->format, 255, 0, 0));
        SDL_FillRect(rgb, &bottom, SDL_MapRGB(rgb->format, 0, 0, 255));
        ASSERT_EQ(IMG_SaveJPG(rgb, (dir_ / "assets" / "halves.jpg").c_str(), 95), 0);
        SDL_FreeSurface(rgb);
        for (const char* file : {"halves.png", "halves.jpg"}) {
            engine_.reset();
            auto& e2 = start();
            Renderer& r2 = *e2.backend().renderer();
            e2.assets().setDecodeAhead(1, [&r2](const std::string& path) { return r2.hasTexture(path); });
            newImage(e2.root(), file, 160, 240);
            ASSERT_TRUE(decodedAhead(e2.assets(), 1));
            EXPECT_EQ(r2.uploadAhead(c.budget), c.firstCall) << file;
            EXPECT_TRUE(r2.hasTexture(file));
            EXPECT_TRUE(near(pixel(160, 200), Rgba{255, 0, 0, 255})) << file << ", budget " << c.budget;
            EXPECT_TRUE(near(pixel(160, 280), Rgba{0, 0, 255, 255})) << file << ", budget " << c.budget;
            EXPECT_EQ(r2.uploadsOnDraw(), 0);
            EXPECT_EQ(r2.uploadAhead(c.budget), 0u) << "nothing left to upload";
        }
    }
}

// A picture uploaded ahead that its screen never draws goes after a while, as one decoded ahead
// and never taken does; one drawn stays.
TEST_F(Drawing, APictureUploadedAheadAndNeverDrawnIsLetGo) {
    auto& e = start();
    Renderer& r = *e.backend().renderer();
    e.assets().setDecodeAhead(2, [&r](const std::string& path) { return r.hasTexture(path); });
    writePng("shown.png", 20, 20, [](int, int) { return Rgba{255, 0, 0, 255}; });
    writePng("hidden.png", 40, 40, [](int, int) { return Rgba{0, 0, 255, 255}; });
    newImage(e.root(), "shown.png", 100, 100);
    newImage(e.root(), "hidden.png", 200, 200)->isVisible = false;
    ASSERT_TRUE(decodedAhead(e.assets(), 2));
    r.uploadAhead(std::size_t{1} << 20);
    EXPECT_TRUE(near(pixel(100, 100), Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(r.hasTexture("hidden.png"));
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(keepUndrawnAheadMs + 100));
    e.draw();
    EXPECT_FALSE(r.hasTexture("hidden.png"));
    EXPECT_TRUE(r.hasTexture("shown.png"));
}

TEST_F(Drawing, SpritesStepThroughTheirSequenceOnTheEngineClock) {
    auto& e = start();
    auto file = writePng("sheet.png", 40, 20, [](int x, int y) { return Rgba{x * 6, y * 12, 0, 255}; });
    auto sheet = std::make_shared<ImageSheet>(ImageSheet{file, 10, 10, 8});
    auto sprite = newSprite(e.root(), sheet, {SpriteSequence{"walk", 2, 4, {}, 400, 1}, SpriteSequence{"blink", 1, 1, {8, 1}, 100, 0}});
    EXPECT_EQ(sprite->frame(), 1);
    sprite->play();
    e.runFrames(13);  // clock 200 ms: frame 3 of 4 (100 ms each)
    EXPECT_EQ(sprite->frame(), 3);
    e.runFrames(60);  // one loop only: stays on the last frame
    EXPECT_EQ(sprite->frame(), 4);
    EXPECT_FALSE(sprite->isPlaying());
    sprite->setSequence("blink");
    sprite->setFrame(2);
    EXPECT_EQ(sprite->frame(), 2);
    EXPECT_EQ(sprite->sequence(), "blink");
}

// After a scene change the screen keeps only what its last frame drew; a picture that comes back
// is decoded and uploaded again.
TEST_F(Drawing, TexturesTheLastFrameDidNotUseAreLetGo) {
    auto& e = start();
    writePng("big.png", 40, 30, [](int, int) { return Rgba{255, 0, 0, 255}; });
    writePng("small.png", 10, 10, [](int, int) { return Rgba{0, 0, 255, 255}; });
    auto big = newImage(e.root(), "big.png", 100, 100);
    newImage(e.root(), "small.png", 200, 300);
    Renderer& r = *e.backend().renderer();
    pixel(0, 0);
    EXPECT_EQ(r.textureBytes(), (40u * 30 + 10 * 10) * 4);
    big->removeSelf();
    pixel(0, 0);
    r.dropUndrawn();
    EXPECT_EQ(r.textureBytes(), 10u * 10 * 4);
    newImage(e.root(), "big.png", 160, 240);
    EXPECT_TRUE(near(pixel(160, 240), Rgba{255, 0, 0, 255}));
    EXPECT_EQ(r.textureBytes(), (40u * 30 + 10 * 10) * 4);
}

// A headless run shows nothing between its captures: once a scene change is over, what a capture
// or screenshot drew goes, even though no frame was drawn since.
TEST_F(Drawing, AHeadlessRunLetsGoOfItsTexturesWhenASceneChangeEnds) {
    auto& e = start();
    writePng("big.png", 40, 30, [](int, int) { return Rgba{255, 0, 0, 255}; });
    struct Shows : Scene {
        void create(Group& view, const nlohmann::json&) override { newImage(view, "big.png", 160, 240); }
    };
    e.scenes().registerScene("pictured", [] { return std::make_unique<Shows>(); });
    e.scenes().registerScene("empty", [] { return std::make_unique<Scene>(); });
    e.scenes().gotoScene("pictured");
    e.runFrames(1);
    EXPECT_TRUE(near(pixel(160, 240), Rgba{255, 0, 0, 255}));
    Renderer& r = *e.backend().renderer();
    const std::size_t shown = r.textureBytes();
    ASSERT_GE(shown, 40u * 30 * 4);
    e.scenes().gotoScene("empty", {"fade", 200});
    e.runFrames(3);
    EXPECT_EQ(r.textureBytes(), shown);  // the change is still running
    e.runFrames(20);
    EXPECT_LE(r.textureBytes(), shown - 40u * 30 * 4);
}

// Nor does it keep what a capture uploaded: the capture is saved, and its textures go with it.
TEST_F(Drawing, AHeadlessCaptureKeepsNoTextures) {
    auto& e = start();
    writePng("big.png", 40, 30, [](int, int) { return Rgba{255, 0, 0, 255}; });
    newImage(e.root(), "big.png", 160, 240);
    const auto file = dir_ / "capture.jpg";
    ASSERT_TRUE(e.native().captureRect(100, 200, 120, 80, file));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_LT(e.backend().renderer()->textureBytes(), 40u * 30 * 4);
}

// A picture made with its cut already in it draws as it is, with no composite; the mask still
// decides what a touch hits.
TEST_F(Drawing, AMaskAlreadyInThePictureOnlyCutsHitTests) {
    auto& e = start();
    auto white = newRect(e.root(), 160, 240, 100, 100);
    auto mask = leftHalfMask(100, 100);
    mask->inPicture = true;
    white->setMask(mask);
    EXPECT_TRUE(near(pixel(185, 240), Rgba{255, 255, 255, 255}));
    EXPECT_EQ(e.backend().renderer()->compositesBuilt(), 0);
    EXPECT_TRUE(white->hitTest(135, 240));
    EXPECT_FALSE(white->hitTest(185, 240));
}

// A veil: a filled rectangle larger than its mask, the mask black where a hole is. It shows the
// fill's colour and alpha around the hole and what lies beneath inside it, with no composite; only
// the box around the hole goes up as a texture, so the fill around it must meet it seamlessly.
TEST_F(Drawing, AVeilWithAHoleDrawsWithoutAComposite) {
    struct Spot {
        int x, y;  // content units
        bool veiled;
    };
    struct Case {
        const char* name;
        int holeX0, holeY0, holeX1, holeY1;  // mask pixels; the mask is 200 x 200 over content 60..260, 140..340
        std::vector<Spot> spots;
    };
    const std::vector<Case> cases = {
        {"a hole in the middle", 80, 80, 120, 120,
         {{160, 240, false}, {141, 240, false}, {179, 240, false}, {100, 240, true}, {250, 240, true}, {137, 240, true},
          {183, 240, true}, {160, 150, true}, {160, 330, true}, {160, 237, false}}},
        {"a hole in the corner", 0, 0, 40, 40, {{62, 142, false}, {98, 178, false}, {102, 160, true}, {80, 182, true}, {250, 330, true}}},
        {"no hole", 0, 0, 0, 0, {{160, 240, true}, {62, 142, true}, {258, 338, true}}},
    };
    for (int scale : {1, 2})  // one mask pixel per screen pixel (nearest), and two (smooth)
    for (const auto& c : cases) {
        engine_.reset();
        auto& e = start(320 * scale, 480 * scale);
        newRect(e.root(), 160, 240, 320, 480)->setFillColor(1, 1, 1);
        auto veil = newRect(e.root(), 160, 240, 400, 600);
        veil->setFillColor(0, 0, 1);
        veil->alpha = 0.5;
        std::vector<std::uint8_t> grey(200 * 200, 255);
        for (int y = c.holeY0; y < c.holeY1; ++y)
            for (int x = c.holeX0; x < c.holeX1; ++x) grey[static_cast<size_t>(y * 200 + x)] = 0;
        veil->setMask(Mask::fromPixels(200, 200, grey));
        for (const auto& s : c.spots)
            EXPECT_TRUE(near(pixel(s.x * scale, s.y * scale), s.veiled ? Rgba{128, 128, 255, 255} : Rgba{255, 255, 255, 255}))
                << c.name << " at " << s.x << "," << s.y << " scale " << scale;
        EXPECT_TRUE(near(pixel(10, 240 * scale), Rgba{255, 255, 255, 255})) << c.name << ": outside the mask it cuts";
        EXPECT_EQ(e.backend().renderer()->compositesBuilt(), 0) << c.name;
        EXPECT_LT(e.backend().renderer()->textureBytes(), 200u * 200 * 4 / 4) << c.name;
    }
}
