/*
 * Saves a cairo image surface as a PNG, a grey PNG or a JPEG, and reads the size of such a file
 * back. saveSurface makes the folder and then picks the writer by kind; the JPEG route hands a
 * packed RGB buffer to encodeJpeg. The grey and JPEG writers read pixels straight from memory as
 * 32-bit ARGB words, so they flush the surface first and step through rows by its stride.
 */
#include "image_file.hpp"

#include "jpeg_writer.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace artgen::ui {
namespace {

constexpr int kJpegQuality = 90;

// Un-premultiplied channel c of an ARGB32 pixel, composited over white.
std::uint8_t overWhite(std::uint32_t pixel, int shift) {
    const unsigned a = pixel >> 24;
    const unsigned c = (pixel >> shift) & 0xFF;  // already premultiplied
    // Premultiplied c is at most a, so the sum cannot exceed 255. Half-transparent red with a =
    // 128 gives 128 + 127 = 255 for red and 0 + 127 = 127 for green.
    return static_cast<std::uint8_t>(c + (255 - a));
}

bool saveGrey(cairo_surface_t* surface, const std::filesystem::path& file) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // cairo writes an A8 surface as an 8-bit greyscale PNG, so the grey level is stored in the
    // alpha byte.
    cairo_surface_t* grey = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    unsigned char* dst = cairo_image_surface_get_data(grey);
    const int srcStride = cairo_image_surface_get_stride(surface);
    const int dstStride = cairo_image_surface_get_stride(grey);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + y * srcStride);
        for (int x = 0; x < w; ++x) {
            // Masks are drawn opaque; a transparent pixel counts as black (cut).
            const std::uint32_t p = row[x];
            // Bits 16 to 23 hold red. The A8 rows have their own padding, hence the separate
            // strides.
            dst[y * dstStride + x] = static_cast<unsigned char>((p >> 16) & 0xFF);
        }
    }
    // Tells cairo that the pixels were changed behind its back before it reads them for the PNG.
    cairo_surface_mark_dirty(grey);
    const bool ok = cairo_surface_write_to_png(grey, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(grey);
    return ok;
}

bool saveJpeg(cairo_surface_t* surface, const std::filesystem::path& file) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    cairo_surface_flush(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The buffer has no row padding, as encodeJpeg expects exactly w * h * 3 bytes. Widening w
    // first keeps the product out of int range limits.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + y * stride);
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            p[0] = overWhite(row[x], 16);
            p[1] = overWhite(row[x], 8);
            p[2] = overWhite(row[x], 0);
        }
    }
    const std::vector<std::uint8_t> bytes = encodeJpeg(rgb, w, h, kJpegQuality);
    // An empty result means the encoder refused the size, and no file is opened then.
    if (bytes.empty()) return false;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // If the file could not be opened, the stream is already in a failed state, the write does
    // nothing and this yields false.
    return static_cast<bool>(out);
}

}  // namespace

bool saveSurface(cairo_surface_t* surface, const std::filesystem::path& file, FileKind kind) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A folder that already exists does not set ec, so repeated saves pass.
    if (ec) return false;
    switch (kind) {
        case FileKind::Png:
            return cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
        case FileKind::GreyPng:
            return saveGrey(surface, file);
        case FileKind::Jpeg:
            return saveJpeg(surface, file);
    }
    return false;
}

bool readImageSize(const std::filesystem::path& file, FileKind kind, int& width, int& height) {
    if (kind == FileKind::Jpeg) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses stop this from being parsed as a function declaration. An
        // unreadable file gives an empty vector, which jpegSize rejects.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return jpegSize(bytes, width, height);
    }
    // On failure cairo returns an error surface instead of null, so checking its status and
    // destroying it work in both cases. width and height are left untouched when the load fails.
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        width = cairo_image_surface_get_width(s);
        height = cairo_image_surface_get_height(s);
    }
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace artgen::ui
