// Every test program reads trace lines and played sounds back, so its traces and its audio keep
// them (the game's own runs do not).
#include "eng/audio.hpp"
#include "eng/trace.hpp"

namespace {
const bool keeping = [] {
    eng::Trace::keepLinesByDefault(true);
    eng::Audio::keepPlayLogByDefault(true);
    return true;
}();
}  // namespace
