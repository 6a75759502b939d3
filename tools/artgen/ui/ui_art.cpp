/*
 * Draws a fixed table of pictures, writes each to disk and reads its size back as a check. An
 * entry joins a path, a pixel size, a file kind and a callable; small factories bind labels,
 * colours and states so that every drawing fits the same signature. drawUiArt builds the table and
 * hands the entries one by one to render, which reports trouble as a text rather than an
 * exception. Those texts are counted, and the run is failed only after the last entry. Each entry
 * has its own surface and context, so no cairo state carries over from one picture to the next.
 */
#include "ui_art.hpp"

#include "art.hpp"
#include "image_file.hpp"

#include <cairo.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/component/panel/setting.hpp"

namespace artgen::ui {
namespace {

using Draw = std::function<void(cairo_t*, double, double)>;

// One file of the screen and panel art: where it goes, its pixel size, its format and how it is drawn.
struct UiImage {
    // Relative to the output folder, and also the name printed for the file. Only the pointer is
    // held, so it must point to text that outlives the table, as the string literals in the
    // catalogue do.
    const char* path;
    // Both sizes are in pixels. They set the surface size, reach the drawing as its `w` and `h`,
    // and are what the written file must read back as.
    int width;
    int height;
    // Chooses how the file is saved and how it is read back. The extension in `path` plays no
    // part: the masks end in .png like the rest but are marked GreyPng.
    FileKind kind;
    // Drawing functions that need nothing but context and size are stored directly; the others are
    // wrapped in a lambda that supplies the extra arguments.
    Draw draw;
};

// The arguments are captured by value because the callable runs long after this function has
// returned. For `label` that copies only the pointer, so the text itself must still exist when the
// picture is drawn. The look follows `pressed`, not the file name: btn_continue_on.png is drawn
// with false, btn_tryagain_on.png with true.
Draw push(const char* label, Rgb colour, bool pressed, Icon icon = Icon::None) {
    // The size arrives only at drawing time, so the same factory serves a 286 × 77 button and a
    // 110 × 39 one.
    return [=](cairo_t* cr, double w, double h) { drawPushButton(cr, w, h, label, colour, pressed, icon); };
}

// Keeps the label pointer under the same lifetime rule as `push`. Two of the labels come from the
// app's own settings constants, so a change of wording there changes these pictures on the next
// run.
Draw plain(const char* label, bool pressed) {
    return [=](cairo_t* cr, double w, double h) { drawPlainButton(cr, w, h, label, pressed); };
}

// Used for the small captions, such as the 150 × 44 score label; the larger titles go through
// `heading`. The text pointer must stay valid until the drawing runs.
Draw label(const char* text, Rgb colour) {
    return [=](cairo_t* cr, double w, double h) { drawLabel(cr, w, h, text, colour); };
}

Draw heading(const char* text, Rgb colour) {
    return [=](cairo_t* cr, double w, double h) { drawHeading(cr, w, h, text, colour); };
}

// Sizes follow how each image is placed: most are shown at scale 0.5 (art pixels twice content units);
// push buttons are drawn at the size their button declares; sheets are whole multiples of their frames.
std::vector<UiImage> catalogue() {
    namespace p = palette;
    namespace setting = app::component::panel::setting;
    // Shortens the common case, so that the JPEG and the grey masks stand out by spelling their
    // kind in full. The alias `p` is a namespace name rather than a variable, which is why the
    // lambdas below can use it without a capture.
    constexpr auto png = FileKind::Png;
    return {
        // backgrounds, shown at scale 0.5: 426 × 752 content units cover 4:3 tablets (360 wide) up to
        // 21:9 phones (747 high)
        {"images/tafu/bg.jpg", 852, 1504, FileKind::Jpeg, drawStageBackground},
        {"images/tafu/shimau_bg.png", 852, 1504, png, drawFailureBackground},
        {"images/tafu/cloud01.png", 680, 200, png, drawCloud},

        // top screen and mode dial
        {"images/tafu/logo.png", 720, 320, png, drawLogo},
        {"images/tafu/btn/btn_setting.png", 128, 128, png, drawSettingButton},
        {"images/tafu/btn/btn_level.png", 320, 320, png,
         [](cairo_t* cr, double w, double h) { drawModeButton(cr, w, h, Mode::Level); }},
        {"images/tafu/btn/btn_challenge.png", 320, 320, png,
         [](cairo_t* cr, double w, double h) { drawModeButton(cr, w, h, Mode::Challenge); }},
        {"images/tafu/btn/btn_timeattack.png", 320, 320, png,
         [](cairo_t* cr, double w, double h) { drawModeButton(cr, w, h, Mode::TimeAttack); }},
        {"images/tafu/block/aura.png", 200, 200, png, drawAura},

        // level select
        {"images/tafu/btn/btn_story.png", 360, 320, png, drawLevelButton},
        {"images/tafu/btn/btn_left.png", 100, 100, png,
         [](cairo_t* cr, double w, double h) { drawRoundButton(cr, w, h, Icon::Back, p::sky, false); }},
        {"images/tafu/panel/scrollbar.png", 60, 520, png, drawScrollTrack},
        {"images/tafu/imo.png", 120, 150, png, drawPotato},

        // the window's icon: the hero's face on a sky-blue tile
        {"images/icon.png", 128, 128, png,
         [](cairo_t* cr, double w, double h) {
             // The 2 pixel inset leaves a transparent margin around the tile and room for its
             // smoothed edge. At 128 pixels the tile is 124 wide with a corner radius of about 28.
             roundedRect(cr, 2, 2, w - 4, h - 4, w * 0.22);
             // The gradient spans the whole picture rather than the inset tile. Its top colour is
             // sky moved 35% towards white, so red goes from 0.48 to about 0.66.
             fillVertical(cr, lighter(p::sky, 0.35), p::sky, 0, h);
             cairo_save(cr);
             // The face is 84% of the picture, about 107.5 pixels. An offset of 8% leaves equal
             // margins left and right, while 10% from the top leaves 6% below, so the face sits
             // slightly low on the tile.
             cairo_translate(cr, w * 0.08, h * 0.1);
             drawFace(cr, w * 0.84, h * 0.84, Face::Mipo);
             cairo_restore(cr);
         }},

        // faces: the collection, the progress bar, the success panel and the narrator
        {"images/tafu/face/mipo.png", 256, 256, png,
         [](cairo_t* cr, double w, double h) { drawFace(cr, w, h, Face::Mipo); }},
        {"images/tafu/face/risu.png", 256, 256, png,
         [](cairo_t* cr, double w, double h) { drawFace(cr, w, h, Face::Risu); }},
        {"images/tafu/face/arai.png", 256, 256, png,
         [](cairo_t* cr, double w, double h) { drawFace(cr, w, h, Face::Arai); }},
        {"images/tafu/face/neko.png", 256, 256, png,
         [](cairo_t* cr, double w, double h) { drawFace(cr, w, h, Face::Neko); }},
        {"images/tafu/face/risu2.png", 300, 320, png, drawNarrator},

        // stage heads-up display and its progress bar
        {"images/tafu/block/pause_button.png", 80, 80, png,
         [](cairo_t* cr, double w, double h) { drawRoundButton(cr, w, h, Icon::Pause, p::orange, false); }},
        {"images/tafu/block/scrollbar/backbar.png", 384, 60, png, drawProgressBack},
        {"images/tafu/block/scrollbar/progress-bar.png", 336, 44, png, drawProgressFill},
        {"images/tafu/block/scrollbar/bar-mask.png", 344, 52, FileKind::GreyPng, drawProgressMask},

        // result scene
        {"images/tafu/btn/btn_tryagain_off.png", 286, 77, png, push("もういちど", p::coral, false)},
        {"images/tafu/btn/btn_tryagain_on.png", 286, 77, png, push("もういちど", p::coral, true)},
        {"images/tafu/btn/btn_return_off.png", 286, 77, png, push("もどる", p::sky, false)},
        {"images/tafu/btn/btn_return_on.png", 286, 77, png, push("もどる", p::sky, true)},

        // success panel
        {"images/tafu/panel/body-large.png", 500, 620, png, drawPanelBody},
        {"images/tafu/panel/body-small.png", 480, 400, png, drawPanelBody},
        {"images/tafu/panel/success-label.png", 340, 110, png, heading("クリア！", p::orange)},
        {"images/tafu/panel/score_label.png", 150, 44, png, label("スコア", p::orange)},
        {"images/tafu/panel/bestscore_label.png", 150, 44, png, label("ベスト", p::coral)},
        {"images/tafu/panel/bestscore-label.png", 200, 70, png, drawNewBestBadge},
        {"images/tafu/panel/rank_s.png", 170, 170, png,
         [](cairo_t* cr, double w, double h) { drawRank(cr, w, h, 's'); }},
        {"images/tafu/panel/rank_a.png", 170, 170, png,
         [](cairo_t* cr, double w, double h) { drawRank(cr, w, h, 'a'); }},
        {"images/tafu/panel/rank_b.png", 170, 170, png,
         [](cairo_t* cr, double w, double h) { drawRank(cr, w, h, 'b'); }},
        {"images/tafu/panel/btn_camera.png", 110, 110, png,
         [](cairo_t* cr, double w, double h) { drawRoundButton(cr, w, h, Icon::Camera, p::pink, false, "シェア"); }},
        {"images/tafu/btn/btn_tryagain_on2.png", 110, 39, png, push("リトライ", p::coral, false)},
        {"images/tafu/btn/btn_next_2.png", 110, 40, png, push("つぎへ", p::green, false)},
        {"images/tafu/btn/btn_ok.png", 110, 39, png, push("OK", p::orange, false)},
        {"images/tafu/btn/btn_ok_on.png", 110, 39, png, push("OK", p::orange, true)},

        // share panel and the share picture
        {"images/tafu/panel/img_share.png", 640, 640, png, drawSharePicture},
        {"images/mask/mask-640x640.png", 640, 640, FileKind::GreyPng, drawShareMask},
        {"images/tafu/panel/text_level_2.png", 250, 100, png, heading("レベル", p::blue)},
        {"images/tafu/panel/text_complete_ 3.png", 640, 160, png, heading("クリア！", p::orange)},
        {"images/tafu/panel/text_time.png", 520, 100, png, heading("タイムアタック", p::blue)},
        {"images/tafu/panel/text_score.png", 520, 100, png, heading("むげんチャレンジ", p::purple)},
        // btn_close.png is also shown as a plain image at scale 0.5 in the continue panel, hence twice
        // the share panel's 143 × 39 button
        {"images/tafu/btn/btn_close.png", 286, 78, png, push("とじる", p::grey, false)},
        {"images/tafu/btn/btn_close_on.png", 143, 39, png, push("とじる", p::grey, true)},
        {"images/tafu/btn/btn_close_off.png", 143, 39, png, push("シェアする", p::pink, false)},

        // pause and continue panels
        {"images/tafu/btn/btn_continue_on.png", 360, 88, png, push("つづける", p::green, false)},
        {"images/tafu/btn/btn_retry.png", 360, 88, png, push("リトライ", p::coral, false)},
        {"images/tafu/btn/btn_home.png", 360, 88, png, push("ホーム", p::sky, false)},
        {"images/tafu/panel/chance_text.png", 560, 160, png, drawChanceText},
        {"images/tafu/btn/btn_show_ad_on.png", 286, 78, png, push("どうがをみる", p::coral, false, Icon::Play)},

        // settings panel
        {"images/tafu/panel/setting_text.png", 240, 64, png, heading("せってい", p::orange)},
        {"images/tafu/panel/bgm_text.png", 160, 40, png, label("おんがく", p::orange)},
        {"images/tafu/panel/sound_text.png", 160, 40, png, label("こうかおん", p::orange)},
        {"images/tafu/panel/notification_text.png", 160, 40, png, label("おしらせ", p::orange)},
        {"images/tafu/panel/on.png", 110, 46, png, [](cairo_t* cr, double w, double h) { drawToggle(cr, w, h, true); }},
        {"images/tafu/panel/off.png", 110, 46, png, [](cairo_t* cr, double w, double h) { drawToggle(cr, w, h, false); }},
        {"images/tafu/btn/btn_inquiry_off.png", 102, 31, png, plain("お問い合わせ", false)},
        {"images/tafu/btn/btn_inquiry_on.png", 102, 31, png, plain("お問い合わせ", true)},
        {"images/tafu/btn/btn_review_off.png", 102, 31, png, plain("レビュー", false)},
        {"images/tafu/btn/btn_review_on.png", 102, 31, png, plain("レビュー", true)},
        {"images/tafu/btn/btn_promotion_off.png", 102, 31, png, plain(setting::PROMOTION_LABEL, false)},
        {"images/tafu/btn/btn_promotion_on.png", 102, 31, png, plain(setting::PROMOTION_LABEL, true)},
        {"images/tafu/btn/btn_developer_off.png", 102, 31, png, plain(setting::DEVELOPER_LABEL, false)},
        {"images/tafu/btn/btn_developer_on.png", 102, 31, png, plain(setting::DEVELOPER_LABEL, true)},
        {"images/tafu/btn/btn_blank_off.png", 102, 31, png, plain("", false)},
        {"images/tafu/btn/btn_blank_on.png", 102, 31, png, plain("", true)},
        // the switch's own default look
        {"images/grumbo/popup/star-button.png", 100, 100, png,
         [](cairo_t* cr, double w, double h) { drawStarToggle(cr, w, h, false); }},
        {"images/grumbo/popup/star-button-checked.png", 100, 100, png,
         [](cairo_t* cr, double w, double h) { drawStarToggle(cr, w, h, true); }},

        // collection panel
        {"images/tafu/panel/buy-box.png", 230, 250, png, [](cairo_t* cr, double w, double h) { drawBuyBox(cr, w, h, false); }},
        {"images/tafu/panel/buy-box-on.png", 230, 250, png, [](cairo_t* cr, double w, double h) { drawBuyBox(cr, w, h, true); }},
        {"images/tafu/panel/batch-body.png", 120, 50, png, drawShellBadge},
        {"images/tafu/shell.png", 200, 200, png, drawShell},

        // tutorial
        {"images/tafu/panel/textbox.png", 631, 207, png, drawTextBox},
        {"images/tafu/panel/arrow.png", 45, 26, png, drawOkArrow},
        {"images/tafu/panel/finger.png", 100, 118, png, drawFinger},

        // loading spinner: 4 frames of 228 × 216 in one row
        {"images/tafu/panel/loadingSprite2.png", 4 * 228, 216, png,
         [](cairo_t* cr, double w, double h) { drawLoadingSheet(cr, w, h, 4); }},

        // digits: 3 rows (pink, red, blue) of 10 frames of 100 × 100, and the colon
        {"images/number-sprite.png", 10 * 100, 3 * 100, png, drawNumberSheet},
        {"images/text_colon.png", 36, 69, png, drawColon},

        // web view
        {"images/tafu/bar_newswebview.png", 852, 80, png, drawWebBar},
        {"images/tafu/btn_newswebview_back.png", 40, 40, png,
         [](cairo_t* cr, double w, double h) { drawRoundButton(cr, w, h, Icon::Cross, p::grey, false); }},
        {"images/tafu/btn_newswebview_back_on.png", 40, 40, png,
         [](cairo_t* cr, double w, double h) { drawRoundButton(cr, w, h, Icon::Cross, p::grey, true); }},
    };
}

// Draws one entry and checks the written file; returns an error text, empty on success.
std::string render(const UiImage& image, const std::filesystem::path& outDir) {
    // A new ARGB32 surface is fully transparent, so whatever a drawing leaves unpainted stays
    // see-through. If the surface cannot be made, cairo returns one in an error state instead of
    // null; the context made from it carries that error, and the status check below catches it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    image.draw(cr, image.width, image.height);
    // A cairo context keeps its first error and ignores later drawing calls, so this one check
    // covers the whole drawing. It has to be read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // The catalogue path must stay relative: joining an absolute path would drop `outDir` and
    // write elsewhere.
    const std::filesystem::path file = outDir / image.path;
    // The status is tested first, so a broken drawing never replaces a file from an earlier run.
    const bool saved = status == CAIRO_STATUS_SUCCESS && saveSurface(surface, file, image.kind);
    // Released before the first return, so the error exits below have nothing left to free.
    cairo_surface_destroy(surface);
    // This check must come before the one on `saved`, which is false after a drawing error as well
    // and would report it as a file that cannot be written.
    if (status != CAIRO_STATUS_SUCCESS) return std::string("drawing failed: ") + cairo_status_to_string(status);
    if (!saved) return "cannot write " + file.string();
    int w = 0, h = 0;
    // Reads the file on disk instead of trusting the save, using the same kind it was written
    // with.
    if (!readImageSize(file, image.kind, w, h)) return "cannot read back " + file.string();
    // An 852 × 1504 entry whose file holds 800 × 1504 returns "reads back as 800x1504". The file
    // is left in place, but the entry counts as failed.
    if (w != image.width || h != image.height)
        return "reads back as " + std::to_string(w) + "x" + std::to_string(h);
    // The empty string is the success value that drawUiArt tests for, so every failure must return
    // some text.
    return {};
}

}  // namespace
}  // namespace artgen::ui

