/*
 * Draws planar mirrors and keeps, for each mirror, the list of nodes it reflects. PreRenderShape
 * starts a mirror's pass: RunReflectionPass sets nesting, depth and scissor, GenerateReflectionTex
 * chooses the target and the plane, and DrawMirrorPass marks the mirror's pixels in the stencil
 * buffer, draws the listed nodes there and takes the marks away again. Nested mirrors share one
 * target, the context's matrix stack and m_ReflectionLevel, whose value is also the stencil mark.
 * The result is m_bReflectionImage on the mirror, which the nodes below it read through
 * IsReflectionImageReady. The drawing methods need a live gpVYR, while those that edit the list
 * test for it.
 */
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/gl/state.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/node/node.h"
#include "vyr/node/reflection_pass.h"
#include "vyr/types/shape.h"
#include "vyr/types/shape_render.h"
#include "vyr/util/clamped_sum.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

// The mark colour of the stencil passes (ARGB 0x00FF0080); only its alpha is ever written.
const D3DXCOLOR kStencilMarkColour(1.0f, 0.0f, 128.0f / 255.0f, 0.0f);

// An entry by its cached slot while the node there has the entry's ID, else by ID; the entry
// is left as it is.
CVYRNode* Resolve(const NODE_INFO& entry) {
    // The ID decides and the slot is just a shortcut: entries read from a scene file start with
    // slot -1, and a slot may meanwhile hold another node.
    CVYR& context = *gpVYR;
    CVYRNode* node = context.GetNodePtrByIdx(entry.Idx);
    if (node != nullptr && node->GetID() == entry.ID) {
        return node;
    }
    return context.GetNodePtrByID(entry.ID);
}

// By the cached slot alone: null when the node there is another one.
CVYRNode* ResolveBySlot(const NODE_INFO& entry) {
    CVYRNode* node = gpVYR->GetNodePtrByIdx(entry.Idx);
    return node != nullptr && node->GetID() == entry.ID ? node : nullptr;
}

bool Inverse(D3DXMATRIX& out, const D3DXMATRIX& m) {
    // D3DXMatrixInverse returns null for a singular matrix, which becomes false here.
    return D3DXMatrixInverse(&out, nullptr, &m) != nullptr;
}

// The plane carried by the inverse transpose of m, normalised; false for a singular m.
bool CarryPlane(D3DXPLANE& out, const D3DXPLANE& plane, const D3DXMATRIX& m) {
    // The inverse transpose keeps the points of the plane on it when m moves them. If m shifts z
    // by 5, the plane z = 0, stored as (0, 0, 1, 0), becomes (0, 0, 1, -5), which is z = 5.
    D3DXMATRIX inverse;
    if (!Inverse(inverse, m)) {
        return false;
    }
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &inverse);
    D3DXPlaneTransform(&out, &plane, &transposed);
    D3DXPlaneNormalize(&out, &out);
    return true;
}

bool HasNormal(const D3DXPLANE& plane) {
    // The all-zero plane fails the length test, and a NaN or infinity in any of the four numbers
    // fails isfinite.
    const float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
    return std::isfinite(length) && length > 1e-6f && std::isfinite(plane.d);
}

void InvalidateAfterEach(CVYR& context) {
    context.InvalidateReflectionTex();
}

}  // namespace

// ---- Settings ------------------------------------------------------------------------------

bool CVYRNode::EnableReflection(bool on) {
    if (on && !IsPlane()) {
        VYR_OutputErrMsg("VYR WarnMsg: CVYRNode->EnableReflection() => Not a plane.\n");
        return false;
    }
    if (on) {
        // This call marks the node itself as covered too, so the assignments after the branch must
        // follow it: they make this node the mirror and leave its descendants inherited.
        RemoveDescendantReflectionAndCheckEnvmapAbility();
    } else {
        DisableDescendantReflection();
    }
    m_bReflection = on;
    m_bReflectionDirty = true;
    m_bReflectionInherited = false;
    return true;
}

void CVYRNode::SetReflectionFactor(float factor) {
    factor = std::clamp(factor, 0.0f, 1.0f);
    // Compared in steps of 1/255, so a change too small to show does not make the reflection
    // dirty. From 0.5 (step 127) a call with 0.501 is still step 127 and is dropped, while 0.51
    // gives step 130 and is stored.
    if (static_cast<int>(factor * 255.0f) != static_cast<int>(m_ReflectionFactor * 255.0f)) {
        m_ReflectionFactor = factor;
        m_bReflectionDirty = true;
    }
}

