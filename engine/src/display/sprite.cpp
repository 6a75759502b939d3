/*
 * Plays frame sequences cut from a sheet image. No step advances a sprite: while playing, its
 * position is worked out from the engine clock and startMs_, and while stopped it is frozenIndex_.
 * play and pause convert between the two. Drawing and hashing turn that position into a sheet
 * frame.
 */
#include <cmath>

#include <SDL.h>

#include "display/signature.hpp"
#include "eng/assets.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/render.hpp"

namespace eng {

bool ImageSheet::frameRect(int frame, int& x, int& y) const {
    if (frame < 1 || frame > frameCount || frameWidth <= 0 || frameHeight <= 0 || !hasCurrent()) return false;
    int w = 0, h = 0;
    if (!eng::current().assets().imageSize(path, w, h)) return false;
    int perRow = w / frameWidth;
    if (perRow <= 0) return false;
    // Frames count from 1, left to right and then down. With a 256 wide image and 64x64 frames,
    // perRow is 4 and frame 6 lies at (64,64).
    x = ((frame - 1) % perRow) * frameWidth;
    y = ((frame - 1) / perRow) * frameHeight;
    return y + frameHeight <= h;
}

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences)
    : sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
    if (!sheet_) sheet_ = std::make_shared<ImageSheet>();
    if (hasCurrent() && !sheet_->path.empty()) eng::current().assets().decodeAhead(sheet_->path);
    // Guarantees at least one sequence, so seq_ has something to refer to.
    if (sequences_.empty()) sequences_.push_back(SpriteSequence{"", 1, std::max(sheet_->frameCount, 1), {}, 1000, 0});
}

double Sprite::clock() const { return hasCurrent() ? eng::current().now() : 0; }

// Frames shown since the sequence started, counting over loops, clamped at the end of a
// finite sequence.
int Sprite::elapsedFrames() const {
    if (!playing_) return frozenIndex_;
    const auto& s = sequenceRef();
    int n = std::max(s.length(), 1);
    double perFrame = s.time > 0 ? s.time / n : 1000.0 / 60;
    // The tiny addend stops rounding error from showing the previous frame at an exact boundary.
    auto shown = static_cast<long long>(std::floor((clock() - startMs_) / perFrame + 1e-9));
    // Four frames looped twice stop at 7, which frame() turns into 4, the last frame.
    if (s.loopCount > 0) shown = std::min<long long>(shown, static_cast<long long>(n) * s.loopCount - 1);
    // Wrapping at a multiple of n leaves the place within the loop unchanged.
    return static_cast<int>(std::max<long long>(shown, 0) % (static_cast<long long>(n) * 1000000));
}

void Sprite::play() {
    if (playing_) return;
    const auto& s = sequenceRef();
    int n = std::max(s.length(), 1);
    double perFrame = s.time > 0 ? s.time / n : 1000.0 / 60;
    // Backdates the start: index 3 at 100 ms a frame starts 300 ms ago, so play resumes where it
    // stopped.
    startMs_ = clock() - frozenIndex_ * perFrame;
    playing_ = true;
}

void Sprite::pause() {
    if (!playing_) return;
    // Must run while playing_ is still true, or elapsedFrames would return the old frozen index.
    frozenIndex_ = elapsedFrames() % std::max(sequenceRef().length(), 1);
    playing_ = false;
}

bool Sprite::isPlaying() const {
    if (!playing_) return false;
    const auto& s = sequenceRef();
    // A finite sequence counts as finished once its last frame appears.
    return s.loopCount == 0 || elapsedFrames() < s.length() * s.loopCount - 1;
}

void Sprite::setSequence(const std::string& name) {
    for (size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].name == name) {
            // Leaves the sprite stopped on the first frame until play is called; an unknown name
            // changes nothing.
            seq_ = static_cast<int>(i);
            frozenIndex_ = 0;
            playing_ = false;
            return;
        }
    logLine("display", "sprite has no sequence \"" + name + "\"");
}

const std::string& Sprite::sequence() const { return sequenceRef().name; }

void Sprite::setFrame(int n) {
    frozenIndex_ = std::clamp(n, 1, std::max(sequenceRef().length(), 1)) - 1;
    playing_ = false;
}

int Sprite::frame() const { return elapsedFrames() % std::max(sequenceRef().length(), 1) + 1; }

void Sprite::drawContent(Renderer& r, const Matrix& m, double alpha) {
    int fx, fy;
    if (!sheet_->frameRect(sequenceRef().sheetFrame(frame()), fx, fy)) return;
    PixelRect src{fx, fy, sheet_->frameWidth, sheet_->frameHeight};
    r.drawImage(sheet_->path, &src, sheet_->frameWidth, sheet_->frameHeight, m, alpha);
}

std::size_t Sprite::contentSignature() const { return Signature{}.add(sheet_->path).add(sequenceRef().sheetFrame(frame())).value(); }

}  // namespace eng
