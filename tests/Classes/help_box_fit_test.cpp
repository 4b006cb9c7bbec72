// The help box fits the screen, close button and all, at every window shape: on a phone held
// upright it shrinks rather than being cut off.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Classes/hello_world.h"
#include "platform/ui/director.h"
#include "platform/ui/menu.h"
#include "platform/ui/sprite.h"
#include "tests/Classes/viewer_fixture.h"

namespace test {
namespace {

using HelpBox = ViewerTest;

TEST_F(HelpBox, FitsTheVisibleAreaAndClosesAtEveryWindowShape) {
    // Each pass builds a new host at one window size and drops it at the end, so no box or layout
    // carries over. Only the last shape, 720 by 1280, is taller than it is wide.
    for (const auto& [width, height] : {std::pair{1024, 768}, {1920, 1080}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MakeHost(width, height);
        Launch();
        TapNode(Layer().m_pInfoItem);
        const platform::Node* box = Layer().MsgBox();
        ASSERT_NE(box, nullptr);
        const platform::Node* background = nullptr;
        const platform::Node* close = nullptr;
        // The parts are told apart by type: a sprite child is taken as the background, and the
        // first child of a menu as the close button. With several sprites the last one found would
        // be measured.
        for (const auto& child : box->getChildren()) {
            if (dynamic_cast<const platform::Sprite*>(child.get()) != nullptr) {
                background = child.get();
            }
            if (dynamic_cast<const platform::Menu*>(child.get()) != nullptr) {
                close = child->getChildren().front().get();
            }
        }
        ASSERT_NE(background, nullptr);
        ASSERT_NE(close, nullptr);
        const platform::Vec2 o = m_Host->director().getVisibleOrigin();
        const platform::Size v = m_Host->director().getVisibleSize();
        for (const platform::Node* part : {background, close}) {
            // A bounding box is given in the coordinates of the node's parent, so the parent's
            // transform takes it to world space, where the visible area is measured.
            const platform::Rect r = part->getParent()->nodeToWorld().apply(part->getBoundingBox());
            EXPECT_GE(r.minX(), o.x);
            EXPECT_LE(r.maxX(), o.x + v.width);
            EXPECT_GE(r.minY(), o.y);
            EXPECT_LE(r.maxY(), o.y + v.height);
        }
        // Both pointers lead into the box, so the bounds are checked before this tap takes it
        // down.
        TapNode(close);
        EXPECT_EQ(Layer().MsgBox(), nullptr);
        m_Host.reset();
    }
}

}  // namespace
}  // namespace test