// Defined outside the namespaces because the header declares it globally. The catalogue and
// `render` have no linkage beyond this source file, but their qualified names still reach them
// from here.
void drawUiArt(const std::filesystem::path& outDir) {
    int failures = 0;
    // The temporary vector lives until the loop ends, so the references to its entries stay valid.
    for (const artgen::ui::UiImage& image : artgen::ui::catalogue()) {
        const std::string error = artgen::ui::render(image, outDir);
        // Successes go to stdout and failures to stderr, so the list of written files can be
        // captured without error lines mixed in.
        if (error.empty()) {
            std::printf("%s %dx%d\n", image.path, image.width, image.height);
        } else {
            std::fprintf(stderr, "artgen ui: %s: %s\n", image.path, error.c_str());
            // Counting instead of throwing here lets one run show every entry that returned an
            // error. An exception thrown by a drawing is not caught and would end the loop at that
            // entry.
            ++failures;
        }
    }
    // Stdout may be buffered when it goes to a pipe or file; flushing puts the list of finished
    // files out before the exception leaves.
    std::fflush(stdout);
    // Two failed entries give "artgen ui: 2 image(s) failed". The names and reasons are already on
    // stderr, and the pictures that succeeded stay on disk.
    if (failures > 0) throw std::runtime_error("artgen ui: " + std::to_string(failures) + " image(s) failed");
}