void CVYRNode::RemoveDescendantReflectionAndCheckEnvmapAbility() {
    // Reflection on plus inherited means covered by a mirror further up: PreRenderShape runs no
    // pass for such a node, and IsReflectionImageReady walks past it to that mirror.
    m_bReflection = true;
    m_bReflectionDirty = false;
    m_bReflectionInherited = true;
    // A mesh is covered with whatever lies below it. Its environment map stays: a mesh with a
    // bump and an environment map keeps both under a reflection.
    if (dynamic_cast<const CVYRShape*>(this) != nullptr) {
        return;
    }
    for (const auto& child : m_Children) {
        child->RemoveDescendantReflectionAndCheckEnvmapAbility();
    }
}

void CVYRNode::DisableDescendantReflection() {
    // Goes through the whole subtree without stopping at meshes, so mirrors set up separately
    // further down are switched off as well.
    m_bReflection = false;
    m_bReflectionDirty = true;
    m_bReflectionInherited = false;
    for (const auto& child : m_Children) {
        child->DisableDescendantReflection();
    }
}

// ---- The list of reflected nodes -----------------------------------------------------------

int32_t CVYRNode::AddReflectionObj(CVYRNode* node) {
    // Returns 0 when the node was added and 1 when it also took the place of listed descendants.
    // Higher values are refusals, and they leave the list and the triangle count unchanged.
    if (node == nullptr || gpVYR == nullptr) {
        return 2;
    }
    if (node == this) {
        return 2;
    }
    // An ancestor contains this mirror, so reflecting it would draw the mirror inside its own
    // image.
    if (node->IsAncestorOf(this)) {
        return 3;
    }
    if (DoesReflectionRecursiveOccured(node, true)) {
        return 6;
    }
    for (const NODE_INFO& entry : m_ReflectList) {
        const CVYRNode* listed = Resolve(entry);
        if (listed == nullptr) {
            continue;
        }
        if (listed->GetID() == node->GetID()) {
            VYR_OutputErrMsg(
                "VYR WarnMsg: CVYRNode->AddReflectionObj() => This node has existed in the "
                "list.\n");
            return 4;
        }
        if (listed->IsAncestorOf(node)) {
            VYR_OutputErrMsg(
                "VYR WarnMsg: CVYRNode->AddReflectionObj() => Someone parent node has existed in "
                "the list.\n");
            return 5;
        }
    }
    // The new node covers its listed descendants.
    bool replaced = false;
    // Triangles of replaced entries come off before the new node's are added. With listed children
    // of 100 and 50 triangles and a new group that reports 200, the count goes from 150 to 50, 0
    // and then 200.
    std::erase_if(m_ReflectList, [&](const NODE_INFO& entry) {
        CVYRNode* listed = ResolveBySlot(entry);
        if (listed == nullptr || !listed->IsDescendantOf(node)) {
            return false;
        }
        // The widening to int64_t comes before the minus sign, so the negation is done in 64 bits.
        m_ReflectTriCount =
            VYR_ClampedSum(m_ReflectTriCount, -int64_t{listed->GetTotalTriangles(true)});
        replaced = true;
        return true;
    });
    m_ReflectList.push_back(NODE_INFO{node->GetID(), gpVYR->GetNodeIdxByID(node->GetID())});
    m_ReflectTriCount = VYR_ClampedSum(m_ReflectTriCount, node->GetTotalTriangles(true));
    return replaced ? 1 : 0;
}

bool CVYRNode::RemoveReflectionObj(CVYRNode* node) {
    if (node == nullptr) {
        return false;
    }
    // Matched by ID alone, so an out-of-date slot does not matter here. A null or unlisted node
    // gives false and changes nothing.
    const auto at = std::find_if(m_ReflectList.begin(), m_ReflectList.end(),
                                 [node](const NODE_INFO& e) { return e.ID == node->GetID(); });
    if (at == m_ReflectList.end()) {
        return false;
    }
    m_ReflectList.erase(at);
    m_ReflectTriCount = VYR_ClampedSum(m_ReflectTriCount, -int64_t{node->GetTotalTriangles(true)});
    return true;
}

