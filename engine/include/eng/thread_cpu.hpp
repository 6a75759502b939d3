#pragma once
// The calling thread's CPU time, for measuring how much of a frame the main thread itself spends.
#include <chrono>
#include <ctime>

namespace eng {

inline double threadCpuMs() {
#ifdef __EMSCRIPTEN__
    // The browser has no per-thread CPU clock (it reads zero); the page's one thread is the main
    // thread, so its wall time stands in.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
#endif
}

}  // namespace eng
