#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "display/signature.hpp"
#include "display/text_render.hpp"
#include "eng/assets.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/render.hpp"

namespace eng {

SDL_Surface* renderTextSurface(Assets& assets, const std::string& text, const TextStyle& style, double scale) {
    if (text.empty()) return nullptr;
    TTF_Font* font = assets.font(style.font, static_cast<int>(std::lround(style.size * scale)));
    if (!font) return nullptr;
    int align = style.align == TextAlign::center ? TTF_WRAPPED_ALIGN_CENTER
                : style.align == TextAlign::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_LEFT;
    TTF_SetFontWrappedAlign(font, align);
    auto wrap = static_cast<Uint32>(std::max(0.0, std::round(style.width * scale)));
    // White glyphs: the colour is a tint at draw time, so one texture serves every colour.
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
}

std::string textCacheKey(const std::string& text, const TextStyle& style, double scale) {
    return "text\x1f" + style.font + "\x1f" + std::to_string(std::lround(style.size * scale)) + "\x1f" +
           std::to_string(std::lround(style.width * scale)) + "\x1f" + std::to_string(static_cast<int>(style.align)) +
           "\x1f" + text;
}

Text::Text(std::string text, TextStyle style) : text_(std::move(text)), style_(std::move(style)) { changed(); }

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void Text::setStyle(TextStyle style) {
    style_ = std::move(style);
    changed();
}

// A text already on screen is rasterised by the draw that shows its new string (a clock: one
// string a frame); one not shown yet may be rasterised ahead, between frames.
void Text::changed() {
    measure();
    if (!drawn_) ++undrawnChanges_;
}

void Text::setColor(double r, double g, double b, double a) { style_.color = Color{r, g, b, a}; }

// Unwrapped text is measured from the font's metrics, line by line, exactly as SDL_ttf lays it out
// (the widest line; a line skip between lines): no glyph is drawn. So is a boxed text that fits on
// one line (a clock, a score): SDL_ttf then lays it out as that one unwrapped line. Other wrapped
// text depends on where the words break, so it is rasterised once at content scale.
void Text::measure() {
    w_ = h_ = 0;
    if (!hasCurrent() || text_.empty()) return;
    if (style_.width > 0 && fitsOnOneLine()) return;
    if (style_.width <= 0) {
        TTF_Font* font = current().assets().font(style_.font, static_cast<int>(std::lround(style_.size)));
        if (!font) return;
        int lines = 0, widest = 0;
        // A newline that ends the text starts no line: it is measured as part of the last one.
        const std::size_t lastBreak = text_.size() - 1;
        for (std::size_t start = 0; start <= text_.size(); ++lines) {
            std::size_t end = text_.find('\n', start);
            if (end == std::string::npos || end == lastBreak) end = text_.size();
            int lw = 0, lh = 0;
            if (end > start && TTF_SizeUTF8(font, text_.substr(start, end - start).c_str(), &lw, &lh) == 0)
                widest = std::max(widest, lw);
            start = end + 1;
        }
        w_ = widest;
        h_ = (lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
        return;
    }
    SDL_Surface* s = renderTextSurface(current().assets(), text_, style_, 1.0);
    if (!s) return;
    w_ = std::max<double>(style_.width, s->w);
    h_ = s->h;
    SDL_FreeSurface(s);
}

bool Text::fitsOnOneLine() {
    if (text_.find_first_of("\r\n") != std::string::npos) return false;
    const long box = std::lround(style_.width);  // the wrap length the renderer is given
    TTF_Font* font = current().assets().font(style_.font, static_cast<int>(std::lround(style_.size)));
    int lw = 0, lh = 0;
    if (box <= 0 || !font || TTF_SizeUTF8(font, text_.c_str(), &lw, &lh) != 0 || lw > box) return false;
    w_ = std::max<double>(style_.width, lw);
    h_ = lh;
    return true;
}

SDL_Texture* Text::texture(Renderer& r, const Matrix& m, double& scale) {
    // Rasterise at the pixel size the text shows at, so it stays sharp on large windows.
    scale = std::max(1.0, r.pixelScale() * std::sqrt(std::abs(m.a * m.d - m.b * m.c)));
    scale = std::round(scale * 4) / 4;
    // One texture per text object, replaced when the string changes: a running clock holds one.
    const std::size_t look = Signature{}.add(textCacheKey(text_, style_, scale)).value();
    return r.ownedTexture(id(), look, [&] { return renderTextSurface(r.assets(), text_, style_, scale); });
}

void Text::rasteriseAhead(Renderer& r, const Matrix& m) {
    if (text_.empty() || w_ <= 0) return;
    double scale = 1;
    texture(r, m, scale);
}

void Text::drawContent(Renderer& r, const Matrix& m, double alpha) {
    drawn_ = true;
    if (text_.empty() || w_ <= 0) return;
    double scale = 1;
    SDL_Texture* tex = texture(r, m, scale);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    double dw = tw / scale, dh = th / scale;
    double dx = 0;
    if (style_.width > 0 && dw < w_) {
        if (style_.align == TextAlign::center) dx = (w_ - dw) / 2;
        if (style_.align == TextAlign::right) dx = w_ - dw;
    }
    Color tint = style_.color;
    r.drawTexture(tex, nullptr, dx, 0, dw, dh, m, alpha * tint.a, tint);
}

std::size_t Text::contentSignature() const {
    const auto& c = style_.color;
    return Signature{}.add(text_).add(style_.font).add(style_.size).add(style_.width).add(static_cast<int>(style_.align))
        .add(c.r).add(c.g).add(c.b).add(c.a).value();
}

}  // namespace eng
