#pragma once

#include "vyr/geom/scalar.h"

// What M3 and M4 share: the product of square row-major arrays, and the function objects through
// which the standard algorithms apply a matrix to one element at a time.

namespace geom {

// r = a times b for N x N arrays: each element starts from 0 and adds a[i][k] * b[k][j] for k in
// ascending order. r must be neither operand.
template <int N>
void square_product(R (*r)[N], const R (*a)[N], const R (*b)[N]) {
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            r[i][j] = 0;
            for (int k = 0; k < N; ++k) r[i][j] += a[i][k] * b[k][j];
        }
    }
}

// A unary function from an element to its image under the matrix it points to; Apply is the
// matrix's transform of one point or one vector.
template <class Matrix, class Element, Element (Matrix::*Apply)(const Element&) const>
struct ElementTransform {
    using argument_type = Element;
    using result_type = Element;
    const Matrix* matrix;
    Element operator()(const Element& e) const { return (matrix->*Apply)(e); }
};

}  // namespace geom
