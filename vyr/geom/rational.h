#pragma once

namespace geom {

// An exact rational over int, reduced after every change. Reduction keeps the signs where they
// were put: the denominator may be negative. Cross products beyond the int range are outside the
// domain, and so is the most negative int.
class Q {
public:
    Q(int n, int d) : num_(n), den_(d) { normalize(); }

    int num() const { return num_; }
    int den() const { return den_; }

    // 0/0 stays 0/0; a zero denominator leaves 1/0 or -1/0.
    void normalize();

    // By cross products: 1/2 equals 2/4 and -1/-2.
    bool operator==(const Q& q) const { return num_ * q.den_ == q.num_ * den_; }
    // The order of the values when both denominators are positive.
    bool operator<(const Q& q) const { return num_ * q.den_ < q.num_ * den_; }
    Q& operator+=(const Q& q);
    Q& operator-=(const Q& q);
    Q operator+(const Q& q) const { return Q(*this) += q; }
    Q operator-(const Q& q) const { return Q(*this) -= q; }

    // One shared 0/1.
    static const Q& zero();

private:
    int num_;
    int den_;
};

}  // namespace geom
