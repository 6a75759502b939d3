// levelgen --out DIR [--rates FILE] [--level-rates FILE]: designs the block templates and the levels and writes them as C++
// tables (templates.inc, levels.inc) that the game compiles in. Fixed seed: the same output every run
// for the same measured template rates.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>

#include "app/component/block/info.hpp"
#include "design.hpp"
#include "signature.hpp"
#include "steady.hpp"

using namespace levelgen;

namespace {

constexpr int kTemplateCount = 217;
constexpr int kLevelCount = 200;
// A set of a level of mixed templates is lost about four times as often as one of a probe stack of
// its own template: fitted to the casual player's plays of levels 19-200 drawn from the probe
// figures alone (by set count, 3 to 7 sets: 74 % 31 % 20 % 21 % 11 % cleared against 72 % 43 % 27 %
// 17 % 10 % so predicted).
constexpr double kMixedStackLoss = 4.0;

bool writeTemplates(const std::vector<Layout>& all, const std::string& file) {
    std::ofstream out(file);
    out << "// Block templates, one a line: {cell, kind} anchors. Written by tools/levelgen; edit the tool.\n";
    for (size_t i = 0; i < all.size(); ++i) {
        out << "{";
        for (size_t j = 0; j < all[i].size(); ++j) out << (j ? ", " : "") << "{" << all[i][j].cell << ", " << all[i][j].kind << "}";
        out << "},  // " << (i + 1) << "\n";
    }
    return static_cast<bool>(out);
}

bool writeLevels(const std::vector<Level>& all, const std::string& file) {
    std::ofstream out(file);
    out << "// Levels, one a line: {setCount, blockKinds, {templateList}, {starList}}. Written by tools/levelgen.\n";
    for (size_t i = 0; i < all.size(); ++i) {
        const Level& l = all[i];
        out << "{" << l.setCount << ", " << l.blockKinds << ", {";
        for (size_t j = 0; j < l.templateList.size(); ++j) out << (j ? ", " : "") << l.templateList[j];
        out << "}, {" << l.starList[0] << ", " << l.starList[1] << "}},  // " << (i + 1) << "\n";
    }
    return static_cast<bool>(out);
}

}  // namespace

// Measured survival per template ("NUMBER SHARE SETS" lines, # comments), from
// tools/levelgen/probe_templates.py; templates it does not name are not drawn.
bool readRates(const std::string& file, std::vector<double>& survival, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        double share = 0;
        int seen = 0;
        if (!(fields >> number >> share >> seen) || number < 0 || number >= static_cast<int>(survival.size()) || share < 0 || share > 1) {
            error = file + ": not NUMBER SHARE SETS: " + line;
            return false;
        }
        survival[static_cast<size_t>(number)] = share;
    }
    return true;
}

