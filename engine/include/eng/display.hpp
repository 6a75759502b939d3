#pragma once
// The drawable leaves of the display tree (images, sprites, rectangles, texts) and masks.
// A leaf's content spans (0,0)-(width,height) in its own space; its anchor picks the point that
// sits at (x, y).
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/object.hpp"

struct SDL_Texture;

namespace eng {

/// A colour with channels from 0 to 1.
struct Color {
    double r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

/// Greyscale pixels of a mask image: 255 keeps, 0 cuts. Shared between masks of the same file.
struct MaskPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;  ///< row-major, width * height
};

/// The one box of a mask that keeps that box whole and cuts everything around it, in mask pixels
/// (x1, y1 exclusive); `whole` is false for a mask of any other shape.
struct MaskWindow {
    bool whole = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// A greyscale mask placed relative to its object's centre (a group's origin). White keeps,
/// black cuts, and everything outside the image is cut. Drawing and hit tests both honour it.
class Mask {
public:
    explicit Mask(std::shared_ptr<const MaskPixels> pixels);
    /// A mask made in memory (tests, generated masks).
    static std::shared_ptr<Mask> fromPixels(int width, int height, std::vector<std::uint8_t> grey);

    double maskX = 0, maskY = 0;  ///< offset of the mask's centre, in the object's local units
    double maskScaleX = 1, maskScaleY = 1;
    double maskRotation = 0;  ///< degrees, clockwise
    /// The object's pictures already carry this cut (made at build time): drawing shows them as
    /// they are, without a composite, and only hit tests read the mask.
    bool inPicture = false;

    int width() const { return pixels_->width; }
    int height() const { return pixels_->height; }
    /// Grey value (0..255) at a point in mask pixel space; 0 outside the image.
    std::uint8_t valueAt(double px, double py) const;
    /// Bilinear grey value (0..1), for smooth edges when drawing.
    double coverageAt(double px, double py) const;
    /// Whether a point in mask pixel space is kept (at least half white).
    bool keeps(double px, double py) const { return valueAt(px, py) >= 128; }
    /// Changes whenever the placement changes; masked composites key on it.
    std::size_t placementSignature() const;
    const MaskPixels& pixels() const { return *pixels_; }
    std::shared_ptr<const MaskPixels> sharedPixels() const { return pixels_; }
    /// Whether the mask is a window: pure white in one box, pure black all around it (a bar's
    /// filling cut). Found on the first call and kept.
    const MaskWindow& window() const;

private:
    std::shared_ptr<const MaskPixels> pixels_;
    mutable std::optional<MaskWindow> window_;
};

/// Loads a mask from an image file (through the asset resolver; absolute paths are taken as
/// they are). nullptr, after one log line naming the file, when it cannot be read.
std::shared_ptr<Mask> loadMask(const std::string& path);
/// Like loadMask, but silent when the file is missing: for optional masks.
std::shared_ptr<Mask> loadMaskIfPresent(const std::string& path);

/// A picture from a file. A missing or unreadable file is logged once and draws as nothing.
class Image : public DisplayObject {
public:
    /// Sized as the picture's pixels.
    explicit Image(std::string path);
    /// Drawn into width x height content units.
    Image(std::string path, double width, double height);

    const std::string& path() const { return path_; }
    /// False when the file could not be read.
    bool loaded() const { return loaded_; }
    double width() const override { return width_; }
    double height() const override { return height_; }
    void setSize(double width, double height);

    void drawContent(Renderer& r, const Matrix& m, double alpha) override;
    std::size_t contentSignature() const override;

private:
    void load();
    std::string path_;
    bool loaded_ = false;
    double width_ = 0, height_ = 0;
};

/// A picture cut into equal frames, left to right and top to bottom.
struct ImageSheet {
    std::string path;
    int frameWidth = 0, frameHeight = 0;
    int frameCount = 0;
    /// Pixel rectangle of a 1-based frame within the picture; false when out of range or the
    /// picture is missing.
    bool frameRect(int frame, int& x, int& y) const;
};

/// One animation of a sprite: frames start..start+count-1 or the explicit list.
struct SpriteSequence {
    std::string name;
    int start = 1;
    int count = 1;
    std::vector<int> frames;  ///< 1-based sheet frames; when set, start and count are ignored
    double time = 1000;       ///< ms for one pass over the frames
    int loopCount = 0;        ///< 0: for ever
    int length() const { return frames.empty() ? count : static_cast<int>(frames.size()); }
    int sheetFrame(int index1) const { return frames.empty() ? start + index1 - 1 : frames.at(index1 - 1); }
};

/// Frames of an image sheet played by sequence on the engine clock.
class Sprite : public DisplayObject {
public:
    Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences);

