/*
 * Lays the PNG and JPEG images found below a folder out on one white sheet, eight to a row, with
 * path and size under each. The list is gathered and sorted first, as its length fixes the height
 * of the sheet; then the images are loaded, painted and freed one at a time. An image that cannot
 * be loaded keeps its cell and gets a note, while an empty list or a failed write makes the result
 * false.
 */
#include "contact_sheet.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.hpp"
#include "image_load.hpp"

namespace artgen {
namespace {

constexpr int CELL_W = 200, CELL_H = 200, LABEL_H = 34, COLUMNS = 8;

std::vector<std::filesystem::path> imagesUnder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // The error code replaces exceptions: a folder that cannot be opened gives an empty list, and
    // an error on the way ends the walk with what was found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".png" || ext == ".jpg")) out.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the sheet stable between runs.
    std::sort(out.begin(), out.end());
    return out;
}

// Makes transparent areas visible. Squares are 10 wide and the last is cut to fit: a width of 25
// gives 10, 10 and 5.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            const double g = (i + j) % 2 ? 0.82 : 0.92;
            cairo_set_source_rgb(cr, g, g, g);
            cairo_rectangle(cr, x + i * 10, y + j * 10, std::min(10.0, w - i * 10), std::min(10.0, h - j * 10));
            cairo_fill(cr);
        }
}

void label(cairo_t* cr, const std::string& text, double x, double y, double w) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 8");
    pango_layout_set_font_description(layout, font);
    // The layout has its own copy of the font by now.
    pango_font_description_free(font);
    pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
    // Breaks at any character, since a long path may have no spaces.
    pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

}  // namespace

bool writeContactSheet(const std::filesystem::path& dir, const std::filesystem::path& file) {
    const auto images = imagesUnder(dir);
    if (images.empty()) {
        std::fprintf(stderr, "artgen: no images under %s\n", dir.c_str());
        return false;
    }
    // Rounds up: 17 images give (17 + 7) / 8 = 3 rows.
    const int rows = static_cast<int>((images.size() + COLUMNS - 1) / COLUMNS);
    Canvas sheet(COLUMNS * CELL_W, rows * (CELL_H + LABEL_H));
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = 0; i < images.size(); ++i) {
        const double x = static_cast<double>(i % COLUMNS) * CELL_W, y = static_cast<double>(i / COLUMNS) * (CELL_H + LABEL_H);
        cairo_surface_t* img = loadImage(images[i]);
        std::string text = std::filesystem::relative(images[i], dir).string();
        if (img) {
            const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            text += "  " + std::to_string(w) + "x" + std::to_string(h);
            // The 1.0 stops small images from being enlarged. An image of 400 x 100 gets 192 / 400
            // = 0.48 and is shown at 192 x 48.
            const double k = std::min({1.0, (CELL_W - 8.0) / w, (CELL_H - 8.0) / h});
            checkerboard(cr, x + 4, y + 4, w * k, h * k);
            cairo_save(cr);
            cairo_translate(cr, x + 4, y + 4);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(img);
        } else {
            text += "  (unreadable)";
        }
        label(cr, text, x + 4, y + CELL_H, CELL_W - 8);
    }
    cairo_surface_flush(sheet.surface());
    if (cairo_surface_write_to_png(sheet.surface(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s: %zu images\n", file.c_str(), images.size());
    return true;
}

}  // namespace artgen
