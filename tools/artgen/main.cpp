// artgen: draws the game's images from code.
//   artgen --out DIR              draw every image under DIR
//   artgen --in DIR --sheet FILE  labelled contact sheet of every image under DIR
//   artgen --in DIR --heroes FILE heroes and some blocks assembled, with their physics outlines over them
// --in defaults to the --out directory.

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "block_art.hpp"
#include "canvas.hpp"
#include "contact_sheet.hpp"
#include "hero_art.hpp"
#include "hero_sheet.hpp"
#include "stage_art.hpp"

#if __has_include("ui/ui_art.hpp")
#include "ui/ui_art.hpp"
// Weak until the screen art's definition is part of the tool, so that the tool links either way.
void drawUiArt(const std::filesystem::path& outDir) __attribute__((weak));
#define ARTGEN_HAS_UI 1
#endif

namespace {

struct Options {
    std::string out, in, sheet, heroes;
};

int usage() {
    std::fprintf(stderr, "usage: artgen [--out DIR] [--in DIR] [--sheet FILE] [--heroes FILE]\n");
    return 2;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* flag = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (!std::strcmp(flag, "--out")) o.out = value;
        else if (!std::strcmp(flag, "--in")) o.in = value;
        else if (!std::strcmp(flag, "--sheet")) o.sheet = value;
        else if (!std::strcmp(flag, "--heroes")) o.heroes = value;
        else return false;
    }
    if (o.in.empty()) o.in = o.out;
    return !(o.out.empty() && o.in.empty()) && !(o.out.empty() && o.sheet.empty() && o.heroes.empty());
}

int drawAll(const std::filesystem::path& dir) {
    artgen::Output out(dir);
    artgen::drawBlockArt(out);
    artgen::drawStageArt(out);
    artgen::drawHeroArt(out);
    int failures = out.failures();
#ifdef ARTGEN_HAS_UI
    if (&drawUiArt != nullptr) {
        try {
            drawUiArt(dir);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "artgen: screen art: %s\n", e.what());
            ++failures;
        }
    }
#endif
    if (failures > 0) std::fprintf(stderr, "artgen: %d image(s) failed\n", failures);
    return failures > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return usage();
    int status = 0;
    if (!o.out.empty()) status = drawAll(o.out);
    if (!o.sheet.empty() && !artgen::writeContactSheet(o.in, o.sheet)) status = 1;
    if (!o.heroes.empty() && !artgen::writeHeroSheet(o.in, o.heroes)) status = 1;
    return status;
}
