/*
 * Builds small scene trees from two kinds of probe node, renders them, and checks the order of
 * visits and the state each visit found. WalkProbe overrides the node's walk and bound methods and
 * GlassProbe those of a drawn mesh; both write to a journal that the tests compare as a list of
 * strings. A test builds the tree, sets the probes' fields, reports the bounds as changed and then
 * draws a frame, since the boxes are made from those fields. Other tests skip the frame and call
 * the light list, the clip rectangle or the transparent queue directly.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/gl_context.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"
#include "vyr/util/bound_box.h"
#include "vyr/util/scoped_value.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;
using vyr::RenderPass;

// The journal shows a pass as its enum number: the expected lists below have 0 for the main pass,
// 1 for the draws of queued transparent meshes, 2 for the shadow pass and 4 while a shadow texture
// is made.
std::string PassName(RenderPass pass) {
    return std::to_string(static_cast<int>(pass));
}

// A plain node that writes "name@pass" for each visit of the walk, and whose box is a unit cube
// at a place of the test's choosing (in front of the default camera unless moved).
class WalkProbe : public CVYRNode {
public:
    WalkProbe(std::vector<std::string>& journal, std::string name) : m_Journal(journal) {
        m_Name = std::move(name);
    }
    // Everything is noted on entry, before the base method runs. The values are therefore what the
    // ancestors left in force, and an entry in the journal does not mean that the node was shown
    // or its children walked.
    bool InternalRender() override {
        m_Journal.push_back(m_Name + "@" + PassName(vyr::gpVYR->m_Pass));
        m_LightsSeen = vyr::gpVYR->m_CurLightList.size();
        m_OutlineSeen = vyr::gpVYR->m_OutlineCount;
        // The clip rectangle is kept from the main pass alone, whereas the two counts above are
        // overwritten by each later visit and end up with the values of the last one.
        if (vyr::gpVYR->m_Pass == RenderPass::Normal) {
            m_ClipSeen = vyr::gpVYR->m_ClipRect;
        }
        return CVYRNode::InternalRender();
    }
    bool RenderHMapShadow() override {
        m_Journal.push_back(m_Name + ":shadow");
        return CVYRNode::RenderHMapShadow();
    }
    // The base result is dropped and the flag forced, so that a probe counts as bounded although
    // it has no mesh. A test that wants an unbounded probe must clear m_bBoundValid after the
    // bounds have been calculated.
    int JudgeBound() override {
        CVYRNode::JudgeBound();
        m_bBoundValid = true;
        return 1;
    }
    // The box comes from m_Centre alone; the node's matrix and its children play no part. The
    // default centre gives a box from (-1, -1, -11) to (1, 1, -9).
    bool CalculateBound(bool /*force*/, bool /*skipOwnMatrix*/) override {
        vyr::VYR_SetBox(m_BoundBox, m_Centre - D3DXVECTOR3(1, 1, 1),
                        m_Centre + D3DXVECTOR3(1, 1, 1));
        m_bBoundDirty = false;
        return true;
    }

    // A flat probe answers as a group whose meshes lie in the plane y = 0, facing up.
    bool IsPlane() override { return m_bFlat; }
    // The plane is written only when the answer is true; otherwise the caller's value stays as it
    // was.
    bool GetPlane(vyr::D3DXPLANE* plane, int /*mode*/) override {
        if (!m_bFlat) return false;
        *plane = vyr::D3DXPLANE(0.0f, 1.0f, 0.0f, 0.0f);
        return true;
    }

    // Moving the centre has no effect on the box until CalculateBound runs again, so the tests
    // report the bounds as changed afterwards.
    D3DXVECTOR3 m_Centre{0.0f, 0.0f, -10.0f};
    bool m_bFlat = false;
    size_t m_LightsSeen = 0;
    int32_t m_OutlineSeen = 0;
    vyr::CRect m_ClipSeen;

private:
    // Held by reference, so the journal must outlive each call that writes to it. In RenderTest
    // the journal is destroyed before the scene that owns the probes, hence a probe must not write
    // from its destructor.
    std::vector<std::string>& m_Journal;
};

