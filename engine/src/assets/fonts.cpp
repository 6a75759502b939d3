// Font names to installed files, all from the program's table: a name's own candidates, then
// those of its "default" entry.
#include <map>
#include <string_view>
#include <vector>

#include <SDL_ttf.h>

#include "eng/assets.hpp"
#include "eng/log.hpp"

namespace eng {

namespace {
bool installed(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// A file that is there but does not open (cut short, not a font) would leave every text blank
// while a later candidate works; the font renderer opening it is the only real test.
bool loads(const std::filesystem::path& file, bool rendererUp) {
    if (!installed(file)) return false;
    if (!rendererUp) return true;
    TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
    if (!font) return false;
    TTF_CloseFont(font);
    return true;
}

std::filesystem::path firstThatLoads(const std::vector<std::filesystem::path>& candidates, bool rendererUp) {
    for (const auto& f : candidates)
        if (loads(f, rendererUp)) return f;
    return {};
}
}  // namespace

void Assets::setFontTable(FontTable table) {
    fontTable_ = std::move(table);
    fontFiles_.clear();
}

std::filesystem::path Assets::fontFile(const std::string& name) {
    auto known = fontFiles_.find(name);
    if (known != fontFiles_.end()) return known->second;

    static const std::vector<std::filesystem::path> none;
    auto it = fontTable_.find(name);
    auto fallback = fontTable_.find("default");
    const auto& candidates = it != fontTable_.end() ? it->second : none;
    const auto& defaults = fallback != fontTable_.end() ? fallback->second : none;
    std::filesystem::path chosen = firstThatLoads(candidates, ttfReady_);
    if (chosen.empty()) chosen = firstThatLoads(defaults, ttfReady_);
    if (it == fontTable_.end())
        logLine("assets", "unknown font \"" + name + "\", using " + (chosen.empty() ? "nothing" : chosen.string()));
    else if (chosen.empty())
        logLine("assets", "no font of the table opens for \"" + name + "\"; texts will not show");
    else if (!candidates.empty() && chosen != candidates.front())
        logLine("assets", "font " + candidates.front().string() + " missing or unreadable for \"" + name + "\", using " +
                              chosen.string());
    fontFiles_[name] = chosen;
    return chosen;
}

}  // namespace eng