void CVYRNode::RemoveAllReflectionObjs() {
    // Without a context no entry can be resolved: the list is still cleared, but the triangle
    // count stays as it was.
    if (gpVYR != nullptr) {
        for (const NODE_INFO& entry : m_ReflectList) {
            if (CVYRNode* listed = ResolveBySlot(entry); listed != nullptr) {
                m_ReflectTriCount =
                    VYR_ClampedSum(m_ReflectTriCount, -int64_t{listed->GetTotalTriangles(true)});
            }
        }
    }
    m_ReflectList.clear();
}

std::vector<uint32_t> CVYRNode::GetReflectionObjList() {
    std::vector<uint32_t> ids;
    if (gpVYR == nullptr) {
        return ids;
    }
    // Asking for the list also prunes it: entries whose node cannot be found are erased. During a
    // load they stay, since the node may simply not have been read yet, but they are left out of
    // the returned IDs.
    const bool loading = gpVYR->m_bLoading;
    std::erase_if(m_ReflectList, [&](NODE_INFO& entry) {
        if (VYR_GetSafeNodePtr(entry) != nullptr) {
            ids.push_back(entry.ID);
            return false;
        }
        return !loading;
    });
    return ids;
}

// Drops entries that are gone, lie outside the root's tree, or are this node or one of its
// ancestors, here and in the whole subtree. Lists read from a file need this because they did not
// pass the tests of AddReflectionObj.
void CVYRNode::CheckReflectionObjList() {
    if (gpVYR != nullptr) {
        const CVYRNode* root = gpVYR->Root();
        std::erase_if(m_ReflectList, [&](NODE_INFO& entry) {
            const CVYRNode* listed = VYR_GetSafeNodePtr(entry);
            return listed == nullptr || !root->IsAncestorOf(listed) || listed == this ||
                   listed->IsAncestorOf(this);
        });
    }
    for (const auto& child : m_Children) {
        child->CheckReflectionObjList();
    }
}

bool CVYRNode::DoesReflectionListIncludeSpecificNode(CVYRNode* node, bool recursive) {
    if (node == nullptr) {
        return false;
    }
    // A node counts as included when it is listed itself or lies below a listed node. The ID test
    // comes first and works without a context; the ancestor test needs one.
    for (const NODE_INFO& entry : m_ReflectList) {
        if (entry.ID == node->GetID()) {
            return true;
        }
        if (const CVYRNode* listed = gpVYR != nullptr ? Resolve(entry) : nullptr;
            listed != nullptr && listed->IsAncestorOf(node)) {
            return true;
        }
    }
    if (recursive) {
        for (const auto& child : m_Children) {
            if (child->DoesReflectionListIncludeSpecificNode(node, true)) {
                return true;
            }
        }
    }
    return false;
}

bool CVYRNode::DoesReflectionRecursiveOccured(CVYRNode* node, bool recursive) {
    // Looks in both directions, so two mirrors that would show each other are found whichever is
    // asked. A longer loop, A to B to C and back to A, is not found here; the nesting guards in
    // RunReflectionPass end it while drawing.
    return node != nullptr && (DoesReflectionListIncludeSpecificNode(node, recursive) ||
                               node->DoesReflectionListIncludeSpecificNode(this, recursive));
}

// ---- The reflection of a frame -------------------------------------------------------------

HVYRRET CVYRNode::PreRenderShape() {
    const CVYR& context = *gpVYR;
    // Only a mirror itself goes on, not the nodes it covers. A skipped pass also takes back
    // m_bReflectionImage, so that an image from an earlier pass is not reported as ready.
    if (context.m_bLoading || !m_bReflection || m_bReflectionInherited || !m_bReflectionDirty ||
        context.m_Pass == RenderPass::ShadowTexture) {
        m_bReflectionImage = false;
        return HVYRRET::Ok;
    }
    RunReflectionPass();
    return HVYRRET::Ok;
}

bool CVYRNode::IsReflectionImageReady() const {
    // The nearest node at or above this one that is a mirror in its own right decides; covered
    // nodes on the way carry the inherited flag and are passed over.
    for (const CVYRNode* node = this; node != nullptr; node = node->GetParent()) {
        if (node->m_bReflection && !node->m_bReflectionInherited) {
            return node->m_bReflectionImage;
        }
    }
    return false;
}

