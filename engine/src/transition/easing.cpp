/*
 * Maps a transition's progress from 0 to 1 onto an eased fraction. Each curve hands its formula to
 * pinned(), which answers 0 at or below 0 and 1 at or above 1, so the formulas only see values
 * strictly between. The functions keep no state, and byName() turns a text name into a pointer to
 * one of them.
 */
#include "eng/easing.hpp"

#include <cmath>
#include <utility>

namespace eng::easing {

namespace {
constexpr double backOvershoot = 1.70158;
constexpr double backInOutOvershoot = backOvershoot * 1.525;

// Every curve is pinned to its end points here, so rounding inside a formula never leaves a
// transition a hair short of its target.
template <typename F>
double pinned(double t, F curve) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return curve(t);
}
}  // namespace

double linear(double t) {
    return pinned(t, [](double u) { return u; });
}

double inQuad(double t) {
    return pinned(t, [](double u) { return u * u; });
}

double outQuad(double t) {
    return pinned(t, [](double u) { return u * (2 - u); });
}

double inOutQuad(double t) {
    return pinned(t, [](double u) { return u < 0.5 ? 2 * u * u : -1 + (4 - 2 * u) * u; });
}

double inCubic(double t) {
    return pinned(t, [](double u) { return u * u * u; });
}

double outCubic(double t) {
    return pinned(t, [](double u) {
        double v = u - 1;
        return v * v * v + 1;
    });
}

double inOutCubic(double t) {
    return pinned(t, [](double u) {
        if (u < 0.5) return 4 * u * u * u;
        // v runs from -1 up to 0 over the second half. At u = 0.5 it is -1, giving 0.5 * -1 + 1 =
        // 0.5, which meets the first half's 4 * 0.125.
        double v = 2 * u - 2;
        return 0.5 * v * v * v + 1;
    });
}

double inExpo(double t) {
    return pinned(t, [](double u) { return std::pow(2.0, 10 * (u - 1)); });
}

double outExpo(double t) {
    return pinned(t, [](double u) { return 1 - std::pow(2.0, -10 * u); });
}

double inOutExpo(double t) {
    return pinned(t, [](double u) {
        if (u < 0.5) return 0.5 * std::pow(2.0, 20 * u - 10);
        return 1 - 0.5 * std::pow(2.0, -20 * u + 10);
    });
}

double inBack(double t) {
    // Dips below 0 before rising: u = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088. Callers
    // must accept results outside 0 to 1.
    return pinned(t, [](double u) { return u * u * ((backOvershoot + 1) * u - backOvershoot); });
}

double outBack(double t) {
    return pinned(t, [](double u) {
        double v = u - 1;
        return v * v * ((backOvershoot + 1) * v + backOvershoot) + 1;
    });
}

double inOutBack(double t) {
    return pinned(t, [](double u) {
        constexpr double s = backInOutOvershoot;
        double v = 2 * u;
        if (v < 1) return 0.5 * v * v * ((s + 1) * v - s);
        v -= 2;
        return 0.5 * (v * v * ((s + 1) * v + s) + 2);
    });
}

// Compares exact, case-sensitive names one after another. An unknown name gives null, which
// TransitionService::add replaces with linear.
Fn byName(std::string_view name) {
    static constexpr std::pair<std::string_view, Fn> table[] = {
        {"linear", linear},       {"inQuad", inQuad},       {"outQuad", outQuad},
        {"inOutQuad", inOutQuad}, {"inCubic", inCubic},     {"outCubic", outCubic},
        {"inOutCubic", inOutCubic}, {"inExpo", inExpo},     {"outExpo", outExpo},
        {"inOutExpo", inOutExpo}, {"inBack", inBack},       {"outBack", outBack},
        {"inOutBack", inOutBack},
    };
    for (const auto& [key, fn] : table)
        if (key == name) return fn;
    return nullptr;
}

}  // namespace eng::easing
