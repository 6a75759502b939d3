#pragma once
// Drawing over an SDL_Renderer, for a window and for an offscreen surface alike. Every draw call
// takes a matrix from the object's local content space to content units; the renderer adds the
// letterbox (content units to pixels) itself.
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/display.hpp"
#include "eng/object.hpp"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class Assets;
class DriverWarmUp;
struct Screen;

/// Pixel rectangle inside a texture.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Renderer {
public:
    /// Draws through `sdl` (not owned), loading pictures through `assets`.
    Renderer(SDL_Renderer* sdl, Assets& assets);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    Assets& assets() const { return assets_; }

    /// Letterbox of a screen: pixel = (content - origin) * scale.
    void setScreen(const Screen& screen);
    /// Any content-to-pixel mapping (offscreen composites).
    void setContentToPixels(const Matrix& m) { toPixels_ = m; }
    const Matrix& contentToPixels() const { return toPixels_; }
    /// Pixels per content unit (the letterbox scale).
    double pixelScale() const;

    /// Fills the whole target with a colour.
    void clear(Color c);
    /// Runs `draw` with the clip narrowed to `clip` (pixels) and puts the clip back after; draws
    /// nothing where the two do not meet.
    void drawClipped(SDL_Rect clip, const std::function<void()>& draw);
    /// Draws a picture (or a part of it) into the local box (0,0)-(w,h) mapped by m.
    void drawImage(const std::string& path, const PixelRect* src, double w, double h, const Matrix& m,
                   double alpha);
    /// Fills the local box (x,y)-(x+w,y+h) mapped by m.
    void fillRect(double x, double y, double w, double h, const Matrix& m, Color c, double alpha);
    /// Draws a texture into the local box (x,y)-(x+w,y+h) mapped by m.
    void drawTexture(SDL_Texture* tex, const PixelRect* src, double x, double y, double w, double h,
                     const Matrix& m, double alpha, Color tint = {});
    /// Whether a picture's decoded pixels are freed once its texture holds them (the screen's
    /// renderer; an offscreen one keeps them, since composites are drawn from them again).
    void dropPixelsOnUpload(bool drop) { dropPixels_ = drop; }
    /// Pictures first uploaded while this is on are scaled bilinearly (pictures that stand in for
    /// a composite, which is sampled so); others keep nearest sampling.
    void setSmoothPictures(bool smooth) { smooth_ = smooth; }
    /// The texture of a picture, cached by path; nullptr when the file is missing.
    SDL_Texture* texture(const std::string& path);
    /// Whether the picture is a texture already (or known to be missing, or going up now).
    bool hasTexture(const std::string& path) const { return images_.count(path) > 0 || (uploading_ && uploading_->path == path); }
    /// Between frames: turns pictures decoded ahead into textures, about `budgetBytes` of pixels
    /// a call at most (a big picture goes up in bands of rows over several calls; one the screen
    /// draws before that is finished first). Their decoded pixels are freed at once. Returns the
    /// bytes uploaded.
    std::size_t uploadAhead(std::size_t budgetBytes);
    /// Pictures whose texture was made in the draw that first showed them, not ahead of it.
    long long uploadsOnDraw() const { return uploadsOnDraw_; }
    /// A texture cached under a key, made from a surface by `make` on first use (the surface is
    /// freed here). Least recently used entries beyond a bound are dropped.
    SDL_Texture* cachedTexture(const std::string& key, const std::function<SDL_Surface*()>& make);
    /// The one texture an object keeps (a text's rasterisation): made by `make` when the object
    /// has none or its look changed, the old one freed. Dropped once the object goes undrawn.
    SDL_Texture* ownedTexture(unsigned long long owner, std::size_t look, const std::function<SDL_Surface*()>& make);
    /// How many times ownedTexture has made a texture (rasterised a text).
    long long ownedTexturesMade() const { return ownedMade_; }
    /// Draws an object with its mask through a composite rebuilt only when the object's content,
    /// its mask, the mask's placement or the resolution changes.
    void drawMasked(DisplayObject& obj, const Matrix& m, double alpha);
    /// Makes the composite drawing a masked `obj` through `m` would use, ahead of that draw, and
    /// keeps it as if drawn now (call it each frame until the draw to keep it). Returns whether
    /// it made one (false: it was there already, or obj draws without a composite).
    bool composeAhead(DisplayObject& obj, const Matrix& m);
    /// Makes and clears the target texture a GPU composite of `obj` through `m` will be drawn
    /// into, when that composite is not made yet: the driver's making and first clear of a big
    /// target cost milliseconds of their own, so composeAhead in a later step only draws. One is
    /// kept at a time; a scene change's end lets an unused one go. Returns whether it made one.
    bool makeCompositeTargetAhead(DisplayObject& obj, const Matrix& m);
    /// Whether a target made by makeCompositeTargetAhead waits for its composite.
    bool holdsCompositeTargetAhead() const { return targetAhead_.tex != nullptr; }
    /// Frees a target made by makeCompositeTargetAhead that no composite took.
    void dropCompositeTargetAhead();
    /// Frees the composite composeAhead made for drawing `obj` through `m`, once that draw is
    /// done (a saved picture's, which nothing draws again); one made otherwise stays.
    void dropCompositeMadeAhead(DisplayObject& obj, const Matrix& m);
    /// A composite handed over by takeCompositeMadeAhead; the taker owns `tex`.
    struct TakenComposite {
        SDL_Texture* tex = nullptr;
        Bounds local;  ///< the part of the object's local space it shows
        double scale = 0;
        int pw = 0, ph = 0;
    };
    /// What tells the composite drawing `obj` through `m` apart (0: it draws without one): an
    /// object that looks the same, where it is the same, has the same.
    std::size_t compositeSignature(DisplayObject& obj, const Matrix& m);
    /// Takes the composite composeAhead made on the GPU for drawing `obj` through `m` out of the
    /// cache (its colours premultiplied): a saved picture reads its pixels from it instead of
    /// drawing it again. False when there is none.
    bool takeCompositeMadeAhead(DisplayObject& obj, const Matrix& m, TakenComposite& out);
    /// Composites made so far (on the GPU or as a CPU pass over their pixels).
    long long compositesBuilt() const { return compositesBuilt_; }
    /// Whether masked composites are drawn by this renderer into target textures (one that can,
    /// with custom blend modes); otherwise they are made on the CPU.
    bool composesMasksOnGpu();
    /// Off keeps masked composites on the CPU (to compare the two ways).
    void allowMasksOnGpu(bool allow) { gpuMasksAllowed_ = allow; }
    /// Off uploads JPEGs as RGBA like the rest, not as luma and chroma planes (to compare the two
    /// ways; set before the first upload).
    void allowPlanarPictures(bool allow) { planesWanted_ = allow; planes_ = -1; }
    /// Readies a GPU renderer's driver for drawing masked composites: from now on each call of
    /// warmDriverAhead draws a few of the states they use where nothing shows, so that a driver
    /// compiling a shader per state does it then, not in the frame that first shows one. Once
    /// per renderer; nothing on a renderer that makes composites on the CPU.
    void askDriverWarmUp();
    /// Between frames, until `deadline` (at least one state): the asked warm-up's next states.
    /// False when none is left (or none was asked).
    bool warmDriverAhead(std::chrono::steady_clock::time_point deadline);
    /// Warm-up states drawn so far, and how many the warm-up has.
    std::size_t driverStatesWarmed() const { return warmedStates_; }
    static std::size_t driverWarmUpStates();
    /// Forgets composites of objects not drawn for a while (call once per drawn frame).
    void endFrame();
    /// Frees every texture (pictures, cached and owned textures, composites) that the last drawn
    /// frame did not use: once a scene change is over, what the old screen showed. A picture
    /// drawn again later is decoded and uploaded again.
    void dropUndrawn();
    /// Frees every texture: a headless run shows nothing between its captures.
    void dropAll();
    /// Bytes of pixels held in live textures (a memory figure; queries each texture).
    std::size_t textureBytes() const;