class RenderTest : public SceneTest {
protected:
    RenderTest() {
        D3DXMATRIX projection;
        // Half the opening angle is 0.4 and tan(0.4) is about 0.423, so at depth 10 the view
        // reaches about 4.2 units to each side. A probe at the default centre fits well inside it.
        vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 1.0f, 1.0f, 1000.0f);
        Context().SetProjMat(projection, false);
    }

    // The parent owns the probe; the pointer returned is for setting fields and reading results
    // while the tree lives. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    WalkProbe* Probe(CVYRNode& parent, const std::string& name) {
        auto* probe = new WalkProbe(m_Journal, name);  // NOLINT: handed to the parent
        EXPECT_TRUE(parent.AddChild(probe));
        return probe;
    }
    // The journal is not cleared here, so a test that draws two frames finds the entries of both
    // in it.
    void Frame() {
        Context().RenderBegin();
        Root().Render();
        Context().RenderEnd();
    }

    GlContext m_Gl;
    std::vector<std::string> m_Journal;
};

TEST_F(RenderTest, TheWalkRunsTheOpaqueThenTheShadowPassOverTheVisibleTree) {
    ASSERT_TRUE(m_Gl.IsValid());
    WalkProbe* a = Probe(Root(), "a");
    Probe(*a, "b");
    Probe(*a, "c");
    WalkProbe* hidden = Probe(Root(), "hidden");
    Probe(*hidden, "under-hidden");
    hidden->ShowNode(false, false);
    WalkProbe* mode3 = Probe(Root(), "mode3");
    Probe(*mode3, "under-mode3");
    mode3->m_ShowMode = 3;
    WalkProbe* away = Probe(Root(), "away");
    away->m_Centre = D3DXVECTOR3(0.0f, 0.0f, 50.0f);  // behind the camera
    Probe(*away, "under-away");
    // Reported once the tree is complete and "away" has been moved, so that the boxes made for the
    // frame use the final centres.
    Root().ReportBoundChanged();

    Frame();
    // "hidden", "mode3" and "away" appear in pass 0 because a probe writes its entry before the
    // base method turns back; their children do not appear there. In pass 2 the node's own shadow
    // comes between its visit and those of its children.
    const std::vector<std::string> expected = {
        "a@0", "b@0", "c@0", "hidden@0", "mode3@0", "away@0",
        // Pass 2: each shown node of show mode 0 casts its shadow, and its subtree's, without
        // a view test: a shadow may fall into the view from outside it.
        "a@2", "a:shadow", "b@2", "b:shadow", "c@2", "c:shadow", "hidden@2", "mode3@2", "away@2",
        "away:shadow", "under-away@2", "under-away:shadow"};
    EXPECT_EQ(m_Journal, expected);
    EXPECT_EQ(Context().m_Pass, RenderPass::Normal);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTest, LightsThatAreOnActOnTheSubtreeWhileItRenders) {
    ASSERT_TRUE(m_Gl.IsValid());
    auto* on = new vyr::CVYRLight();   // NOLINT: handed to the root
    auto* off = new vyr::CVYRLight();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(on));
    ASSERT_TRUE(Root().AddChild(off));
    off->TurnOFF();
    WalkProbe* lit = Probe(Root(), "lit");
    WalkProbe* child = Probe(*lit, "child");
    WalkProbe* sibling = Probe(Root(), "sibling");
    ASSERT_TRUE(lit->AddLight(on));
    ASSERT_TRUE(lit->AddLight(off));
    // The child names the same light as its parent. The list of lights in force must still be
    // empty after the frame, with this light used on two levels of one branch.
    ASSERT_TRUE(child->AddLight(on));
    // An entry whose node is gone.
    lit->m_LightList.push_back({0xDEAD, 7});
    Root().ReportBoundChanged();

    Frame();
    EXPECT_EQ(lit->m_LightsSeen, 0U);  // seen on entry, before its own lights
    // Of the parent's three entries only the light that is on counts: the one switched off and the
    // dead one add nothing.
    EXPECT_EQ(child->m_LightsSeen, 1U);
    EXPECT_EQ(sibling->m_LightsSeen, 0U);
    EXPECT_TRUE(Context().m_CurLightList.empty());
    ASSERT_EQ(lit->m_LightList.size(),
              2U);  // the dead entry is dropped, the light that is off kept
    EXPECT_EQ(lit->m_LightList[1].ID, off->GetID());
}

