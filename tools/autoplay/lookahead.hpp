#pragma once
// Trying moves ahead: each trial runs in a forked copy of the whole process, which carries the
// exact state of the play (the world, the timers, the random source), so what a trial sees is what
// would happen. The copy reports one number and ends; the play itself is never touched.
#include <functional>
#include <vector>

namespace autoplay {

/// Runs trial(i) for i in 0..count-1, at most `jobs` copies at once, and returns the values in
/// order. A copy that dies without an answer yields -infinity (logged). Deterministic: the order
/// in which copies finish does not matter.
std::vector<double> tryEach(int count, int jobs, const std::function<double(int)>& trial);

}  // namespace autoplay
