/*
 * Runs the UI layer through a test host: timed actions, life cycle calls, a lost GL context,
 * message boxes, keys, zooms, and the replacement and end of the scene. A test puts nodes on the
 * scene, lets the host send an event or advance the time, and then reads counters, recorded calls
 * or pixels. Several tests remove or replace nodes from inside a callback, so the director must be
 * able to finish an event or a frame whose nodes have gone in the meantime.
 */
#include <GLES2/gl2.h>

#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "platform/services/message_box.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "tests/platform/ui/ui_fixture.h"

namespace test {
namespace {

using platform::KeyCode;

// Records what the host tells it.
class RecordingApplication : public platform::Application {
public:
    explicit RecordingApplication(std::vector<std::string>& calls) : m_Calls(calls) {}
    bool applicationLaunched() override {
        m_Calls.push_back("launched");
        return true;
    }
    void applicationEnteredBackground() override {
        m_Calls.push_back("background");
        // The application itself stops the animation here and starts it again on return; the life
        // cycle test relies on both.
        platform::Director::current()->stopAnimation();
    }
    void applicationEnteringForeground() override {
        m_Calls.push_back("foreground");
        platform::Director::current()->startAnimation();
    }
    void applicationNeedReloadData() override { m_Calls.push_back("reload"); }

private:
    std::vector<std::string>& m_Calls;
};

TEST_F(UiTest, ADelayThenACallRunsOnTime) {
    int calls = 0;
    host.frame();  // time starts with the first frame
    scene().runAction(
        platform::makeSequence(platform::makeDelay(1.0F), platform::makeCall([&] { ++calls; })));
    // 0.99 stays short of the delay of 1.0, and 0.02 more makes 1.01, so the call falls into the
    // second step with a margin for rounding on either side.
    host.advance(0.99);
    EXPECT_EQ(calls, 0);
    host.advance(0.02);
    EXPECT_EQ(calls, 1);
    // Another full second shows that the sequence has ended and does not repeat.
    host.advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene().getNumberOfRunningActions(), 0U);

    // A call that stops every action of its node, its own sequence among them.
    scene().runAction(platform::makeSequence(platform::makeCall([&] { scene().stopAllActions(); }),
                                             platform::makeCall([&] { ++calls; })));
    host.frame();
    host.frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(UiTest, TheLifeCycleReachesTheApplication) {
    std::vector<std::string> calls;
    ASSERT_TRUE(host.launch(std::make_unique<RecordingApplication>(calls)));
    int frames = 0;
    scene().runAction(
        platform::makeSequence(platform::makeDelay(0.5F), platform::makeCall([&] { ++frames; })));
    host.enterBackground();
    EXPECT_FALSE(host.director().isAnimating());
    host.advance(2.0);  // nothing runs while stopped
    EXPECT_EQ(frames, 0);
    host.enterForeground();
    // The delay of 0.5 gets 0.4 here and 0.2 below, 0.6 in all, so the action fires only in the
    // last step. Had the 2.0 seconds away counted, it would have fired already.
    host.advance(0.4);  // the time away does not count
    EXPECT_EQ(frames, 0);
    host.advance(0.2);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"launched", "background", "foreground"}));
    EXPECT_EQ(platform::Application::current()->getCurrentLanguage(), platform::Language::English);
    host.setLanguage(platform::Language::ChineseTraditional);
    // Checked as a number, so a change in the order of the enumerators fails here.
    EXPECT_EQ(static_cast<int>(platform::Application::current()->getCurrentLanguage()), 15);
}

