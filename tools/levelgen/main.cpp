// levelgen --out DIR: designs the block templates and the levels and writes them as C++ tables
// (templates.inc, levels.inc) that the game compiles in. Fixed seed: the same output every run.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numeric>
#include <string>

#include "design.hpp"

using namespace levelgen;

namespace {

constexpr int kTemplateCount = 217;
constexpr int kLevelCount = 200;

void writeTemplates(const std::vector<Layout>& all, const std::string& file) {
    std::ofstream out(file);
    out << "// Block templates, one a line: {cell, kind} anchors. Written by tools/levelgen; edit the tool.\n";
    for (size_t i = 0; i < all.size(); ++i) {
        out << "{";
        for (size_t j = 0; j < all[i].size(); ++j) out << (j ? ", " : "") << "{" << all[i][j].cell << ", " << all[i][j].kind << "}";
        out << "},  // " << (i + 1) << "\n";
    }
}

void writeLevels(const std::vector<Level>& all, const std::string& file) {
    std::ofstream out(file);
    out << "// Levels, one a line: {setCount, blockKinds, {templateList}, {starList}}. Written by tools/levelgen.\n";
    for (size_t i = 0; i < all.size(); ++i) {
        const Level& l = all[i];
        out << "{" << l.setCount << ", " << l.blockKinds << ", {";
        for (size_t j = 0; j < l.templateList.size(); ++j) out << (j ? ", " : "") << l.templateList[j];
        out << "}, {" << l.starList[0] << ", " << l.starList[1] << "}},  // " << (i + 1) << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: levelgen --out DIR\n");
        return 2;
    }
    const std::string dir = argv[2];
    std::mt19937 rng(20261223);

    std::vector<Layout> templates = handTemplates();
    for (int n = static_cast<int>(templates.size()) + 1; n <= kTemplateCount; ++n) templates.push_back(designTemplate(n, rng));
    for (size_t i = 0; i < templates.size(); ++i) {
        const std::string err = validate(templates[i]);
        if (!err.empty()) {
            std::fprintf(stderr, "template %zu breaks the grid rules: %s\n", i + 1, err.c_str());
            return 1;
        }
    }

    // The opening levels name some designed templates in their last sets: those stay plain.
    for (const Level& l : handLevels())
        for (int s = std::max(0, l.setCount - kPlainLastSets); s < l.setCount && s < static_cast<int>(l.templateList.size()); ++s)
            if (const int t = l.templateList[static_cast<size_t>(s)]; t > 0) templates[static_cast<size_t>(t - 1)] = withoutSpecials(templates[static_cast<size_t>(t - 1)]);

    // Rank the designed templates by difficulty for the later levels; the first fourteen stay for
    // the opening levels that name them.
    std::vector<int> ranked;
    for (int n = 15; n <= kTemplateCount; ++n) ranked.push_back(n);
    std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) {
        return difficulty(templates[static_cast<size_t>(a - 1)]) < difficulty(templates[static_cast<size_t>(b - 1)]);
    });

    std::vector<Level> levels = handLevels();
    for (int n = static_cast<int>(levels.size()) + 1; n <= kLevelCount; ++n) levels.push_back(designLevel(
            n, ranked, [&](int t) { return t > 0 && holdsSpecial(templates[static_cast<size_t>(t - 1)]); }, rng));

    writeTemplates(templates, dir + "/templates.inc");
    writeLevels(levels, dir + "/levels.inc");
    std::printf("wrote %zu templates and %zu levels into %s\n", templates.size(), levels.size(), dir.c_str());
    return 0;
}
