#include <cmath>

#include "platform/ui/scroll_view.h"
#include "tests/platform/ui/ui_fixture.h"

namespace test {
namespace {

using platform::ScrollView;
using platform::Vec2;

// Snaps to whole pages when it settles, as the viewer's file list does.
class PagedView : public ScrollView {
public:
    void relocateContainer(bool animated) override {
        const float page = getViewSize().width;
        const Vec2 low = minContainerOffset();
        const Vec2 high = maxContainerOffset();
        float x = std::roundf(getContentOffset().x / page) * page;
        x = std::min(std::max(x, low.x), high.x);
        if (x != getContentOffset().x) setContentOffset({x, 0.0F}, animated);
        ++settled;
    }
    int settled = 0;
};

struct Counter : platform::ScrollViewDelegate {
    void onScroll(ScrollView* /*view*/) override { ++scrolls; }
    void onZoom(ScrollView* /*view*/) override {}
    int scrolls = 0;
};

// A 100 x 50 view at (50, 50) of the scene over three pages side by side: red, green, blue.
// Window rows 91 to 140 show it; row 116 is its middle.
class ScrollViewTest : public UiTest {
protected:
    template <class View>
    View* makeView() {
        auto container = std::make_unique<platform::Node>();
        container->addChild(block(100, 50, kRed, 0, 0));
        container->addChild(block(100, 50, kGreen, 100, 0));
        container->addChild(block(100, 50, kBlue, 200, 0));
        container->setContentSize({300, 50});
        auto view = std::make_unique<View>();
        view->init({100, 50}, std::move(container));
        view->setPosition({50, 50});
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setDelegate(&counter);
        return scene().addChild(std::move(view));
    }

    Counter counter;
};

TEST_F(ScrollViewTest, ClipsItsContainerToTheView) {
    makeView<ScrollView>();
    host.frame();
    EXPECT_EQ(host.pixelAt(50, 116), kRed);
    EXPECT_EQ(host.pixelAt(149, 116), kRed);
    EXPECT_EQ(host.pixelAt(150, 116), kBackground);  // the green page lies here, hidden
    EXPECT_EQ(host.pixelAt(200, 116), kBackground);
}

TEST_F(ScrollViewTest, SettlesOnAPageAfterADragAndCoasting) {
    auto* view = makeView<PagedView>();
    host.frame();
    host.drag(140, 116, 80, 116, 30);  // 2 points a frame to the left
    EXPECT_LT(view->getContentOffset().x, -50.0F);
    EXPECT_EQ(view->settled, 0);
    host.advance(2.0);
    EXPECT_EQ(view->settled, 1);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -100.0F);
    EXPECT_FALSE(view->isMoving());
    EXPECT_EQ(host.pixelAt(50, 116), kGreen);
    EXPECT_EQ(host.pixelAt(149, 116), kGreen);
    EXPECT_EQ(host.pixelAt(49, 116), kBackground);  // the red page, now left of the view
    EXPECT_GT(counter.scrolls, 30);
}

TEST_F(ScrollViewTest, ComesBackInsideAfterBeingDraggedPastTheEnd) {
    auto* view = makeView<ScrollView>();
    host.drag(60, 116, 120, 116, 20);  // to the right, past the first page
    EXPECT_GT(view->getContentOffset().x, 0.0F);
    host.advance(2.0);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));
    EXPECT_EQ(host.pixelAt(60, 116), kRed);

    view->setContentOffset({-500, 0});  // beyond the last page
    view->relocateContainer(false);
    EXPECT_EQ(view->getContentOffset(), (Vec2{-200, 0}));
}

TEST_F(ScrollViewTest, TapsDoNotScrollAndReachOtherListeners) {
    auto* view = makeView<ScrollView>();
    int heard = 0;
    scene().addTouchesListener({{}, {}, [&](const platform::Touches&) { ++heard; }, {}});
    host.tap(100, 116);
    host.drag(100, 116, 103, 116, 3);  // below the drag threshold
    host.advance(0.5);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(counter.scrolls, 0);
}

TEST_F(ScrollViewTest, FingersOutsideTheViewOrOnAHiddenViewDoNothing) {
    auto* view = makeView<ScrollView>();
    host.drag(200, 116, 100, 116, 20);  // starts right of the view, over the hidden green page
    view->setTouchEnabled(false);
    host.drag(140, 116, 60, 116, 20);
    view->setTouchEnabled(true);
    view->setVisible(false);
    host.drag(140, 116, 60, 116, 20);
    host.advance(1.0);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, AnimatedOffsetsArriveExactly) {
    auto* view = makeView<ScrollView>();
    view->setContentOffset({-200, 0}, true);
    host.frame();
    EXPECT_TRUE(view->isMoving());
    EXPECT_GT(view->getContentOffset().x, -200.0F);
    host.advance(0.5);
    EXPECT_EQ(view->getContentOffset(), (Vec2{-200, 0}));
    EXPECT_EQ(host.pixelAt(100, 116), kBlue);
}

}  // namespace
}  // namespace test