TEST_F(UiTest, AfterALostContextEverythingDrawsAgain) {
    std::vector<std::string> calls;
    host.launch(std::make_unique<RecordingApplication>(calls));
    scene().addChild(block(20, 20, kRed, 10, 10));
    // One byte a pixel: 16 * 16 values of 200, which are read back below as the grey (200, 200,
    // 200).
    auto pixels =
        platform::Sprite::createWithPixels(std::vector<unsigned char>(16 * 16, 200), 16, 16, 1);
    pixels->setPosition({100, 100});
    scene().addChild(std::move(pixels));
    auto created = platform::ImageButton::create(picture("on.png", 20, 20, kGreen),
                                                 picture("off.png", 20, 20, kBlue), "", nullptr);
    created->setPosition({200, 50});
    auto menu = platform::Menu::create();
    menu->addChild(std::move(created));
    scene().addChild(std::move(menu));
    host.frame();
    // The test rebuilds nothing after the loss, so the same nodes have to draw again. That
    // includes the button's pressed picture, which was not on the screen before the context went.
    host.loseContext();
    EXPECT_EQ(calls.back(), "reload");
    host.frame();
    EXPECT_EQ(scenePixel(15, 15), kRed);
    EXPECT_EQ(scenePixel(100, 100), Rgba(200, 200, 200));
    EXPECT_EQ(scenePixel(200, 50), kGreen);
    // Window rows count from the top, so scene y 50 is row kHeight - 1 - 50.
    host.touchDown(0, 200, kHeight - 51);
    host.frame();
    EXPECT_EQ(scenePixel(200, 50), kBlue);
    host.touchUp(0, 200, kHeight - 51);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(UiTest, AMessageBoxShowsOverEverythingAndTakesTheFingersTillClosed) {
    int taps = 0;
    scene().addTouchesListener({{}, {}, [&](const platform::Touches&) { ++taps; }, {}});
    scene().addChild(block(kWidth, kHeight, kRed, 0, 0));
    host.frame();
    EXPECT_EQ(host.pixelAt(5, 5), kRed);

    platform::ShowMessageBox("Load file failed!", "Orbelviewer");
    ASSERT_EQ(host.messageBoxes().size(), 1U);
    EXPECT_EQ(host.messageBoxes()[0].title, "Orbelviewer");
    EXPECT_EQ(host.director().shownMessage(), "Load file failed!");
    host.frame();
    EXPECT_NE(host.pixelAt(5, 5), kRed);  // dimmed behind the box
    EXPECT_NE(host.pixelAt(128, 96), kRed);
    host.tap(5, 5);  // beside the box: taken, nothing closes
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(host.director().isShowingMessage());
    // Space leaves the box open and Enter closes it, so a key alone is not enough: it has to be
    // the right one.
    host.key(KeyCode::Space);
    EXPECT_TRUE(host.director().isShowingMessage());
    host.key(KeyCode::Enter);
    EXPECT_FALSE(host.director().isShowingMessage());
    host.frame();
    EXPECT_EQ(host.pixelAt(5, 5), kRed);
    // The same tap that the box took above now reaches the scene's listener.
    host.tap(5, 5);
    EXPECT_EQ(taps, 1);
}

TEST_F(UiTest, TheMessageBoxClosesByItsButton) {
    host.director().showMessage("first", "Orbelviewer");
    host.director().showMessage("second", "Orbelviewer");
    host.frame();
    // The button is centred, 20 points above the panel's bottom; find it by its colour.
    constexpr int kColumn = kWidth / 2 - 60;  // inside the 140-point button, beside its text
    int buttonRow = -1;
    // Searches upwards from the bottom row and stops at the first match, the button's lowest row
    // in this column. If the colour is nowhere, -1 remains and the assertion below ends the test.
    for (int y = kHeight - 1; y >= 0 && buttonRow < 0; --y) {
        if (host.pixelAt(kColumn, y) == Rgba(70, 104, 160)) buttonRow = y;
    }
    ASSERT_GE(buttonRow, 0);
    host.tap(kColumn, static_cast<float>(buttonRow));
    // Messages wait in a queue: closing the first brings up the second, whose button is hit at the
    // same spot.
    EXPECT_EQ(host.director().shownMessage(), "second");
    host.tap(kColumn, static_cast<float>(buttonRow));
    EXPECT_FALSE(host.director().isShowingMessage());
}

TEST_F(UiTest, KeysReachRunningListenersShownOrNot) {
    std::vector<KeyCode> released;
    auto layer = platform::Layer::create();
    EXPECT_EQ(layer->getContentSize(), (platform::Size{kWidth, kHeight}));
    layer->addKeyListener({{}, [&](KeyCode key) { released.push_back(key); }});
    layer->setVisible(false);
    auto* shown = scene().addChild(std::move(layer));
    host.key(KeyCode::Backspace);
    host.key(KeyCode::Back);
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Backspace, KeyCode::Back}));
    EXPECT_EQ(static_cast<int>(KeyCode::Backspace), 7);
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    // The listener goes with its node, so Enter adds nothing to the two keys already recorded.
    shown->removeFromParent();
    host.key(KeyCode::Enter);
    EXPECT_EQ(released.size(), 2U);
}

// A zoom is no touch: only zoom listeners hear it, those of shown nodes, and none while a
// message is open.
TEST_F(UiTest, AZoomReachesTheShownZoomListenersAlone) {
    std::vector<float> shown;
    std::vector<float> hidden;
    int touches = 0;
    const auto count = [&](const platform::Touches&) { ++touches; };
    scene().addTouchesListener({count, count, count, count});
    scene().addZoomListener({[&](float ratio) { shown.push_back(ratio); }});
    auto* layer = scene().addChild(platform::Layer::create());
    layer->addZoomListener({[&](float ratio) { hidden.push_back(ratio); }});
    layer->setVisible(false);
    host.director().zoomed(1.5F);
    host.director().showMessage("Load file failed!", "Orbelviewer");
    // Sent while the message is open, this zoom is dropped and not kept for later, so 1.5 and 0.5
    // are all that the listener hears.
    host.director().zoomed(2.0F);
    host.director().closeMessage();
    host.director().zoomed(0.5F);
    EXPECT_EQ(shown, (std::vector<float>{1.5F, 0.5F}));
    EXPECT_TRUE(hidden.empty());
    EXPECT_EQ(touches, 0);
}

