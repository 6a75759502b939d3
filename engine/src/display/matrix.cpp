/*
 * Affine 2D transforms, where x becomes a*x + c*y + tx and y becomes b*x + d*y + ty. In a product
 * the right-hand factor applies first, so parent * child takes child coordinates into the parent's
 * space.
 */
#include <cmath>
#include <numbers>

#include "eng/object.hpp"

namespace eng {

Matrix Matrix::operator*(const Matrix& o) const {
    return Matrix{a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                  b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Matrix Matrix::inverse() const {
    double det = a * d - b * c;
    if (det == 0) return Matrix{0, 0, 0, 0, 0, 0};  // collapsed: maps everything to the origin
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // Scale 2 with tx 6 inverts to scale 0.5 with tx -3: 2 maps to 10 and back to 2.
    return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

void Matrix::apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
}

Matrix Matrix::translate(double x, double y) { return Matrix{1, 0, 0, 1, x, y}; }

Matrix Matrix::rotateDegrees(double deg) {
    if (deg == 0) return Matrix{};
    double r = deg * std::numbers::pi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return Matrix{cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::scale(double sx, double sy) { return Matrix{sx, 0, 0, sy, 0, 0}; }

}  // namespace eng