// How the real levels that hold each template fared ("NUMBER CASUAL NOVICE PLAYS" lines, # comments),
// from tools/levelgen/rank_from_levels.py: the two figures added, for templates played often enough.
// A template not yet proven on enough real plays counts as a little shaky, so that it comes in late.
bool readLevelRates(const std::string& file, std::vector<double>& steadiness, std::string& error) {
    constexpr int kTrustedPlays = 30;
    constexpr double kUnproven = -0.1;
    std::fill(steadiness.begin(), steadiness.end(), kUnproven);
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int number = 0, plays = 0;
        double casual = 0, novice = 0;
        if (!(fields >> number >> casual >> novice >> plays) || number < 1 || number >= static_cast<int>(steadiness.size()) ||
            std::abs(casual) > 1 || std::abs(novice) > 1 || plays < 0) {
            error = file + ": not NUMBER CASUAL NOVICE PLAYS: " + line;
            return false;
        }
        if (plays >= kTrustedPlays) steadiness[static_cast<size_t>(number)] = casual + novice;
    }
    return true;
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string dir, rates, levelRates;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out") dir = args[i + 1];
        else if (args[i] == "--rates") rates = args[i + 1];
        else if (args[i] == "--level-rates") levelRates = args[i + 1];
        else dir.clear(), i = args.size();
    }
    if (dir.empty() || args.size() % 2) {
        std::fprintf(stderr, "usage: levelgen --out DIR [--rates FILE] [--level-rates FILE]\n");
        return 2;
    }
    std::mt19937 rng(20261223);

    std::vector<Layout> templates = handTemplates();
    for (int n = static_cast<int>(templates.size()) + 1; n <= kTemplateCount; ++n) templates.push_back(designTemplate(n, rng));
    // Replaced after the draw, so that every other template is drawn as before.
    for (const auto& [n, layout] : mendedTemplates()) templates[static_cast<size_t>(n - 1)] = layout;
    for (const auto& [n, layout] : signatureTemplates()) templates[static_cast<size_t>(n - 1)] = layout;
    for (const auto& [n, layout] : steadyTemplates()) templates[static_cast<size_t>(n - 1)] = layout;
    // The opening levels name some designed templates in their last sets: those stay plain.
    for (const Level& l : handLevels())
        for (int s = std::max(0, l.setCount - kPlainLastSets); s < l.setCount && s < static_cast<int>(l.templateList.size()); ++s)
            if (const int t = l.templateList[static_cast<size_t>(s)]; t > 0) templates[static_cast<size_t>(t - 1)] = withoutSpecials(templates[static_cast<size_t>(t - 1)]);
    for (size_t i = 0; i < templates.size(); ++i) {
        const std::string err = validate(templates[i]);
        if (!err.empty()) {
            std::fprintf(stderr, "template %zu breaks the grid rules: %s\n", i + 1, err.c_str());
            return 1;
        }
    }

    TemplateFacts facts;
    facts.survival.assign(templates.size() + 1, 0.9);
    facts.special.assign(templates.size() + 1, false);
    facts.hole.assign(templates.size() + 1, false);
    facts.usable.assign(templates.size() + 1, false);
    facts.symmetric.assign(templates.size() + 1, false);
    facts.layouts.assign(1, Layout{});
    facts.layouts.insert(facts.layouts.end(), templates.begin(), templates.end());
    const auto signatures = signatureTemplates();
    for (size_t k = 1; k <= templates.size(); ++k) {
        const Layout& layout = templates[k - 1];
        facts.survival[k] = std::clamp(1.0 - difficulty(layout) / 40.0, 0.0, 1.0);
        facts.special[k] = holdsSpecial(layout);
        int covered = 0;
        for (const Anchor& a : layout) covered += static_cast<int>(app::component::block::info::kind(a.kind).ids.size());
        facts.hole[k] = covered < 24;
        // The signature templates are kept for the signature levels.
        facts.usable[k] = !signatures.count(static_cast<int>(k));
        facts.symmetric[k] = isMirrorSymmetric(layout);
    }
    if (!rates.empty()) {
        std::vector<double> measured(templates.size() + 1, -1);
        std::string error;
        if (!readRates(rates, measured, error)) {
            std::fprintf(stderr, "levelgen: %s\n", error.c_str());
            return 2;
        }
        // Only what was measured is drawn: a guess is what put the curve off before.
        for (size_t k = 0; k <= templates.size(); ++k) {
            if (measured[k] >= 0) facts.survival[k] = std::pow(measured[k], kMixedStackLoss);
            else facts.usable[k] = facts.symmetric[k] = false;
        }
    }

    facts.steadiness.assign(templates.size() + 1, 0);
    if (!levelRates.empty()) {
        std::string error;
        if (!readLevelRates(levelRates, facts.steadiness, error)) {
            std::fprintf(stderr, "levelgen: %s\n", error.c_str());
            return 2;
        }
    }

    std::vector<Level> levels = handLevels();
    for (int n = static_cast<int>(levels.size()) + 1; n <= kLevelCount; ++n) {
        const int previousFirst = levels.back().templateList.empty() ? 0 : levels.back().templateList.front();
        levels.push_back(isSignature(n) ? signatureLevel(n, facts, rng) : designLevel(n, facts, previousFirst, rng));
    }

    if (!writeTemplates(templates, dir + "/templates.inc") || !writeLevels(levels, dir + "/levels.inc")) {
        std::fprintf(stderr, "levelgen: cannot write the tables into %s\n", dir.c_str());
        return 1;
    }
    std::printf("wrote %zu templates and %zu levels into %s\n", templates.size(), levels.size(), dir.c_str());
    return 0;
}
