#pragma once
// Easing curves: progress t in [0, 1] to eased progress, exactly 0 at t = 0 and 1 at t = 1.
// The "back" curves overshoot (below 0 or above 1) in between.
#include <string_view>

namespace eng::easing {

using Fn = double (*)(double);

double linear(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double inExpo(double t);
double outExpo(double t);
double inOutExpo(double t);
double inBack(double t);
double outBack(double t);
double inOutBack(double t);

/// The curve of that name ("linear", "inQuad", "outBack", ...); nullptr when unknown.
Fn byName(std::string_view name);

}  // namespace eng::easing
