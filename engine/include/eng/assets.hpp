#pragma once
// Where the game's files are and the pictures and fonts loaded from them. Relative paths are
// looked up under the asset directory ("images/tafu/hill.png"); absolute paths are used as given.
// A file that cannot be read is named in one log line and then remembered as missing.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {

struct MaskPixels;
class DecodeAhead;

/// How long a picture decoded or uploaded ahead may wait for its first draw before it is let go:
/// long enough for the first half of a scene's fade, after which its pictures show.
inline constexpr double keepUndrawnAheadMs = 2000;

/// The program's font names to font files, best first. "default" serves names the table does not
/// know; the engine adds no names of its own.
using FontTable = std::map<std::string, std::vector<std::filesystem::path>, std::less<>>;

class Assets {
public:
    explicit Assets(std::filesystem::path assetDir);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    /// The file a game path names.
    std::filesystem::path resolve(const std::string& path) const;
    bool exists(const std::string& path) const;

    /// The picture as 32-bit RGBA, cached; nullptr (logged once) when missing or unreadable.
    SDL_Surface* surface(const std::string& path);
    /// Same, without a log line for a missing file (optional art such as block masks).
    SDL_Surface* surfaceIfPresent(const std::string& path);
    /// The picture as the file decodes (any pixel format), not cached: the caller uploads and
    /// frees it. Pixels held already are not decoded again: then use surface(). nullptr (logged
    /// once) when missing or unreadable.
    SDL_Surface* decodeOnce(const std::string& path);
    /// Decodes placed pictures on `workers` threads ahead of their first draw (a window's
    /// screen), skipping those `onScreen` says the screen holds already; 0 turns it off. Off by
    /// default: a headless run draws only for its captures.
    void setDecodeAhead(int workers, std::function<bool(const std::string&)> onScreen = {});
    /// Starts decoding a placed picture, if decoding ahead is on; decodeOnce() takes the result.
    void decodeAhead(const std::string& path);
    /// Hands over a picture decoded ahead and ready now (oldest first), without waiting, for the
    /// screen to upload between frames; the caller frees it. False when none is ready.
    bool takeDecodedAhead(std::string& path, SDL_Surface*& picture);
    /// Pictures decoded ahead (or found unreadable) and not handed over yet.
    std::size_t decodedAheadWaiting() const;
    /// Frees pictures decoded ahead that nobody drew (a scene change is over).
    void dropDecodedAhead();
    /// After each drawn frame: pictures decoded ahead and not drawn for a while are let go.
    void afterFrame();
    /// Whether the picture's decoded pixels are held.
    bool holdsPixels(const std::string& path) const;
    /// A picture's size in pixels without keeping its pixels; false when it is missing.
    bool imageSize(const std::string& path, int& width, int& height);
    /// Frees a picture's decoded pixels (its texture holds them now); its size stays known and the
    /// next surface() decodes the file again.
    void dropPixels(const std::string& path);
    /// Pictures whose decoded pixels are held now.
    std::size_t decodedPictures() const;
    /// Greyscale pixels of a picture (mean of the colour channels times alpha), cached.
    std::shared_ptr<const MaskPixels> maskPixels(const std::string& path, bool quiet = false);
    /// Starts decoding a mask's file on a worker, if decoding ahead is on and the file exists;
    /// maskPixels() takes the result (waiting for it if the worker is on it).
    void decodeMaskAhead(const std::string& path);
    /// Masks decoded ahead (or found unreadable) and not taken yet.
    std::size_t masksDecodedAheadWaiting() const;
    /// Drops a cached picture so that the next use reads the file again (a rewritten mask).
    void forget(const std::string& path);

    /// Where font names lead; set once at start, before any text is drawn (the engine's config).
    void setFontTable(FontTable table);
    /// The font file for a font name of the table: the first of its candidates that opens, else
    /// the first of the "default" entry's (one warning line); empty when none of those opens.
    std::filesystem::path fontFile(const std::string& name);
    /// An open font of that name at a pixel size, cached; nullptr when no font can be opened.
    TTF_Font* font(const std::string& name, int pixelSize);

private:
    SDL_Surface* load(const std::string& path, bool quiet);
    std::filesystem::path dir_;
    std::map<std::string, SDL_Surface*> surfaces_;  // nullptr: known missing
    std::map<std::string, std::pair<int, int>> sizes_;
    std::map<std::string, std::shared_ptr<const MaskPixels>> masks_;
    std::unique_ptr<DecodeAhead> ahead_;
    std::unique_ptr<DecodeAhead> masksAhead_;  ///< apart, so that no mask is uploaded as a picture
    std::function<bool(const std::string&)> onScreen_;
    FontTable fontTable_;
    std::map<std::string, std::filesystem::path> fontFiles_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    bool ttfReady_ = false;
};

}  // namespace eng