    void play();
    void pause();
    bool isPlaying() const;
    /// Switches to the named sequence at its first frame (stopped); unknown names are logged.
    void setSequence(const std::string& name);
    const std::string& sequence() const;
    /// Shows frame n (1-based) of the current sequence and stops there.
    void setFrame(int n);
    /// The 1-based frame of the current sequence now showing.
    int frame() const;
    const ImageSheet& sheet() const { return *sheet_; }

    double width() const override { return sheet_->frameWidth; }
    double height() const override { return sheet_->frameHeight; }
    void drawContent(Renderer& r, const Matrix& m, double alpha) override;
    std::size_t contentSignature() const override;

private:
    double clock() const;
    int elapsedFrames() const;
    const SpriteSequence& sequenceRef() const { return sequences_.at(static_cast<size_t>(seq_)); }
    std::shared_ptr<const ImageSheet> sheet_;
    std::vector<SpriteSequence> sequences_;
    int seq_ = 0;
    int frozenIndex_ = 0;  // 0-based frame since the sequence's start, while paused
    bool playing_ = false;
    double startMs_ = 0;
};

/// A filled rectangle with an optional stroke centred on its edge.
class Rect : public DisplayObject {
public:
    Rect(double width, double height) : w_(width), h_(height) {}
    double width() const override { return w_; }
    double height() const override { return h_; }
    void setSize(double width, double height) { w_ = width, h_ = height; }
    void setFillColor(double r, double g, double b, double a = 1) { fill = {r, g, b, a}; }
    void setStrokeColor(double r, double g, double b, double a = 1) { stroke = {r, g, b, a}; }

    Color fill{1, 1, 1, 1};
    Color stroke{0, 0, 0, 1};
    double strokeWidth = 0;

    /// Adds width and height to the common properties.
    double* property(std::string_view key) override;
    void drawContent(Renderer& r, const Matrix& m, double alpha) override;
    std::size_t contentSignature() const override;

private:
    double w_, h_;
};

enum class TextAlign { left, center, right };

struct TextStyle {
    std::string font = "default";  ///< a name of the font table (see Assets)
    double size = 14;              ///< content units
    Color color{0, 0, 0, 1};
    double width = 0;  ///< wrap width in content units; 0: lines break only at "\n"
    TextAlign align = TextAlign::left;
    bool operator==(const TextStyle&) const = default;
};

/// A line or block of text; rendered once per content and style and cached as a texture.
class Text : public DisplayObject {
public:
    Text(std::string text, TextStyle style);
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextStyle& style() const { return style_; }
    void setStyle(TextStyle style);
    void setColor(double r, double g, double b, double a = 1);

    double width() const override { return w_; }
    double height() const override { return h_; }
    void drawContent(Renderer& r, const Matrix& m, double alpha) override;
    std::size_t contentSignature() const override;

    /// Whether a draw has shown this text yet.
    bool drawn() const { return drawn_; }
    /// Makes the texture the first draw under `m` will use, so that draw finds it ready.
    void rasteriseAhead(Renderer& r, const Matrix& m);
    /// Changes whenever a text is made, or changed before anything drew it: texts may be
    /// waiting to be rasterised ahead.
    static unsigned long long undrawnChanges() { return undrawnChanges_; }

private:
    void measure();
    bool fitsOnOneLine();
    SDL_Texture* texture(Renderer& r, const Matrix& m, double& scale);
    void changed();
    std::string text_;
    TextStyle style_;
    double w_ = 0, h_ = 0;
    bool drawn_ = false;
    static inline unsigned long long undrawnChanges_ = 0;
};

/// Texts made while their screen is still hidden (a scene entering behind a fade, a panel built
/// before it slides in) are rasterised between frames, so the frame that first shows them only
/// draws them. This rasterises those under `layer` (drawn under `parentToRoot`) that no draw has
/// shown yet, until `deadline`; hidden subtrees and masked ones (drawn through a composite) are
/// left to their draw. True when none is left waiting.
bool rasteriseTextsAhead(Renderer& r, DisplayObject& layer, const Matrix& parentToRoot,
                         std::chrono::steady_clock::time_point deadline);

// Factories: make the object, insert it on top of the group and place it.
std::shared_ptr<Group> newGroup(Group& parent);
std::shared_ptr<Image> newImage(Group& parent, const std::string& path, double x = 0, double y = 0);
std::shared_ptr<Image> newImageRect(Group& parent, const std::string& path, double width, double height);
std::shared_ptr<Rect> newRect(Group& parent, double x, double y, double width, double height);
std::shared_ptr<Text> newText(Group& parent, const std::string& text, double x, double y, TextStyle style = {});
std::shared_ptr<Sprite> newSprite(Group& parent, std::shared_ptr<const ImageSheet> sheet,
                                  std::vector<SpriteSequence> sequences);

}  // namespace eng
