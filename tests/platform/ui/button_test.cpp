/*
 * Drives an image button through a host that sends it fingers and reads back pixels. The fixture
 * puts one button into a menu on the scene; its callback counts in presses and keeps the sender,
 * so a test can compare what is shown with what was called. After single touches the tests draw a
 * frame before they read a pixel, while after tap() they read at once.
 */
#include "platform/ui/menu.h"
#include "tests/platform/ui/ui_fixture.h"

namespace test {
namespace {

using platform::ImageButton;
using platform::Menu;

// A 40 x 20 button centred at (100, 100) of the scene, window pixel (100, 91): red, green when
// pressed, blue when disabled.
class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        auto created = ImageButton::create(
            picture("up.png", 40, 20, kRed), picture("down.png", 40, 20, kGreen),
            picture("off.png", 40, 20, kBlue), [this](platform::Node* sender) {
                ++presses;
                lastSender = sender;
            });
        created->setPosition({100, 100});
        auto owned = Menu::create();
        // addChild takes over ownership and hands back a plain pointer, so button and menu may be
        // used only while their nodes exist.
        button = owned->addChild(std::move(created));
        menu = scene().addChild(std::move(owned), 1);
    }

    Menu* menu = nullptr;
    ImageButton* button = nullptr;
    int presses = 0;
    platform::Node* lastSender = nullptr;
};

TEST_F(ButtonTest, ShowsItsThreeStatesAndActsOnRelease) {
    host.frame();
    // The host counts window rows from the top and the scene counts from the bottom: in a window
    // 192 pixels high, scene y 100 is row 192 - 1 - 100 = 91.
    EXPECT_EQ(host.pixelAt(100, 91), kRed);
    host.touchDown(0, 100, 91);
    host.frame();
    EXPECT_EQ(host.pixelAt(100, 91), kGreen);
    EXPECT_EQ(presses, 0);
    host.touchUp(0, 100, 91);
    host.frame();
    EXPECT_EQ(host.pixelAt(100, 91), kRed);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(lastSender, button);

    button->setEnabled(false);
    host.tap(100, 91);
    EXPECT_EQ(host.pixelAt(100, 91), kBlue);
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, AFingerThatLeavesTheButtonDoesNotPressIt) {
    host.touchDown(0, 100, 91);
    host.touchMove(0, 150, 91);
    host.frame();
    EXPECT_EQ(host.pixelAt(100, 91), kRed);  // no longer shown pressed
    host.touchMove(0, 101, 92);
    host.frame();
    EXPECT_EQ(host.pixelAt(100, 91), kGreen);  // back on it
    host.touchMove(0, 150, 91);
    // Neither finger presses the button: this one lifts outside it, and the next is cancelled
    // while still on it.
    host.touchUp(0, 150, 91);
    host.touchDown(1, 100, 91);
    host.touchCancel(1, 100, 91);
    host.frame();
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(host.pixelAt(100, 91), kRed);
}

TEST_F(ButtonTest, HiddenButtonsAndFingersBesideThemTakeNothing) {
    // The button is 40 wide about x 100, so it reaches from 80 to 120 and 121 misses it.
    host.tap(121, 91);  // just right of the button
    button->setVisible(false);
    host.tap(100, 91);
    button->setVisible(true);
    // The button itself is visible again here, so a hidden parent must be enough to keep fingers
    // from it.
    menu->setVisible(false);
    host.tap(100, 91);
    EXPECT_EQ(presses, 0);
}

// A button swallows its finger; the others go to every listener of all fingers at once.
TEST_F(ButtonTest, SwallowsItsFingerAndSharesTheRest) {
    std::vector<int> heard;
    scene().addTouchesListener({[&](const platform::Touches& touches) {
                                    for (auto* touch : touches) heard.push_back(touch->getId());
                                },
                                {},
                                {},
                                {}});
    const platform::TouchPoint both[] = {{1, 100, 91}, {2, 10, 10}};
    // Both fingers arrive in one call. Finger 1 lands on the button and is taken out of the list,
    // so the scene's listener gets finger 2 alone.
    host.director().touchesBegan(both);
    EXPECT_EQ(heard, std::vector<int>{2});
    host.director().touchesEnded(both);
    EXPECT_EQ(presses, 1);
}

// Close, Delete and the help box remove what holds the button from inside its handler.
TEST_F(ButtonTest, AHandlerMayRemoveItsOwnMenuOrEveryNode) {
    // This runs while the button is still handling its finger, and it takes the button away with
    // the menu. The fixture's two pointers must not be used after the tap.
    button->setCallback([this](platform::Node*) {
        ++presses;
        menu->removeFromParent();
    });
    host.tap(100, 91);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(scene().getChildren().empty());
    EXPECT_EQ(host.pixelAt(100, 91), kBackground);

    auto again = Menu::create();
    auto* second = again->addChild(ImageButton::create("up.png", "down.png", "", nullptr));
    second->setPosition({100, 100});
    second->setCallback([this](platform::Node*) {
        ++presses;
        scene().removeAllChildren();
    });
    scene().addChild(std::move(again));
    host.tap(100, 91);
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(scene().getChildren().empty());
}

TEST_F(ButtonTest, MissingPicturesGiveNoButton) {
    CapturedLog log;
    // A failed creation returns null, so a caller has to check the result before adding it to a
    // menu.
    EXPECT_EQ(ImageButton::create("none.png", "down.png", "", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("none.png"));
}

}  // namespace
}  // namespace test
