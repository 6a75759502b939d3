// Every test program reads trace lines back, so its traces keep them (the game's own runs do not).
#include "eng/trace.hpp"

namespace {
const bool keeping = [] {
    eng::Trace::keepLinesByDefault(true);
    return true;
}();
}  // namespace