TEST_F(RenderTest, TheOutlineCounterStartsEveryFrameAtZero) {
    ASSERT_TRUE(m_Gl.IsValid());
    // A node without children has no box of its own to show: each gets one.
    WalkProbe* outlined = Probe(Root(), "outlined");
    Probe(*outlined, "inside");
    outlined->m_ShowMode = 2;
    // Added after "outlined" because children are walked in the order they were added; this probe
    // can then see the count that the outlined node leaves behind.
    WalkProbe* after = Probe(Root(), "after");
    Probe(*after, "inside");
    Root().ReportBoundChanged();
    Frame();
    EXPECT_EQ(after->m_OutlineSeen, 1);
    Frame();
    // A counter carried over from the first frame would have reached 2 here.
    EXPECT_EQ(after->m_OutlineSeen, 1);
}

TEST_F(RenderTest, ActiveLightsComeNearestFirstWithDirectionalKindsAfter) {
    using vyr::_VYRLIGHTTYPE;
    WalkProbe* node = Probe(Root(), "node");  // a unit cube around (0, 0, -10)
    Probe(*node, "inside");
    Root().ReportBoundChangedAndRecalculate();
    // These lights are not put into the tree. The unique_ptrs own them to the end of the test,
    // while the input and output lists hold bare pointers.
    const auto light = [](_VYRLIGHTTYPE type, D3DXVECTOR3 position, D3DXVECTOR3 direction,
                          float range) {
        auto made = std::make_unique<vyr::CVYRLight>(type, position, direction);
        made->m_D3DLight.Range = range;
        made->m_D3DLight.Theta = 0.1f;
        return made;
    };
    const D3DXVECTOR3 down(0.0f, -1.0f, 0.0f);
    const auto directional = light(_VYRLIGHTTYPE::Directional, {0, 0, 0}, down, 0.0f);
    const auto second = light(_VYRLIGHTTYPE::Directional2, {0, 0, 0}, {0, 0, -1}, 0.0f);
    // The node lies at z = -10, so from the origin this light shines away from it, and "second"
    // shines towards it.
    const auto behind = light(_VYRLIGHTTYPE::Directional2, {0, 0, 0}, {0, 0, 1}, 0.0f);
    const auto p4 = light(_VYRLIGHTTYPE::Point, {5, 0, -10}, down, 10.0f);
    const auto outOfRange = light(_VYRLIGHTTYPE::Point, {20, 0, -10}, down, 10.0f);
    const auto spot = light(_VYRLIGHTTYPE::Spot, {0, 3.5f, -10}, down, 10.0f);
    const auto p2 = light(_VYRLIGHTTYPE::Point, {3, 0, -10}, down, 10.0f);
    const auto away = light(_VYRLIGHTTYPE::Spot, {0, 3.5f, -10}, {0, 1, 0}, 10.0f);
    const auto atRange = light(_VYRLIGHTTYPE::Point, {6, 0, -10}, down, 5.0f);
    // The input is out of order on purpose and names p4 twice; p4 must come out once.
    const std::vector<vyr::CVYRLight*> input = {
        directional.get(), second.get(), behind.get(), p4.get(),      outOfRange.get(),
        spot.get(),        p2.get(),     away.get(),   atRange.get(), p4.get()};

    std::vector<vyr::ACTIVE_LIGHT> out;
    ASSERT_TRUE(node->BuildActiveLightList(input, out));
    std::vector<vyr::CVYRLight*> order;
    order.reserve(out.size());
    for (const vyr::ACTIVE_LIGHT& entry : out) {
        order.push_back(entry.pLight);
    }
    // Distances run from the light to the box, whose half width is 1: p2 gives 3 - 1 = 2, the spot
    // 3.5 - 1 = 2.5, p4 5 - 1 = 4 and atRange 6 - 1 = 5. The Directional light stands before them
    // and the Directional2 light after them. Dropped are "behind", the spot that points upwards,
    // and outOfRange, at 19 with a range of 10.
    const std::vector<vyr::CVYRLight*> expected = {directional.get(), p2.get(),      spot.get(),
                                                   p4.get(),          atRange.get(), second.get()};
    EXPECT_EQ(order, expected);
    ASSERT_EQ(out.size(), expected.size());
    EXPECT_FLOAT_EQ(out[1].fDistance, 2.0f);
    // The distance equals the light's range of 5, so the limit itself still counts as in reach.
    EXPECT_FLOAT_EQ(out[4].fDistance, 5.0f);

    // The output still holds six entries from the call above; an empty input must clear them as
    // well as return false.
    EXPECT_FALSE(node->BuildActiveLightList({}, out));
    EXPECT_TRUE(out.empty());
    // The call leaves the matrix stack as it found it, with the base matrix on top.
    EXPECT_TRUE(Context().m_MatrixStack.GetTop() == Context().m_BaseMatrix);
}