void CVYRNode::RunReflectionPass() {
    CVYR& context = *gpVYR;
    // Cleared before the tests, so every early return leaves the mirror without an image.
    m_bReflectionImage = false;
    if (context.m_bReflectionsOff || !context.m_ReflectionRT.Exists()) {
        return;
    }
    // A mirror that lists itself, or an ancestor or another mirror that lists it, would draw
    // without end: while its own pass runs it is drawn without its image.
    const SurfacePass pass(*this);
    // The level is raised by one below and is then used as a stencil mark of two bits (mask 3), so
    // kMaxSurfaceNesting must not be above 3.
    if (!pass.Entered() || context.m_ReflectionLevel >= kMaxSurfaceNesting) {
        return;
    }
    // While the depth mask is off GL drops depth writes, those of glClear included.
    const gl::ScopedDepthWrite depth(true);
    // The host's scissor box is in window pixels, not the target's: a pass without its own box
    // draws unscissored.
    std::optional<gl::ScopedScissor> scissor;
    if (!context.m_bReflectionScissor) {
        scissor.emplace(false);
    } else {
        // The mirror's screen rectangle on the target, 2 pixels wider on each side.
        const CRect& clip = context.m_ClipRect;
        const double w = context.m_ReflectionRT.Width();
        const double h = context.m_ReflectionRT.Height();
        // Maps -1..1 to target pixels. On a target 512 wide, left 0 and right 1 give 256 - 2 = 254
        // and 512 + 2 = 514, a box 260 wide. The top edge gives the larger y because GL counts y
        // upwards.
        const auto x0 = static_cast<float>((clip.left + 1.0) * 0.5 * w - 2.0);
        const auto x1 = static_cast<float>((clip.right + 1.0) * 0.5 * w + 2.0);
        const auto y1 = static_cast<float>((clip.top + 1.0) * 0.5 * h + 2.0);
        const auto y0 = static_cast<float>((clip.bottom + 1.0) * 0.5 * h - 2.0);
        // GL rejects a negative width or height, so an inverted rectangle becomes an empty box.
        scissor.emplace(static_cast<GLint>(x0), static_cast<GLint>(y0),
                        std::max(static_cast<GLsizei>(x1 - x0), 0),
                        std::max(static_cast<GLsizei>(y1 - y0), 0));
    }
    // The outermost mirror therefore runs at level 1, and the old level returns when the scope
    // ends.
    const ScopedValue level(context.m_ReflectionLevel, context.m_ReflectionLevel + 1);
    GenerateReflectionTex();
}

bool CVYRNode::GenerateReflectionTex() {
    CVYR& context = *gpVYR;
    if (context.m_bLoading) {
        return true;
    }
    CVYRMatrixStack& stack = context.m_MatrixStack;
    // The plane in the node's own frame: the group's plane is given in its parent's.
    D3DXPLANE plane(0.0f, 0.0f, 0.0f, 0.0f);
    D3DXMATRIX own;
    // The way back from the parent's frame needs just the transpose of the node's matrix, with no
    // inverse that could fail. For a node shifted by 5 in z, the parent's plane (0, 0, 1, -5)
    // becomes (0, 0, 1, 0).
    GetMatrix(&own, true);
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &own);
    if (!m_ReflectList.empty()) {
        if (!GetPlane(&plane, 1)) {
            return true;  // no longer flat: drawn without its reflection
        }
        D3DXPlaneTransform(&plane, &plane, &transposed);
        D3DXPlaneNormalize(&plane, &plane);
        // With all four numbers negated the surface stays where it is and its positive side
        // changes over. Negating the normal alone would move the plane to the other side of the
        // origin.
        plane = D3DXPLANE(-plane.a, -plane.b, -plane.c, -plane.d);
    }
    // A nested mirror draws into the target that the outermost one has already set. Switching or
    // clearing again would wipe the image in progress.
    const bool outermost = context.m_ReflectionLevel <= 1;
    if (outermost) {
        context.SwitchRTtoReflectionRT();
        context.ClearReflectionRT();
    }
    // A mirror with an empty list counts as made: the outermost one then shows the cleared target.
    bool made = true;
    if (!m_ReflectList.empty()) {
        const ScopedStackLevel level(stack);
        stack.MultMatrix(context.m_MirrorMat);
        made = DrawMirrorPass(plane);
    }
    // Runs whether or not the mirror pass succeeded, so the back buffer is current again in both
    // cases.
    if (outermost) {
        context.RestoreRTtoBackBuffer();
    }
    m_bReflectionImage = made;
    return true;
}

