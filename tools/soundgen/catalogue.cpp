/*
 * Gathers the four effect groups into one list: interface, stage, tunes, then chirps.
 */
#include "catalogue.hpp"

namespace soundgen {

std::vector<EffectFile> allEffects() {
    std::vector<EffectFile> all;
    for (auto group : {uiEffects, gameEffects, jingles, voices})
        for (EffectFile& f : group()) all.push_back(std::move(f));
    return all;
}

}  // namespace soundgen