TEST_F(RenderTest, ADirectionalLightOnTheBackOfAFlatNodeOfAnyKindActsNotOnIt) {
    WalkProbe* node = Probe(Root(), "node");
    Probe(*node, "inside");
    Root().ReportBoundChangedAndRecalculate();
    vyr::CVYRLight down(vyr::_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, -1, 0});
    vyr::CVYRLight up(vyr::_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, 1, 0});
    const std::vector<vyr::CVYRLight*> both = {&down, &up};
    std::vector<vyr::ACTIVE_LIGHT> out;
    // The same output list serves both turns. The second must leave one entry where the first left
    // two, so the list is replaced and not appended to.
    for (const bool flat : {false, true}) {
        node->m_bFlat = flat;
        ASSERT_TRUE(node->BuildActiveLightList(both, out));
        // The flat node faces +y. A light travelling along +y comes from below and meets its back,
        // so only "down" remains; a node that is not flat keeps both.
        ASSERT_EQ(out.size(), flat ? 1U : 2U) << flat;
        EXPECT_EQ(out[0].pLight, &down);
    }
}

TEST_F(RenderTest, AnyFlatNodeMayBecomeAnOccluder) {
    WalkProbe* node = Probe(Root(), "node");
    EXPECT_FALSE(node->EnableOccluder(true));
    EXPECT_TRUE(
        m_Log.Contains("VYR WarnMsg: CVYRNode->EnableOccluder() => This node is not a plane!"));
    // Without this the warning of the first call would still be in the log and the last check
    // would fail.
    m_Log.Clear();
    node->m_bFlat = true;
    EXPECT_TRUE(node->EnableOccluder(true));
    EXPECT_FALSE(m_Log.Contains("EnableOccluder"));
}

