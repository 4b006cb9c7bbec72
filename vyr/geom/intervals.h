#pragma once

#include <utility>
#include <vector>

#include "vyr/geom/scalar.h"

namespace geom {

// A set of intervals on the real line as boundary events sorted by position: a negative direction
// opens an interval, a positive one closes it, 0 toggles. A set whose first event closes reaches
// from minus infinity, one whose last event opens to plus infinity.
class Intervals {
public:
    using Event = std::pair<R, int>;  // position, direction

    // Sorted by position, then by direction.
    explicit Intervals(std::vector<Event> events);

    const std::vector<Event>& events() const { return events_; }

    // The complement.
    void negate();
    // A sweep over both event lists; with either list empty this set stays as it is.
    void intersect(const Intervals& o);
    void subtract(const Intervals& o);
    // From the first event at or after x (within eps) to the event after it, or -1 when there is
    // no such pair.
    R length(R x, R eps) const;

private:
    static void negate_boundary(Event& e) { e.second = -e.second; }

    std::vector<Event> events_;
};

}  // namespace geom
