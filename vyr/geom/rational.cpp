#include "vyr/geom/rational.h"

#include <cstdlib>
#include <numeric>

namespace geom {

void Q::normalize() {
    // The geometry library stands below the engine's integer routines, so it takes the standard
    // one, which agrees with them on non-negative arguments.
    const int g = std::gcd(std::abs(num_), std::abs(den_));
    if (g == 0) return;  // 0/0 has no divisor to take out
    num_ /= g;
    den_ /= g;
}

Q& Q::operator+=(const Q& q) {
    num_ = num_ * q.den_ + q.num_ * den_;
    den_ *= q.den_;
    normalize();
    return *this;
}

Q& Q::operator-=(const Q& q) {
    num_ = num_ * q.den_ - q.num_ * den_;
    den_ *= q.den_;
    normalize();
    return *this;
}

const Q& Q::zero() {
    static const Q value(0, 1);
    return value;
}

}  // namespace geom