TEST_F(RenderTest, AReflectingNodeNarrowsTheClipRectangleForItsSubtreeOnly) {
    ASSERT_TRUE(m_Gl.IsValid());
    WalkProbe* mirror = Probe(Root(), "mirror");
    mirror->m_Centre = D3DXVECTOR3(5.0f, 0.0f, -10.0f);  // towards the right edge
    WalkProbe* inside = Probe(*mirror, "inside");
    // A box at the default centre would lie near the middle of the screen, to the left of the
    // narrowed rectangle; here the child shares the mirror's place.
    inside->m_Centre = mirror->m_Centre;
    mirror->m_bReflection = true;
    WalkProbe* sibling = Probe(Root(), "sibling");
    Root().ReportBoundChanged();
    Frame();

    const vyr::CRect& narrowed = inside->m_ClipSeen;
    // Seen from the origin, the box spans x from 4 to 6 at depths 9 to 11. Its left edge falls at
    // 4 / 11 / 0.423, about 0.86, and its right edge at 6 / 9 / 0.423, about 1.58, which is cut to
    // 1. The top is at 1 / 9 / 0.423, about 0.26.
    EXPECT_GT(narrowed.left, 0.0f);
    EXPECT_FLOAT_EQ(narrowed.right, 1.0f);  // beyond the screen's edge: cut by the old rectangle
    EXPECT_GT(narrowed.top, 0.0f);
    EXPECT_FLOAT_EQ(narrowed.bottom, -narrowed.top);
    EXPECT_FLOAT_EQ(sibling->m_ClipSeen.left, -1.0f);
    EXPECT_FLOAT_EQ(Context().m_ClipRect.left, -1.0f);
    EXPECT_FLOAT_EQ(Context().m_ClipRect.top, 1.0f);

    // A box that misses the rectangle leaves nothing; one behind the eye is taken at depth 0.1,
    // which covers the whole screen around the eye's axis.
    Context().m_ClipRect = vyr::CRect(-1.0f, 1.0f, -0.9f, 0.9f);
    mirror->ComputeClipRect();
    EXPECT_FLOAT_EQ(Context().m_ClipRect.left, 0.0f);
    EXPECT_FLOAT_EQ(Context().m_ClipRect.top, 0.0f);
    EXPECT_FLOAT_EQ(Context().m_ClipRect.right, 0.0f);
    EXPECT_FLOAT_EQ(Context().m_ClipRect.bottom, 0.0f);
    // ComputeClipRect cuts the rectangle that is in force, and the empty one left by the last call
    // would stay empty, so the full screen is set again first.
    Context().m_ClipRect = vyr::CRect(-1.0f, 1.0f, 1.0f, -1.0f);
    mirror->m_Centre = D3DXVECTOR3(0.0f, 0.0f, 30.0f);
    Root().ReportBoundChangedAndRecalculate();
    mirror->ComputeClipRect();
    EXPECT_FLOAT_EQ(Context().m_ClipRect.left, -1.0f);
    EXPECT_FLOAT_EQ(Context().m_ClipRect.right, 1.0f);
}

TEST_F(RenderTest, AShadowTextureTakesWholeCastersButNoLightsOrOtherCasters) {
    ASSERT_TRUE(m_Gl.IsValid());
    WalkProbe* caster = Probe(Root(), "caster");
    WalkProbe* unbounded = Probe(*caster, "unbounded");
    WalkProbe* other = Probe(*caster, "other-caster");
    auto* light = new vyr::CVYRLight();  // NOLINT: handed to the caster
    ASSERT_TRUE(caster->AddChild(light));
    Probe(*other, "under-other");
    other->m_bShadow = true;
    Root().ReportBoundChangedAndRecalculate();
    // This must follow the recalculation above, because JudgeBound sets the flag to true again.
    unbounded->m_bBoundValid = false;
    unbounded->m_Centre = D3DXVECTOR3(0.0f, 0.0f, 50.0f);  // and behind the camera

    // The object needs a name: an unnamed temporary would end on this line, before the walk. The
    // walk is started directly at the caster, so the journal holds this pass alone.
    const vyr::ScopedValue pass(Context().m_Pass, RenderPass::ShadowTexture);
    EXPECT_TRUE(caster->InternalRender());
    // "other-caster" is visited but its child is not, since a node with a shadow of its own is
    // left out with its subtree.
    const std::vector<std::string> expected = {"caster@4", "unbounded@4", "other-caster@4"};
    EXPECT_EQ(m_Journal, expected);
    EXPECT_TRUE(Context().m_CurLightList.empty());
}

