#pragma once

#include <vector>

// The engine's double-precision geometry. Independent of the float math and of the scene.
namespace geom {

using R = double;
using Rs = std::vector<R>;

inline constexpr R PI = 3.141592653589793;
inline constexpr R R_MIN = -1.7976931348623157e308;
inline constexpr R R_MAX = 1.7976931348623157e308;

// The default tolerance. Read at the moment of each call, so a caller may change it between calls;
// changing it while another thread computes is not supported.
inline R g_epsilon = 1e-6;

// 1 above eps, -1 below -eps, 0 within the closed band [-eps, eps] (and for NaN).
constexpr int sign(R a, R eps) {
    if (a > eps) return 1;
    if (-eps > a) return -1;
    return 0;
}

constexpr int compare(R a, R b, R eps) {
    return sign(a - b, eps);
}

// The first non-zero of n comparison results, most significant first; 0 when all are 0.
constexpr int compare_star(int n, const int* values) {
    for (int i = 0; i < n; ++i) {
        if (values[i] != 0) return values[i];
    }
    return 0;
}

}  // namespace geom
