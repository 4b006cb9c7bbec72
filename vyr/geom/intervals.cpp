/*
 * Combines interval sets by sweeping their sorted boundary events and keeping those at which the
 * result switches between inside and outside. Subtraction runs the same sweep against a negated
 * copy, and length relies on the sorted order too.
 */
#include "vyr/geom/intervals.h"

#include <algorithm>

namespace geom {

Intervals::Intervals(std::vector<Event> events) : events_(std::move(events)) {
    std::sort(events_.begin(), events_.end());
}

void Intervals::negate() {
    std::for_each(events_.begin(), events_.end(), negate_boundary);
}

void Intervals::intersect(const Intervals& o) {
    if (events_.empty() || o.events_.empty()) return;
    // -1 inside, 1 outside.
    const auto start_state = [](const std::vector<Event>& e) {
        return e.front().second > 0 ? -1 : 1;
    };
    int mine = start_state(events_);
    int theirs = start_state(o.events_);
    bool inside = mine == -1 && theirs == -1;
    std::vector<Event> result;
    result.reserve(events_.size() + o.events_.size());
    auto a = events_.begin();
    auto b = o.events_.begin();
    while (a != events_.end() || b != o.events_.end()) {
        // At equal positions o's event comes first.
        const bool take_mine = b == o.events_.end() || (a != events_.end() && a->first < b->first);
        const Event& e = take_mine ? *a++ : *b++;
        int& state = take_mine ? mine : theirs;
        // An opening event while inside, or a closing one while outside, changes nothing.
        if (e.second * state > 0) continue;
        state = -state;
        const bool now = mine == -1 && theirs == -1;
        // For 0 to 5 and 3 to 8, the events at 0 and 8 change one state but not the result, while
        // 3 opens it and 5 closes it.
        if (now != inside) {
            result.push_back(e);
            inside = now;
        }
    }
    events_ = std::move(result);
}

void Intervals::subtract(const Intervals& o) {
    // Taking 3 to 8 from 0 to 5 intersects with everything outside 3 to 8 and leaves 0 to 3; the
    // copy keeps o unchanged.
    Intervals complement = o;
    complement.negate();
    intersect(complement);
}

R Intervals::length(R x, R eps) const {
    const auto first = std::find_if(events_.begin(), events_.end(),
                                    [&](const Event& e) { return compare(e.first, x, eps) >= 0; });
    // The event found may be a closing one, and the result is then the gap up to the next
    // interval.
    if (first == events_.end() || first + 1 == events_.end()) return -1;
    return (first + 1)->first - first->first;
}

}  // namespace geom