// A transparent mesh that queues itself in the main pass and notes how it was drawn later.
class GlassProbe : public vyr::CVYRShape {
public:
    GlassProbe(std::vector<std::string>& journal, std::string name, float z, bool water)
        : m_Journal(journal) {
        m_Name = std::move(name);
        vyr::D3DXMatrixTranslation(&m_LocalMatrix, 0.0f, 0.0f, z);
        vyr::VYR_SetBox(m_OrigBoundBox, D3DXVECTOR3(-1, -1, -1), D3DXVECTOR3(1, 1, 1));
        if (water) {
            m_NodeType = vyr::NodeType::Water;
        }
        m_bWaterShade = water;
        m_WaterShadeScale = 0.25f;
    }
    // The base method is not called, so the main pass only queues the mesh and visits in other
    // passes do nothing. RenderShape is reached later, from the queue.
    bool InternalRender() override {
        if (vyr::gpVYR->m_Pass == RenderPass::Normal) QueueAsTransparent(*this);
        return true;
    }
    vyr::HVYRRET PreRenderShape() override {
        m_Journal.push_back("pre " + m_Name);
        return vyr::HVYRRET::Ok;
    }
    // The GL state is read during the draw, because the frame puts it back before the test could
    // look at it.
    bool RenderShape() override {
        const vyr::CVYR& context = *vyr::gpVYR;
        GLboolean depthWrite = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
        m_Journal.push_back(m_Name + "@" + PassName(context.m_Pass));
        m_DepthWrite = depthWrite == GL_TRUE;
        m_Blend = glIsEnabled(GL_BLEND) == GL_TRUE;
        // With row vectors the translation is in the fourth row, so _43 is the world z.
        m_WorldZ = context.m_MatrixStack.GetTop()._43;
        m_Lights = context.m_CurLightList.size();
        m_WaterShading = context.m_bWaterShading;
        return true;
    }

    // This default and the next are the opposite of what the test expects, so a mesh that was
    // never drawn fails the checks.
    bool m_DepthWrite = true;
    bool m_Blend = false;
    float m_WorldZ = 0.0f;
    size_t m_Lights = 0;
    uint8_t m_WaterShading = 0;

private:
    std::vector<std::string>& m_Journal;
};

TEST_F(RenderTest, TheTransparentPassDrawsWaterFirstThenFarToNear) {
    ASSERT_TRUE(m_Gl.IsValid());
    auto* light = new vyr::CVYRLight();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(light));
    const auto add = [&](const char* name, float z, bool water) {
        auto* glass = new GlassProbe(m_Journal, name, z, water);  // NOLINT: handed to the root
        EXPECT_TRUE(Root().AddChild(glass));
        return glass;
    };
    // The meshes are added neither in depth order nor with the water first, so that walk order
    // cannot pass for the drawing order.
    add("near", -5.0f, false);
    add("water1", -3.0f, true);
    GlassProbe* far = add("far", -40.0f, false);
    add("water2", -60.0f, true);
    add("middle", -20.0f, false);
    ASSERT_TRUE(far->AddLight(light));
    Root().ReportBoundChanged();

    glEnable(GL_BLEND);
    // Gives the blend factors known values before the frame, so that the check of GL_BLEND_DST_RGB
    // below can tell whether they were put back.
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    Frame();
    const std::vector<std::string> expected = {"pre water2", "water2@1", "pre water1", "water1@1",
                                               "pre far",    "far@1",    "pre middle", "middle@1",
                                               "pre near",   "near@1"};
    // Both water meshes lead, even water1 at z = -3, the nearest of the five. The others follow
    // from z = -40 to z = -5, each prepared just before its own draw.
    EXPECT_EQ(m_Journal, expected);
    EXPECT_FALSE(far->m_DepthWrite);
    EXPECT_TRUE(far->m_Blend);
    EXPECT_FLOAT_EQ(far->m_WorldZ, -40.0f);
    EXPECT_EQ(far->m_Lights, 1U);  // the lights in force when it was queued
    EXPECT_EQ(far->m_WaterShading, 0);

    // The frame puts back what it changed.
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_TRUE(depthWrite == GL_TRUE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND) == GL_FALSE);
    GLint factor = 0;
    glGetIntegerv(GL_BLEND_DST_RGB, &factor);
    EXPECT_EQ(factor, GL_ZERO);
    // The queue still holds its entries after the frame has ended.
    EXPECT_EQ(Context().TransShapes().Size(), 5U);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTest, QueuedEntriesCopyTheLightsAndPutWaterInFront) {
    // Declared before the probes, which keep a reference to it, so that it is destroyed after
    // them.
    std::vector<std::string> journal;
    GlassProbe a(journal, "a", -1.0f, false);
    GlassProbe w1(journal, "w1", -1.0f, true);
    GlassProbe b(journal, "b", -1.0f, false);
    GlassProbe w2(journal, "w2", -1.0f, true);
    vyr::CVYRLight light;
    Context().m_CurLightList = {&light};
    for (vyr::CVYRShape* shape :
         {static_cast<vyr::CVYRShape*>(&a), static_cast<vyr::CVYRShape*>(&w1),
          static_cast<vyr::CVYRShape*>(&b), static_cast<vyr::CVYRShape*>(&w2)}) {
        Context().AddNodeToTransShapeList(shape);
    }
    // Changes the list after queueing: an entry that shared the list would now show two lights,
    // and a copy still shows one.
    Context().m_CurLightList.push_back(&light);
    const vyr::TransShapeQueue& queue = Context().TransShapes();
    ASSERT_EQ(queue.Size(), 4U);
    // Water goes to the front and the rest to the back, so the queue grows as a; w1 a; w1 a b; w2
    // w1 a b. The water pushed last therefore stands first.
    EXPECT_EQ(queue[0].pShape, &w2);
    EXPECT_EQ(queue[1].pShape, &w1);
    EXPECT_EQ(queue[2].pShape, &a);
    EXPECT_EQ(queue[3].pShape, &b);
    EXPECT_EQ(queue.WaterCount(), 2U);
    EXPECT_EQ(queue[3].ActiveLights.size(), 1U);
    // The list points to a light on this test's stack, while the context lives on until the
    // fixture is destroyed.
    Context().m_CurLightList.clear();
}