bool CVYRNode::DrawMirrorPass(const D3DXPLANE& plane) {
    CVYR& context = *gpVYR;
    CVYRMatrixStack& stack = context.m_MatrixStack;
    const int32_t program = context.m_RenderToStencilProg;
    // All the failure returns come before SaveStencilState, so none of them has GL state to undo.
    if (!HasNormal(plane) || !context.IsProgramUsable(program, ProgramSlot::RenderToStencil)) {
        return false;
    }
    // The plane in world space and in clip space.
    const D3DXMATRIX top = stack.GetTop();
    D3DXMATRIX toClip;
    const D3DXMATRIX view = context.GetViewMat();
    // D3DX multiplies row vectors, so the steps read from left to right: world, view, device
    // rotation, projection.
    D3DXMatrixMultiply(&toClip, &top, &view);
    D3DXMATRIX projection;
    const D3DXMATRIX rotation = context.GetRotateMatForDevice();
    D3DXMatrixMultiply(&projection, &rotation, &context.m_DevProjMat);
    D3DXMatrixMultiply(&toClip, &toClip, &projection);
    SurfacePlane planes{};
    if (!CarryPlane(planes.world, plane, top) || !CarryPlane(planes.clip, plane, toClip)) {
        return false;
    }

    const int32_t k = context.m_ReflectionLevel;
    // The node has one slot for this state. That is enough because SurfacePass keeps a mirror from
    // starting again inside its own pass, and a nested mirror is another node with its own slot.
    SaveStencilState();
    ++context.m_ReflectionCount;
    // The mirror's pixels that carry k - 1 carry k from now on.
    context.UseProgram(program);
    // The outermost mirror (k = 1) raises 0 to 1. A mirror seen inside it (k = 2) raises 1 to 2,
    // so its marks cannot leave the outer mirror's area.
    SetStateForRenderToStencil(program, k - 1, GL_INCR, true);
    RenderShapeToStencilBuffer(program);
    RestoreStateForRenderToStencil(GL_INCR);
    VYR_CHECK_GL_ERROR();
    {
        // This block ends before the marks are removed, so that the mirror's own shape is drawn
        // again without the clip plane, the mirroring or the replaced matrix.
        const ScopedSurfaceClip clip(planes);
        glEnable(GL_STENCIL_TEST);
        // GL tests reference <= stored value, so pixels marked k or higher pass.
        glStencilFunc(GL_LEQUAL, k, 3);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(3);
        const ScopedMirroring mirroring(planes.world, true, m_ReflectionFactor);
        const ScopedStackLevel level(stack);
        // Replaces the mirror's transform, which the reflected nodes must not inherit. The scope
        // brings it back for the unmarking below, which has to hit the mirror's own place.
        stack.LoadMatrix(context.m_BaseMatrix);
        RenderReflectObjects(m_ReflectList);
    }
    // And back to k - 1.
    context.UseProgram(program);
    // Pixels left at k would fail the test for k - 1 when the next mirror on this level marks its
    // own.
    SetStateForRenderToStencil(program, k, GL_DECR, false);
    RenderShapeToStencilBuffer(program);
    RestoreStateForRenderToStencil(GL_DECR);
    // For a nested mirror this brings back the outer mirror's test, under which the rest of the
    // outer list is still to be drawn.
    RestoreStencilState();
    VYR_CHECK_GL_ERROR();
    return true;
}

// ---- Stencil marks -------------------------------------------------------------------------