private:
    struct Composite;
    void dropDrawnBefore(long long frame);
    SDL_Texture* whiteTexture();
    SDL_Texture* upload(const std::string& path, SDL_Surface* raw);
    bool planesAllowed();
    struct Upload;
    void uploadBand(Upload& u, int rows);
    SDL_Texture* finishUpload();
    void keepUploaded(const std::string& path, SDL_Texture* t);
    void dropUploadedAheadAfter(double ms);
    void warm(const std::vector<SDL_Texture*>& textures);
    bool drawMaskAsTint(DisplayObject& obj, const Matrix& m, double alpha);
    /// Whether drawing obj through m cuts it with the renderer's clip (its mask is a window that
    /// lies square on the pixels); `box`, when given, receives the clip.
    bool clipsByMask(DisplayObject& obj, const Matrix& m, double alpha, SDL_Rect* box = nullptr);
    bool drawMaskAsClip(DisplayObject& obj, const Matrix& m, double alpha);
    SDL_Texture* maskTexture(const Mask& mask, PixelRect& cutBox);
    SDL_Texture* buildComposite(DisplayObject& obj, double scale, Bounds local, int pw, int ph);
    SDL_Texture* buildCompositeOnGpu(DisplayObject& obj, double scale, Bounds local, int pw, int ph);
    SDL_Texture* coverageTexture(const Mask& mask);
    struct CompositeKey {
        std::size_t signature = 0;
        Bounds local;
        double scale = 0;
        int pw = 0, ph = 0;
    };
    bool compositeKey(DisplayObject& obj, const Matrix& m, CompositeKey& key);
    /// Whether obj drawn through m is drawn through a masked composite at all (a mask of its
    /// own, not one baked into its picture, not a rectangle, which is tinted instead, and not a
    /// window, which clips).
    bool drawnThroughComposite(DisplayObject& obj, const Matrix& m);
    Composite* compositeFor(DisplayObject& obj, const Matrix& m);
    void dropSupersededComposites(const DisplayObject& obj, const Composite* kept);
    SDL_Texture* noCoverageTexture();

    SDL_Renderer* sdl_;
    Assets& assets_;
    Matrix toPixels_;
    SDL_Texture* white_ = nullptr;
    struct Picture {
        SDL_Texture* tex = nullptr;
        long long lastDrawn = 0;
        bool undrawn = false;  ///< uploaded ahead, not drawn yet
        std::chrono::steady_clock::time_point uploadedAt;
    };
    std::unordered_map<std::string, Picture> images_;
    struct Upload {  ///< a picture going up in bands between frames
        std::string path;
        SDL_Surface* pixels = nullptr;
        SDL_Texture* tex = nullptr;
        int nextRow = 0;
    };
    std::optional<Upload> uploading_;
    long long ownedMade_ = 0;
    long long uploadsOnDraw_ = 0;
    bool mayHoldUndrawn_ = false;  ///< a picture uploaded ahead may still wait for its first draw
    struct Cached {
        SDL_Texture* tex;
        std::list<std::string>::iterator lru;
        long long lastDrawn = 0;
    };
    std::unordered_map<std::string, Cached> cached_;
    std::list<std::string> lru_;
    std::unordered_map<std::size_t, std::unique_ptr<Composite>> composites_;  ///< by look
    struct Owned {
        std::size_t look = 0;
        SDL_Texture* tex = nullptr;
        long long lastDrawn = 0;
    };
    std::unordered_map<unsigned long long, Owned> owned_;
    struct MaskTexture {
        std::weak_ptr<const MaskPixels> pixels;
        SDL_Texture* tex = nullptr;
        PixelRect cutBox;  ///< the mask's pixels the texture holds; the rest are all white
        long long lastDrawn = 0;
    };
    std::unordered_map<const MaskPixels*, MaskTexture> maskTextures_;
    std::unordered_map<const MaskPixels*, MaskTexture> coverageTextures_;  ///< masks' alpha for GPU composites
    SDL_Texture* noCoverage_ = nullptr;
    struct TargetAhead {
        SDL_Texture* tex = nullptr;
        int pw = 0, ph = 0;
    } targetAhead_;  ///< made by makeCompositeTargetAhead, taken by the composite of its size
    SDL_Texture* compositeTarget(int pw, int ph);
    int gpuMasks_ = -1;  ///< unknown until first asked
    bool gpuMasksAllowed_ = true;
    int planes_ = -1;  ///< whether opaque pictures go up as planes; unknown until first asked
    bool planesWanted_ = true;
    long long drawnFrames_ = 0;
    long long compositesBuilt_ = 0;
    bool dropPixels_ = false;
    bool smooth_ = false;
    std::unique_ptr<DriverWarmUp> warmUp_;
    bool warmUpDone_ = false;
    std::size_t warmedStates_ = 0;
};

}  // namespace eng