TEST_F(RenderTest, TheDepthSortKeepsQueueOrderForEqualAndNaNDepths) {
    std::vector<std::string> journal;
    GlassProbe shape(journal, "s", 0.0f, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Depths in queue order; the expected drawing order by queue position.
    const std::vector<float> depths = {-3.0f, nan, -7.0f, -3.0f, nan, -9.0f, -3.0f};
    // The farthest depth, -9 at position 5, comes first, then -7. The three entries at -3 keep
    // their order 0, 3, 6, and the two NaN depths go last in their order 1, 4.
    const std::vector<size_t> expected = {5, 2, 0, 3, 6, 1, 4};
    vyr::TransShapeQueue queue;
    const std::vector<vyr::CVYRLight*> none;
    for (const float z : depths) {
        D3DXMATRIX world;
        vyr::D3DXMatrixTranslation(&world, 0.0f, 0.0f, z);
        queue.Push(&shape, none, world, 0, 0.0f, false);
    }
    queue.SortByDepth(0);
    ASSERT_EQ(queue.Size(), depths.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const float z = queue[i].WorldMat._43;
        const float want = depths[expected[i]];
        // NaN is not equal to itself, so EXPECT_EQ would fail even for the right entry.
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(z)) << i;
        } else {
            EXPECT_EQ(z, want) << i;
        }
    }
    // Equal depths: the entries are told apart by their queue position alone.
    queue.Clear();
    for (int i = 0; i < 3; ++i) {
        D3DXMATRIX world;
        // The x translation carries the queue position, which lets the check tell entries of the
        // same depth apart; the depths compared above cannot do that.
        vyr::D3DXMatrixTranslation(&world, static_cast<float>(i), 0.0f, -2.0f);
        queue.Push(&shape, none, world, 0, 0.0f, false);
    }
    queue.SortByDepth(0);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(queue[i].WorldMat._41, static_cast<float>(i));
    }
    // The comparison of the old callers is never 0.
    EXPECT_EQ(vyr::VYR_CallBackSortTransShape(&queue[0], &queue[1]), -1);
    // For equal depths the answer is -1 with the arguments either way round, so it does not tell
    // which entry was queued first.
    EXPECT_EQ(vyr::VYR_CallBackSortTransShape(&queue[1], &queue[0]), -1);
}

}  // namespace
}  // namespace test
