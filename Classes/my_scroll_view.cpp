/*
 * Snaps a scrolled container to whole pages and derives the page number from its offset.
 * relocateContainer, Forward and Backward all end in Settle, which rounds the wanted position to a
 * page, clamps it to the scroll bounds, moves the container and hands the settled x to
 * UpdateOutsideInfo. There m_nCurPage is brought up to date before the owner's callback runs, so
 * the callback can read it. Offsets fall as pages advance.
 */
#include "Classes/my_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How far past a page boundary round25 still rounds back.
constexpr float kRoundSlack = 0.15f;

}  // namespace

std::unique_ptr<MyScrollView> MyScrollView::create(platform::Size viewSize,
                                                   std::unique_ptr<platform::Node> container,
                                                   PageCallback callback) {
    auto view = std::make_unique<MyScrollView>();
    if (!view->init(viewSize, std::move(container))) return nullptr;
    // Stored after init, so nothing that init does reaches the owner's callback.
    view->m_PageCallback = std::move(callback);
    return view;
}

void MyScrollView::Settle(platform::Vec2 position, bool animated) {
    const platform::Node* container = getContainer();
    if (container == nullptr) return;
    const Direction direction = getDirection();
    const bool horizontal = direction != Direction::Vertical;
    const bool vertical = direction != Direction::Horizontal;
    float x = position.x;
    float y = position.y;
    if (m_bEnablePaging) {
        if (horizontal && m_PageSize.width > 0.0f) {
            // roundf sends halves away from zero: with pages 800 wide, -1230 is about -1.54 pages
            // and settles at -1600, and so does exactly -1200.
            x = std::roundf(x / m_PageSize.width) * m_PageSize.width;
        }
        if (vertical && m_PageSize.height > 0.0f) {
            y = std::roundf(y / m_PageSize.height) * m_PageSize.height;
        }
    }
    const platform::Vec2 low = minContainerOffset();
    const platform::Vec2 high = maxContainerOffset();
    // Should the bounds cross, with low above high, x ends at high but y at low, since the two
    // lines nest min and max the other way round.
    if (horizontal) x = std::min(std::max(x, low.x), high.x);
    if (vertical) y = std::max(std::min(y, high.y), low.y);
    const platform::Vec2 settled{x, y};
    if (!(settled == container->getPosition())) setContentOffset(settled, animated);
    // Also a drag that ends exactly on a page: the page number follows every settled move.
    UpdateOutsideInfo(x);
}

void MyScrollView::relocateContainer(bool animated) {
    if (getContainer() != nullptr) Settle(getContainer()->getPosition(), animated);
}

void MyScrollView::Forward() {
    if (getContainer() == nullptr) return;
    m_bForward = true;
    Settle(getContainer()->getPosition() - platform::Vec2{m_PageSize.width, 0.0f}, true);
}

void MyScrollView::Backward() {
    if (getContainer() == nullptr) return;
    m_bForward = false;
    Settle(getContainer()->getPosition() + platform::Vec2{m_PageSize.width, 0.0f}, true);
}

// With pages 800 wide, x = -1600 gives 1 - (-2), page 3. The callback runs on each settling, also
// when the page stays the same.
void MyScrollView::UpdateOutsideInfo(float x) {
    // x is a settled offset, a whole number of pages: rounding keeps float error out.
    if (m_PageSize.width > 0.0f)
        m_nCurPage = 1 - static_cast<int>(std::lround(x / m_PageSize.width));
    if (m_PageCallback) m_PageCallback(this);
}

// The vertical step sees what the horizontal one made of r.
int MyScrollView::round25(float x) const {
    int r = static_cast<int>(std::roundf(x));
    const auto above = [&r, x] {
        return static_cast<float>(r) > x && static_cast<float>(r) - x > kRoundSlack;
    };
    const auto below = [&r, x] {
        return static_cast<float>(r) < x && x - static_cast<float>(r) > kRoundSlack;
    };
    const Direction direction = getDirection();
    if (direction != Direction::Vertical) {
        // Moving forward, 2.7 rounds to 3, which lies 0.3 above, so it drops back to 2; 2.9 stays
        // 3.
        if (m_bForward) {
            if (above()) --r;
        } else if (below()) {
            ++r;
        }
    }
    if (direction != Direction::Horizontal) {
        if (m_bForward) {
            if (below()) ++r;
        } else if (above()) {
            --r;
        }
    }
    return r;
}