// The front listener removes every node; the one behind it, removed too, hears nothing more.
TEST_F(UiTest, AListenerMayRemoveEveryNodeInTheMiddleOfAnEvent) {
    int behind = 0;
    auto* back = scene().addChild(block(10, 10, kRed, 0, 0), 0);
    back->addTouchesListener({[&](const platform::Touches&) { ++behind; }, {}, {}, {}});
    // The higher z puts this listener ahead of the other. In the opposite order the rear one would
    // hear the finger before the nodes went, and behind would be 1.
    auto* front = scene().addChild(block(10, 10, kRed, 0, 0), 1);
    front->addTouchesListener(
        {[&](const platform::Touches&) { scene().removeAllChildren(); }, {}, {}, {}});
    host.tap(5, 5);
    EXPECT_EQ(behind, 0);
    EXPECT_TRUE(scene().getChildren().empty());
    // A frame's own work may remove nodes too, the one being stepped among them.
    auto* doomed = scene().addChild(block(10, 10, kRed, 0, 0));
    // The node leaves the scene while its own action is being stepped, so the frame must get
    // through the rest of its work without it.
    doomed->runAction(platform::makeCall([doomed] { doomed->removeFromParent(); }));
    host.frame();
    EXPECT_TRUE(scene().getChildren().empty());
    EXPECT_EQ(scenePixel(5, 5), kBackground);
}

TEST_F(UiTest, StatisticsShowAtTheLowerLeftWhenAsked) {
    host.frame();
    EXPECT_EQ(scenePixel(4, 4), kBackground);
    host.director().setDisplayStats(true);
    host.frame();
    EXPECT_NE(scenePixel(4, 4), kBackground);
    host.director().setDisplayStats(false);
    host.frame();
    EXPECT_EQ(scenePixel(4, 4), kBackground);
}

// What later tests of the viewer rely on: its services reach the host's records and folder.
TEST_F(UiTest, TheHostRecordsAudioAndServesItsFolder) {
    platform::GetAudio().Preload("Sounds/door.wav");
    const platform::EffectId id =
        platform::GetAudio().Play("Sounds/door.wav", true, 1.0F, 1.0F, 0.5F);
    platform::GetAudio().Stop(id);
    // The expected text is built from the id that Play returned, so the test does not depend on
    // which number the host gives out.
    EXPECT_EQ(host.audio().Calls(),
              (std::vector<std::string>{
                  "preload Sounds/door.wav",
                  "play Sounds/door.wav loop=1 pitch=1 pan=1 gain=0.5 -> " + std::to_string(id),
                  "stop " + std::to_string(id)}));
    EXPECT_NE(id, 0U);

    host.writePackagedFile("Shaders/NormalVtx.vsh", {'v'});
    EXPECT_EQ(platform::GetAssets().FullPath("Shaders/NormalVtx.vsh"),
              (host.packageFolder() / "Shaders/NormalVtx.vsh").string());
    EXPECT_EQ(platform::GetAssets().WritableFolder(), host.packageFolder().string() + "/");
}

TEST_F(UiTest, ANodeOfTheSceneMayReplaceIt) {
    auto* child = scene().addChild(block(10, 10, kRed, 0, 0));
    // The first step replaces the scene whose node is being stepped. The delay after it leaves the
    // sequence unfinished at that moment, so the stepping code returns to an action whose scene
    // has just been replaced.
    child->runAction(platform::makeSequence(
        platform::makeCall([&] { host.director().runWithScene(platform::Scene::create()); }),
        platform::makeDelay(1.0F)));
    host.frame();
    // scene() must now give the new scene, which has no children; the old one still held its
    // block.
    EXPECT_TRUE(scene().getChildren().empty());
    host.frame();
    EXPECT_EQ(scenePixel(5, 5), kBackground);
}

TEST_F(UiTest, EndingRemovesTheSceneAfterTheEvent) {
    auto* child = scene().addChild(block(10, 10, kRed, 0, 0));
    // runAction only starts the action: end() is called inside the frame() below, while the scene
    // is being stepped, and the scene is gone once that frame returns.
    child->runAction(platform::makeCall([&] { host.director().end(); }));
    EXPECT_EQ(host.director().getAnimationInterval(), 1.0 / 60.0);
    host.frame();
    EXPECT_TRUE(host.director().hasEnded());
    EXPECT_EQ(host.director().getRunningScene(), nullptr);
    host.frame();  // nothing more is drawn or stepped
}

}  // namespace
}  // namespace test
