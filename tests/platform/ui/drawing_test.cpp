#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "platform/ui/renderer.h"
#include "platform/ui/scene.h"
#include "tests/platform/ui/ui_fixture.h"

namespace test {
namespace {

using platform::Vec2;

TEST_F(UiTest, ClearsToGreyAndDrawsSpritesWhereTheyStand) {
    scene().addChild(block(20, 10, kRed, 30, 40));
    host.frame();
    EXPECT_EQ(scenePixel(30, 40), kRed);
    EXPECT_EQ(scenePixel(49, 49), kRed);
    EXPECT_EQ(scenePixel(50, 45), kBackground);
    EXPECT_EQ(scenePixel(35, 50), kBackground);
    EXPECT_EQ(scenePixel(29, 40), kBackground);
}

// Three overlapping squares: higher z on top whatever the order of adding, equal z in the order
// of adding, negative z under the parent's own picture.
TEST_F(UiTest, DrawsInZOrderThenInOrderOfAdding) {
    auto* parent = scene().addChild(block(40, 40, kRed, 10, 10), 0);
    parent->addChild(block(40, 40, kBlue, 20, 0), 1);     // x 30 to 70 in the scene
    parent->addChild(block(40, 40, kGreen, -5, -5), -1);  // under the red parent
    scene().addChild(block(30, 30, kWhite, 100, 100), 5);
    scene().addChild(block(30, 30, kGreen, 110, 110), 2);  // added later, lower z
    scene().addChild(block(30, 30, kBlue, 120, 120), 5);   // same z, added later
    host.frame();
    EXPECT_EQ(scenePixel(7, 7), kGreen);
    EXPECT_EQ(scenePixel(15, 15), kRed);   // the parent over its negative child
    EXPECT_EQ(scenePixel(35, 15), kBlue);  // the positive child over the parent
    EXPECT_EQ(scenePixel(69, 15), kBlue);
    EXPECT_EQ(scenePixel(70, 15), kBackground);
    EXPECT_EQ(scenePixel(115, 115), kWhite);  // z 5 over z 2
    EXPECT_EQ(scenePixel(125, 125), kBlue);   // later of equal z on top
    EXPECT_EQ(scenePixel(135, 112), kGreen);
}

TEST_F(UiTest, AnchorScaleAndVisibilityPlaceAndHide) {
    auto sprite = block(10, 10, kRed, 0, 0);
    sprite->setAnchorPoint({0.5F, 0.5F});
    sprite->setPosition({100, 100});
    sprite->setScale(2.0F);  // 20 x 20 about the centre
    auto* shown = scene().addChild(std::move(sprite));
    auto* hidden = scene().addChild(block(10, 10, kGreen, 0, 0));
    hidden->setVisible(false);
    host.frame();
    EXPECT_EQ(scenePixel(90, 90), kRed);
    EXPECT_EQ(scenePixel(109, 109), kRed);
    EXPECT_EQ(scenePixel(89, 100), kBackground);
    EXPECT_EQ(scenePixel(110, 100), kBackground);
    EXPECT_EQ(scenePixel(5, 5), kBackground);
    EXPECT_EQ(shown->getBoundingBox().origin, (Vec2{90, 90}));
    EXPECT_EQ(shown->convertToNodeSpace({100, 100}), (Vec2{5, 5}));
}

TEST_F(UiTest, LeavesNoStateThatTheNextFrameTripsOver) {
    scene().addChild(block(20, 20, kRed, 0, 0));
    // What a 3D renderer may leave behind.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glEnableVertexAttribArray(5);
    host.frame();
    EXPECT_EQ(scenePixel(10, 10), kRed);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A vertex-array object the 3D engine left bound keeps its set-up and stays bound.
TEST_F(UiTest, KeepsTheEnginesVertexArrayObjectAsItWas) {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!std::strstr(extensions, "GL_OES_vertex_array_object")) GTEST_SKIP();
    const auto gen =
        reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
    const auto bind =
        reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(eglGetProcAddress("glBindVertexArrayOES"));
    GLuint vertexArray = 0;
    gen(1, &vertexArray);
    bind(vertexArray);
    glEnableVertexAttribArray(5);
    scene().addChild(block(20, 20, kRed, 0, 0));
    host.frame();
    EXPECT_EQ(scenePixel(10, 10), kRed);
    GLint bound = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), vertexArray);
    GLint enabled = 0;
    glGetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_TRUE);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    bind(0);
}

// Draws GL itself in the walk, as the 3D view does, and leaves culling on as the engine does.
class GlDrawingNode : public platform::Node {
public:
    void draw(platform::Renderer& /*renderer*/, const platform::Affine& /*toWorld*/) override {
        blendWasOff = glIsEnabled(GL_BLEND) == GL_FALSE;
        stencilWasOff = glIsEnabled(GL_STENCIL_TEST) == GL_FALSE;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 100, 100);
        glClearColor(0.0F, 1.0F, 0.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
    }
    bool blendWasOff = false;
    bool stencilWasOff = false;
};

TEST_F(UiTest, PicturesLieOverWhatNodesDrawThemselves) {
    auto* view = scene().addChild(std::make_unique<GlDrawingNode>(), 0);
    scene().addChild(block(20, 20, kRed, 40, 40), 1);
    view->addChild(block(10, 10, kBlue, 0, 0), -1);  // queued before the view draws
    host.frame();
    EXPECT_TRUE(view->blendWasOff);
    EXPECT_TRUE(view->stencilWasOff);
    EXPECT_EQ(scenePixel(10, 10), kGreen);
    EXPECT_EQ(scenePixel(5, 5), kBlue);  // every picture comes after the walk
    EXPECT_EQ(scenePixel(50, 50), kRed);
    EXPECT_EQ(scenePixel(150, 50), kBackground);
}

// The design area covers the window, scaled uniformly; what overflows is cut off.
TEST_F(UiTest, NoBorderDesignResolutionShowsTheMiddleOfTheDesign) {
    platform::GlView& view = *host.director().getGlView();
    view.setDesignResolution({128, 128});  // a 256 x 192 window: 2 pixels a point
    EXPECT_FLOAT_EQ(view.getScale(), 2.0F);
    EXPECT_EQ(host.director().getVisibleSize(), (platform::Size{128, 96}));
    EXPECT_EQ(host.director().getVisibleOrigin(), (Vec2{0, 16}));
    scene().addChild(block(8, 8, kRed, 0, 16));  // the visible lower left corner
    host.frame();
    EXPECT_EQ(host.pixelAt(0, kHeight - 1), kRed);
    EXPECT_EQ(host.pixelAt(15, kHeight - 16), kRed);
    EXPECT_EQ(host.pixelAt(16, kHeight - 1), kBackground);

    std::vector<Vec2> seen;
    scene().addTouchesListener({[&](const platform::Touches& touches) {
                                    seen.push_back(touches[0]->getLocation());
                                    seen.push_back(touches[0]->getLocationInView());
                                    seen.push_back(touches[0]->getLocationInWindow());
                                },
                                {},
                                {},
                                {}});
    host.touchDown(3, 20, 100);
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 62}, {10, 66}, {20, 100}}));
}

}  // namespace
}  // namespace test