void CVYRNode::RenderShapeToStencilBuffer(int program) {
    CVYRMatrixStack& stack = gpVYR->m_MatrixStack;
    // The stack's top must already hold this node's transform, since just the children's matrices
    // are added here. The method draws nothing itself: it places each child and hands the program
    // on.
    for (const auto& child : m_Children) {
        const ScopedStackLevel level(stack);
        D3DXMATRIX matrix;
        stack.MultMatrixLocal(*child->GetMatrix(&matrix, true));
        if (const auto* shape = dynamic_cast<const CVYRShape*>(child.get()); shape != nullptr) {
            stack.MultMatrixLocal(shape->m_OriGeomMatrix);
            if (shape->m_bBillboard) {
                stack.MultMatrix(shape->m_BillboardMatrix);
            }
        }
        child->RenderShapeToStencilBuffer(program);
    }
}

void CVYRNode::SetStateForRenderToStencil(int program, int ref, unsigned int op, bool alpha) {
    glGetBooleanv(GL_DEPTH_WRITEMASK, &m_StencilPassState.depthWrite);
    // The reflected nodes lie behind the mirror's surface. If the marking wrote depth, a depth
    // test would then reject them.
    glDepthMask(GL_FALSE);
    glGetBooleanv(GL_COLOR_WRITEMASK, m_StencilPassState.colourMask.data());
    // Neither call from DrawMirrorPass opens red, green or blue: marking uses GL_INCR, and
    // unmarking has a reference of at least 1.
    const GLboolean colour = ref == 0 && op == GL_DECR ? GL_TRUE : GL_FALSE;
    glColorMask(colour, colour, colour, alpha ? GL_TRUE : GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, ref, 3);
    // The mark changes only where the depth test passes too, so hidden parts of the mirror keep
    // their old value.
    glStencilOp(GL_KEEP, GL_KEEP, static_cast<GLenum>(op));
    glStencilMask(3);
    // In GLES2 uniforms go to the program in use, so UseProgram has to come before this method.
    VYR_SetUniform(*gpVYR, program, UniformId::FactorColor, kStencilMarkColour);
}

void CVYRNode::RestoreStateForRenderToStencil(unsigned int /*op*/) {
    // Puts back the colour and depth masks alone. The stencil test stays as set until the caller
    // changes it or calls RestoreStencilState.
    const auto& mask = m_StencilPassState.colourMask;
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    glDepthMask(m_StencilPassState.depthWrite);
}

void CVYRNode::SaveStencilState() {
    StencilState& s = m_SavedStencil;
    s.enabled = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    glGetIntegerv(GL_STENCIL_FUNC, &s.function);
    glGetIntegerv(GL_STENCIL_REF, &s.reference);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &s.valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &s.fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &s.depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &s.pass);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &s.writeMask);
}

void CVYRNode::RestoreStencilState() {
    const StencilState& s = m_SavedStencil;
    if (s.enabled) {
        glEnable(GL_STENCIL_TEST);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    glStencilFunc(static_cast<GLenum>(s.function), s.reference, static_cast<GLuint>(s.valueMask));
    glStencilOp(static_cast<GLenum>(s.fail), static_cast<GLenum>(s.depthFail),
                static_cast<GLenum>(s.pass));
    glStencilMask(static_cast<GLuint>(s.writeMask));
}

// ---- The reflected nodes -------------------------------------------------------------------

bool CVYRNode::RenderReflectObjects(std::vector<NODE_INFO>& list) {
    SurfaceListStyle style;
    style.pfnAfterEach = &InvalidateAfterEach;
    return VYR_RenderSurfaceList(list, style);
}

bool CVYRNode::RenderReflectSubObj(CVYRNode* node) {
    return VYR_RenderSurfaceNode(node);
}

// ---- Mirroring geometry --------------------------------------------------------------------

void CVYRNode::Mirror(const D3DXPLANE& plane) {
    D3DXMATRIX reflect;
    // For the plane z = 5, stored as (0, 0, 1, -5), a point at z = 3 goes to z = 7.
    D3DXMatrixReflect(&reflect, &plane);
    std::vector<CVYRNode*> pending{this};
    while (!pending.empty()) {
        CVYRNode* node = pending.back();
        pending.pop_back();
        if (auto* shape = dynamic_cast<CVYRShape*>(node); shape != nullptr) {
            // The walk ends at a shape: it gets the matrix and its children are not visited.
            shape->ApplyMatrix(reflect, nullptr);
            continue;
        }
        for (const auto& child : node->m_Children) {
            pending.push_back(child.get());
        }
    }
    // Reported once, after the last shape has changed.
    ReportBoundChanged();
}

}  // namespace vyr
