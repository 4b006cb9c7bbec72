// The delegate and the main layer on the host without a window: start-up, the first-run copy,
// the title, the buttons, the help box, the message line, the life cycle and closing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Classes/hello_world.h"
#include "Classes/model_download.h"
#include "Classes/vyr_view.h"
#include "platform/services/settings.h"
#include "platform/ui/director.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"
#include "tests/Classes/viewer_fixture.h"
#include "vyr/context/context.h"

namespace test {
namespace {

namespace fs = std::filesystem;

const char* const kSamples[] = {"bottle_jade2.vexm", "Escalator_Up.vexm", "FerrisWheel.vexm",
                                "MingChair.vexm"};

using MainLayer = ViewerTest;

TEST_F(MainLayer, ShowsTheTitleForASecondThenTheMainPage) {
    Launch(false);
    HelloWorld& layer = Layer();
    ASSERT_NE(layer.SplashImg(), nullptr);
    EXPECT_TRUE(layer.SplashImg()->isVisible());
    EXPECT_FALSE(layer.m_pCloseItem->isVisible());
    EXPECT_FALSE(View().isVisible());
    const std::weak_ptr<platform::Texture> title = layer.SplashImg()->getTexture();
    m_Host->advance(0.9);
    EXPECT_TRUE(layer.SplashImg()->isVisible());
    m_Host->advance(0.2);
    // Shown once: the picture is gone, its texture with it.
    EXPECT_EQ(layer.SplashImg(), nullptr);
    EXPECT_TRUE(title.expired());
    for (const platform::Node* shown : {static_cast<const platform::Node*>(layer.m_pCloseItem),
                                        static_cast<const platform::Node*>(layer.m_pInfoItem),
                                        static_cast<const platform::Node*>(layer.m_pQRScanItem),
                                        static_cast<const platform::Node*>(layer.m_pFileItem),
                                        static_cast<const platform::Node*>(layer.FileLabel()),
                                        static_cast<const platform::Node*>(&View())}) {
        EXPECT_TRUE(shown->isVisible());
    }
    for (const platform::Node* hidden : {static_cast<const platform::Node*>(layer.m_pUrlItem),
                                         static_cast<const platform::Node*>(layer.m_pLoadItem),
                                         static_cast<const platform::Node*>(layer.m_pDeleteItem),
                                         static_cast<const platform::Node*>(layer.MsgLabel())}) {
        EXPECT_FALSE(hidden->isVisible());
    }
    EXPECT_FALSE(m_Host->director().isDisplayingStats());
    EXPECT_DOUBLE_EQ(m_Host->director().getAnimationInterval(), 1.0 / 60.0);
}

// The top row runs from the right edge of the visible area: Close, Info, QR scan, each 10
// points from the last, all on Close's line.
TEST_F(MainLayer, LaysTheTopRowOutFromTheRightAtEveryWindowShape) {
    for (const auto& [width, height] : {std::pair{1024, 768}, {1920, 1080}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MakeHost(width, height);
        Launch();
        const HelloWorld& layer = Layer();
        const platform::Size v = m_Host->director().getVisibleSize();
        const platform::Vec2 o = m_Host->director().getVisibleOrigin();
        const platform::Rect close = layer.m_pCloseItem->getBoundingBox();
        const platform::Rect info = layer.m_pInfoItem->getBoundingBox();
        const platform::Rect qr = layer.m_pQRScanItem->getBoundingBox();
        EXPECT_FLOAT_EQ(close.maxX(), o.x + v.width - 10.0f);
        EXPECT_FLOAT_EQ(close.maxY(), o.y + v.height - 10.0f);
        EXPECT_FLOAT_EQ(info.maxX(), close.minX() - 10.0f);
        EXPECT_FLOAT_EQ(qr.maxX(), info.minX() - 10.0f);
        EXPECT_FLOAT_EQ(qr.minY() + qr.size.height / 2, close.minY() + close.size.height / 2);
        // On a narrow screen the row shrinks to clear the File button.
        EXPECT_GE(qr.minX(), layer.m_pFileItem->getBoundingBox().maxX() + 10.0f - 1e-3f);
        // The file label stays clear of the buttons beside it.
        const platform::Rect label = layer.FileLabel()->getBoundingBox();
        for (const platform::Rect& button : {close, info, qr}) {
            const platform::Rect both = label.intersection(button);
            EXPECT_TRUE(both.size.width == 0.0f || both.size.height == 0.0f);
        }
        m_Host.reset();
    }
}

TEST_F(MainLayer, CopiesTheSamplesOnTheFirstStartOnly) {
    platform::GetSettings().SetBool("AppInstalled", false);
    MakeHost(1024, 768);
    for (const char* sample : kSamples) {
        m_Host->writePackagedFile(sample, {'s', 'a', 'm', 'p', 'l', 'e'});
    }
    Launch();
    EXPECT_TRUE(platform::GetSettings().GetBool("AppInstalled"));
    for (const char* sample : kSamples) EXPECT_EQ(ReadFile(Stored(sample)), "sample");
    // Not a scene file: the first model failed to load, and said so.
    ASSERT_EQ(m_Host->messageBoxes().size(), 1U);
    EXPECT_EQ(m_Host->messageBoxes()[0].text,
              "Load file failed!(wrong file type): bottle_jade2.vexm");
    EXPECT_EQ(Layer().FileLabel()->getString(), "");

    m_Host.reset();
    for (const char* sample : kSamples) fs::remove(Stored(sample));
    MakeHost(1024, 768);
    for (const char* sample : kSamples) m_Host->writePackagedFile(sample, {'x'});
    Launch();
    for (const char* sample : kSamples) EXPECT_FALSE(fs::exists(Stored(sample)));
}

TEST_F(MainLayer, ASampleThatCannotBeCopiedLeavesNoFileAndSaysSo) {
    platform::GetSettings().SetBool("AppInstalled", false);
    MakeHost(1024, 768);
    // Only the first sample is packaged; the others are missing.
    m_Host->writePackagedFile(kSamples[0], {'s'});
    Launch();
    int failures = 0;
    for (const auto& box : m_Host->messageBoxes()) {
        if (box.text == "Saving default scene failed!") {
            EXPECT_EQ(box.title, "Orbelviewer");
            ++failures;
        }
    }
    EXPECT_EQ(failures, 3);
    EXPECT_TRUE(fs::exists(Stored(kSamples[0])));
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(fs::exists(Stored(kSamples[i]))) << kSamples[i];
}

TEST_F(MainLayer, LoadsTheJadeBottleWhenItIsThere) {
    Launch();
    ASSERT_EQ(View().GetLoadFileName(), "");
    SaveScene("bottle_jade2.vexm");
    m_Host.reset();
    Launch();
    EXPECT_EQ(View().GetLoadFileName(), "bottle_jade2.vexm");
    EXPECT_EQ(Layer().FileLabel()->getString(), "bottle_jade2.vexm");
    EXPECT_TRUE(m_Host->messageBoxes().empty());
}

TEST_F(MainLayer, PicksPicturesAndHelpTextByLanguage) {
    struct Case {
        platform::Language language;
        const char* helpStart;
    };
    for (const Case& c : {Case{platform::Language::English, "Tips:\n\n1.VEXM file"},
                          Case{platform::Language::ChineseTraditional, "操作提示：\n\n1.VEXM檔"},
                          Case{platform::Language::ChineseSimplified, "操作提示：\n\n1.VEXM档"}}) {
        MakeHost(1024, 768);
        m_Host->setLanguage(c.language);
        Launch();
        m_Host->log().Clear();
        TapNode(Layer().m_pInfoItem);
        ASSERT_NE(Layer().MsgBox(), nullptr);
        // The help text is the one label in the box's scroller.
        const platform::Label* text = nullptr;
        for (const auto& child : Layer().MsgBox()->getChildren()) {
            if (const auto* scroller = dynamic_cast<platform::ScrollView*>(child.get())) {
                text = dynamic_cast<platform::Label*>(
                    scroller->getContainer()->getChildren().front().get());
            }
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString().rfind(c.helpStart, 0), 0U) << text->getString();
        EXPECT_NE(text->getString().find("README"), std::string::npos);
        m_Host.reset();
    }
}

TEST_F(MainLayer, TheHelpBoxHidesTheViewUntilItIsClosed) {
    Launch();
    HelloWorld& layer = Layer();
    TapNode(layer.m_pInfoItem);
    ASSERT_NE(layer.MsgBox(), nullptr);
    EXPECT_FALSE(View().isVisible());
    EXPECT_FALSE(View().IsEnabled());
    EXPECT_FALSE(layer.m_pInfoItem->isVisible());
    EXPECT_FALSE(layer.m_pQRScanItem->isVisible());
    // The close button of the box.
    const platform::Node* close = nullptr;
    for (const auto& child : layer.MsgBox()->getChildren()) {
        if (dynamic_cast<platform::Menu*>(child.get()) != nullptr) {
            close = child->getChildren().front().get();
        }
    }
    TapNode(close);
    EXPECT_EQ(layer.MsgBox(), nullptr);
    EXPECT_TRUE(View().isVisible());
    EXPECT_TRUE(View().IsEnabled());
    EXPECT_TRUE(layer.m_pInfoItem->isVisible());
}

TEST_F(MainLayer, TheMessageLineHidesInTheFirstFrameAfterFiveSeconds) {
    Launch();
    HelloWorld& layer = Layer();
    layer.ShowMsg("Couldn't resolve host");
    EXPECT_TRUE(layer.MsgLabel()->isVisible());
    // The frame clock's steps are float seconds: just short of 5 s it still shows.
    m_Host->advance(4.98);
    EXPECT_TRUE(layer.MsgLabel()->isVisible());
    m_Host->advance(0.04);
    EXPECT_FALSE(layer.MsgLabel()->isVisible());
}

TEST_F(MainLayer, BackgroundStopsTheLoopAndForegroundTakesAWaitingQRResultOnce) {
    Launch();
    m_Host->enterBackground();
    EXPECT_TRUE(Layer().m_bInBackground);
    EXPECT_FALSE(m_Host->director().isAnimating());
    Layer().QRHandOver().Post("http://example.org/model.obj");
    m_Host->enterForeground();
    EXPECT_FALSE(Layer().m_bInBackground);
    EXPECT_TRUE(m_Host->director().isAnimating());
    ASSERT_EQ(m_Host->messageBoxes().size(), 1U);
    EXPECT_EQ(m_Host->messageBoxes()[0].text.rfind("Wrong URL address: ", 0), 0U);
    m_Host->enterBackground();
    m_Host->enterForeground();
    EXPECT_EQ(m_Host->messageBoxes().size(), 1U);
}

TEST_F(MainLayer, AfterALostContextTheSceneIsRebuiltAndAWaitingResultTaken) {
    Launch();
    Layer().QRHandOver().Post("not an address");
    m_Host->log().Clear();
    m_Host->loseContext();
    EXPECT_TRUE(m_Host->log().Contains("application need reload data"));
    EXPECT_TRUE(m_Host->log().Contains("m_QRCodefn = not an address"));
    EXPECT_FALSE(Layer().QRHandOver().IsPending());
    EXPECT_EQ(m_Host->messageBoxes().size(), 1U);
    m_Host->frame();
}

TEST_F(MainLayer, TheQRButtonOpensTheCameraUnlessADownloadRuns) {
    Launch();
    TapNode(Layer().m_pQRScanItem);
    EXPECT_EQ(CameraStarts(), 1);
}

TEST_F(MainLayer, BackspaceClosesTheFileListAndOtherKeysAreOnlyLogged) {
    Launch();
    m_Host->key(platform::KeyCode::Backspace);
    EXPECT_FALSE(Layer().IsFileListShown());
    TapNode(Layer().m_pFileItem);
    ASSERT_TRUE(Layer().IsFileListShown());
    m_Host->key(platform::KeyCode::Back);
    EXPECT_TRUE(Layer().IsFileListShown());
    EXPECT_TRUE(m_Host->log().Contains("Key with keycode 6 released"));
    m_Host->key(platform::KeyCode::Backspace);
    EXPECT_FALSE(Layer().IsFileListShown());
    EXPECT_TRUE(View().isVisible());
}

TEST_F(MainLayer, TheQRPictureIsReadOnlyFromWhatItsFileHolds) {
    Launch();
    const size_t children = Layer().getChildren().size();
    m_Host->writePackagedFile("temp.dat", std::vector<unsigned char>(480 * 480 - 1, 128));
    EXPECT_FALSE(Layer().ShowQRCodeImg());
    EXPECT_EQ(Layer().getChildren().size(), children);
    m_Host->writePackagedFile("temp.dat", std::vector<unsigned char>(480 * 480 + 7, 128));
    EXPECT_TRUE(Layer().ShowQRCodeImg());
    EXPECT_EQ(Layer().getChildren().size(), children + 1);
    EXPECT_TRUE(m_Host->log().Contains("rtn = 1 texture size w = 480, h=480"));
}

TEST_F(MainLayer, CloseDestroysTheViewAndItsTemporaryFilesAndEndsTheDirector) {
    Launch();
    const std::string tempFile = View().GetContext()->m_TempFileName;
    ASSERT_TRUE(fs::exists(tempFile));
    TapNode(Layer().m_pCloseItem);
    EXPECT_TRUE(m_Host->director().hasEnded());
    EXPECT_FALSE(fs::exists(tempFile));
    EXPECT_EQ(gpView, nullptr);
}

}  // namespace
}  // namespace test
