#pragma once

// Helpers shared by the shape-set tests: fixture outlines as polygons and an image's opacity.

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>
#include <vector>

#include "appdata/geometry/polygon.hpp"
#include "eng/physics.hpp"

namespace shapes_test {

namespace geo = appdata::geometry;

inline geo::Polygon polygonOf(const eng::FixtureDef& f) {
    geo::Polygon p;
    for (const auto& [x, y] : f.shape) p.push_back({x, y});
    return p;
}

inline double totalArea(const std::vector<eng::FixtureDef>& fixtures) {
    double a = 0;
    for (const auto& f : fixtures) a += geo::signedArea(polygonOf(f));
    return a;
}

/// Points along the outline of `p`, each pulled `pull` pixels towards the piece's centroid, so that
/// anti-aliased edges do not decide the result.
inline std::vector<geo::Point> probes(const geo::Polygon& p, double pull) {
    geo::Point c;
    for (const auto& q : p) {
        c.x += q.x / p.size();
        c.y += q.y / p.size();
    }
    std::vector<geo::Point> out;
    for (size_t i = 0; i < p.size(); ++i) {
        const geo::Point a = p[i], b = p[(i + 1) % p.size()];
        for (double t : {0.0, 0.25, 0.5, 0.75}) {
            geo::Point q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            const double dx = c.x - q.x, dy = c.y - q.y, d = std::hypot(dx, dy);
            if (d > pull) out.push_back({q.x + dx * pull / d, q.y + dy * pull / d});
        }
    }
    return out;
}

/// An image read into ARGB with SDL_image; alpha() and red() read one pixel (0 outside the image).
class Image {
public:
    explicit Image(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Image() { SDL_FreeSurface(surface_); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    int alpha(int x, int y) const { return channel(x, y, 24); }
    int red(int x, int y) const { return channel(x, y, 16); }

private:
    int channel(int x, int y, int shift) const {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        return static_cast<int>((reinterpret_cast<const Uint32*>(row)[x] >> shift) & 255);
    }
    SDL_Surface* surface_ = nullptr;
};

inline std::string asset(const std::string& relative) { return std::string(MIPOTAFU_ASSET_DIR) + "/" + relative; }

}  // namespace shapes_test
