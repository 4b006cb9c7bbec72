/*
 * Comparisons for points and lists of points that return a gtest result, so a failed expectation
 * prints the values that differ.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "vyr/geom/vector2.h"
#include "vyr/geom/vector3.h"

namespace test {

constexpr double kNear = 1e-12;

inline testing::AssertionResult Near(const geom::V3& a, const geom::V3& b, double tol = kNear) {
    if (a.eps_equal(b, tol)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

inline testing::AssertionResult Near(const geom::V2& a, const geom::V2& b, double tol = kNear) {
    // For 2D points a compare() of 0 means equal within the tolerance.
    if (a.compare(b, tol) == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// The point overloads must stay above this one: the call inside finds them by ordinary lookup,
// because the arguments belong to another namespace. The index is added to the first mismatch.
template <class P>
testing::AssertionResult Near(const std::vector<P>& a, const std::vector<P>& b,
                              double tol = kNear) {
    if (a.size() != b.size()) {
        return testing::AssertionFailure() << a.size() << " points, not " << b.size();
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (auto r = Near(a[i], b[i], tol); !r) return r << " at point " << i;
    }
    return testing::AssertionSuccess();
}

}  // namespace test
