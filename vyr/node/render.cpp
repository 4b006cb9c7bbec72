/*
 * Draws a node tree as an opaque walk, a shadow pass and then the transparent meshes queued on the
 * way. The current pass in the global context tells the shared recursion what to do, while the
 * matrix stack and the current-light list grow on the way down and shrink again on the way back.
 * BuildActiveLightList narrows that light list to the lights that reach one node and puts them in
 * order. Clip rectangle and water shading also pass down through the context and are restored
 * before a sibling is visited.
 */
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/context/view_volume.h"
#include "vyr/gl/state.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/node.h"
#include "vyr/node/render_scope.h"
#include "vyr/types/light.h"
#include "vyr/types/light_block.h"
#include "vyr/util/distance.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

// A spot light still counts this far beyond its inner cone: the float nearest to 20 degrees.
constexpr float kSpotMargin = 0.349066f;
// A directional light whose direction has a cosine above this with a plane's normal lights the
// back of the plane.
constexpr float kBackLightLimit = -0.05f;

}  // namespace

// ---- The passes of one frame ---------------------------------------------------------------

bool CVYRNode::Render() {
    CVYR* context = gpVYR;
    if (context == nullptr) {
        return true;
    }
    // Base matrix and root are recorded before the walk because surfaces met during it place their
    // listed nodes by them: VYR_RenderSurfaceNode climbs until it finds this root.
    context->m_BaseMatrix = context->m_MatrixStack.GetTop();
    context->m_pRenderRoot = this;
    // Meshes still queued from an earlier frame would otherwise be drawn again at the end of this
    // one.
    context->m_TransShapes.Clear();
    VYR_CHECK_GL_ERROR();

    context->m_Pass = RenderPass::Normal;
    InternalRender();
    VYR_CHECK_GL_ERROR();

    // Shadows are blended over the finished opaque image and hide nothing drawn later.
    {
        // The block ends these scopes before the transparent meshes are drawn, which then find the
        // normal pass and the earlier depth and blend state.
        const ScopedValue pass(context->m_Pass, RenderPass::Shadow);
        const gl::ScopedDepthWrite depth(false);
        const gl::ScopedBlend blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        InternalRender();
    }
    VYR_CHECK_GL_ERROR();

    context->RenderTransShapeList(CVYR::TransPassStyle{});
    VYR_CHECK_GL_ERROR();
    context->m_Pass = RenderPass::Normal;
    return true;
}

bool CVYRNode::EndsWalkEarly() {
    if (!m_bVisible || m_bDisabled) {
        return true;
    }
    // In the shadow pass the answer is true even for a visible node, so InternalRender stops
    // before matrix, lights and children. What this pass draws comes from RenderHMapShadow alone.
    if (gpVYR->m_Pass != RenderPass::Shadow) {
        return false;
    }
    if (m_ShowMode == kShowNormal) {
        RenderHMapShadow();
    }
    return true;
}

// The highlighted show mode outlines in whatever pass is asked about; the bound style does so only
// in the normal one.
bool CVYRNode::IsOutlined(RenderPass pass) const {
    return (m_bShowBound && pass == RenderPass::Normal && m_BoundType == kBoundStyleHighlight) ||
           m_ShowMode == kShowHighlighted;
}

bool CVYRNode::InternalRender() {
    if (EndsWalkEarly()) {
        return true;
    }
    CVYR& context = *gpVYR;
    const RenderPass pass = context.m_Pass;
    // A caster draws its own shadow texture, the ground it falls on stays out of it, and lights
    // draw nothing into one.
    if (pass == RenderPass::ShadowTexture &&
        (m_bShadow || context.Sections().IsNodeInHMap(m_ShadowHMapID, GetID()) ||
         dynamic_cast<const CVYRLight*>(this) != nullptr)) {
        return true;
    }

    CVYRMatrixStack& stack = context.m_MatrixStack;
    // Matrix and lights stay in force until this object dies, so the returns below need no
    // clean-up of their own.
    const NodeRenderScope visit(*this);
    // A node out of view takes its whole subtree with it, so its bound has to enclose its children
    // or they vanish too.
    if (!visit.InView()) {
        return true;
    }
    if (IsOutlined(pass)) {
        ++context.m_OutlineCount;
    }
    bool result = true;
    {
        const ScopedStackLevel own(stack);
        if (m_ShowMode != kShowHidden) {
            // Saved even when nothing narrows it, so that a rectangle cut down for this subtree
            // does not clip the next sibling.
            const ScopedValue clipRect(context.m_ClipRect);
            if (!context.m_bReflectionsOff && m_bReflection && !m_bReflectionInherited &&
                m_bReflectionDirty && pass != RenderPass::ShadowTexture) {
                ComputeClipRect();
            }
            PreRenderShape();
            // Set after PreRenderShape, which therefore still sees the values from above; the
            // children see the new ones. If an outer node sets 0.5 and an inner one 0.8, nodes
            // below the inner get 0.8 and the inner node's later siblings get 0.5 again.
            const ScopedValue waterShade(context.m_bWaterShading);
            const ScopedValue waterFactor(context.m_WaterShadingFactor);
            if (m_bWaterShade) {
                context.m_bWaterShading = 1;
                context.m_WaterShadingFactor = m_WaterShadeScale;
            }
            for (const auto& child : m_Children) {
                // The first failure skips the remaining siblings and is passed up, so each level
                // running this loop reports it and stops as well.
                if (!child->InternalRender()) {
                    context.OutputErrMsg("VYR ErrMsg: CVYRNode->InternalRender() => failed!\n");
                    result = false;
                    break;
                }
            }
        }
    }
    return result;
}

int CVYRNode::Clip() {
    // Without a valid bound there is nothing to test, and 0 makes the walk treat the node as out
    // of view.
    if (!m_bBoundValid) {
        return 0;
    }
    return static_cast<int>(VYR_Clip(m_BoundBox));
}

bool CVYRNode::RenderShape() {
    return true;
}

// ---- Lights in the walk --------------------------------------------------------------------

void CVYRNode::AddLocalLightInRender() {
    // The count is the only record of how many entries at the end of the shared list belong to
    // this node; RemoveLocalLightInRender relies on it.
    m_LocalLightsInRender = 0;
    CVYR& context = *gpVYR;
    const bool loading = context.m_bLoading;
    for (size_t i = 0; i < m_LightList.size();) {
        NODE_INFO& entry = m_LightList[i];
        // By the cached slot while the node there still has the entry's ID, else by ID.
        CVYRNode* node = loading ? context.GetNodePtrByID(entry.ID) : VYR_GetSafeNodePtr(entry);
        if (node == nullptr) {
            if (loading) {
                ++i;
                continue;
            }
            // Copied because the entry is a reference into the very vector that erase is about to
            // shift.
            const NODE_INFO gone = entry;
            std::erase(m_LightList, gone);
            continue;
        }
        if (auto* light = dynamic_cast<CVYRLight*>(node); light != nullptr && light->IsON()) {
            context.m_CurLightList.push_back(light);
            ++m_LocalLightsInRender;
        }
        ++i;
    }
}

// Cuts by count and not by asking the lights again, so one switched off while the children draw
// still comes off. The list must be as long as AddLocalLightInRender left it: 5 lights with a
// count of 2 leave the first 3. The bounds keep a negative or too large count from breaking the
// resize.
void CVYRNode::RemoveLocalLightInRender() {
    std::vector<CVYRLight*>& lights = gpVYR->m_CurLightList;
    const auto count =
        std::min(lights.size(), static_cast<size_t>(std::max(m_LocalLightsInRender, 0)));
    lights.resize(lights.size() - count);
}

// False means only that no lights were given; true can still come with an empty result when none
// of them reaches the node. The output is cleared in both cases.
bool CVYRNode::BuildActiveLightList(const std::vector<CVYRLight*>& lights,
                                    std::vector<ACTIVE_LIGHT>& out) {
    CVYRMatrixStack& stack = gpVYR->m_MatrixStack;
    const ScopedStackLevel level(stack);
    D3DXMATRIX matrix;
    // The node's own matrix is multiplied on here for the length of the call, so the top on entry
    // is taken as the parent's space.
    stack.MultMatrixLocal(*GetMatrix(&matrix, true));
    const D3DXMATRIX world = stack.GetTop();
    out.clear();

    D3DXVECTOR3 centre(0.0f, 0.0f, 0.0f);
    GetCenter(centre, true);
    D3DXVec3TransformCoord(&centre, &centre, &world);
    BOUNDBOX box = m_BoundBox;
    GetBoundBox(box, true);
    VYR_BoundTransform(box, box, world);
    if (lights.empty()) {
        return false;
    }

    // Asked only when a directional light comes: a group answers by walking its children.
    std::optional<D3DXPLANE> plane;
    // Kept apart from the plane itself, so that "asked, and there is none" is remembered and a
    // node that is not flat is not walked again for each directional light.
    bool planeAsked = false;
    const auto frontPlane = [&]() -> const std::optional<D3DXPLANE>& {
        if (!planeAsked) {
            planeAsked = true;
            // GetPlane gives a plane only for a flat node: one walk answers both questions.
            D3DXPLANE own(0.0f, 0.0f, 0.0f, 0.0f);
            if (GetPlane(&own, 2)) {
                plane = own;
            }
        }
        return plane;
    };
    // Compares IDs because the same light can be listed by several ancestors and so arrive more
    // than once.
    const auto listed = [&out](const CVYRLight* light) {
        return std::any_of(out.begin(), out.end(), [light](const ACTIVE_LIGHT& entry) {
            return entry.pLight->GetID() == light->GetID();
        });
    };
    // Nearest first; a new light goes after entries at its distance. Directional entries carry
    // no distance and are passed over; the second directional kind stays after every point and
    // spot light.
    const auto insertByDistance = [&out](const ACTIVE_LIGHT& entry) {
        auto at = out.begin();
        for (; at != out.end(); ++at) {
            if (at->pLight->GetID() == entry.pLight->GetID()) {
                return;
            }
            const _VYRLIGHTTYPE type = at->pLight->GetType();
            if (type == _VYRLIGHTTYPE::Directional2 ||
                (type != _VYRLIGHTTYPE::Directional && at->fDistance > entry.fDistance)) {
                break;
            }
        }
        out.insert(at, entry);
    };

    for (CVYRLight* light : lights) {
        ACTIVE_LIGHT entry;
        entry.pLight = light;
        light->GetD3DLightInWorldSpace(&entry.WorldLight, true, nullptr);
        const _D3DLIGHT9& d = entry.WorldLight;
        const D3DXVECTOR3 position(d.Position.x, d.Position.y, d.Position.z);
        const D3DXVECTOR3 direction(d.Direction.x, d.Direction.y, d.Direction.z);
        switch (light->GetType()) {
            case _VYRLIGHTTYPE::Point:
                // Measured to the box and not to the centre, so a large node that the light
                // reaches only at its edge still counts. A distance equal to the range is
                // accepted.
                entry.fDistance = VYR_MinDistFromVtxToBound(position, box);
                if (entry.fDistance <= d.Range) {
                    insertByDistance(entry);
                }
                break;
            case _VYRLIGHTTYPE::Spot: {
                entry.fDistance = VYR_MinDistFromVtxToBound(position, box);
                if (entry.fDistance > d.Range) {
                    break;
                }
                D3DXVECTOR3 toNode = centre - position;
                D3DXVec3Normalize(&toNode, &toNode);
                D3DXVECTOR3 axis = direction;
                D3DXVec3Normalize(&axis, &axis);
                // Rounding can push the product just past 1, where acos gives NaN; the comparison
                // below would then fail and drop a light aimed straight at the node.
                const float cosine = std::clamp(D3DXVec3Dot(&toNode, &axis), -1.0f, 1.0f);
                // For a Theta of 0.5, a centre 0.8 radians off the axis is 0.3 beyond and
                // accepted, while one at 0.9 is 0.4 beyond and dropped.
                if (std::acos(cosine) - d.Theta <= kSpotMargin) {
                    insertByDistance(entry);
                }
                break;
            }
            case _VYRLIGHTTYPE::Directional: {
                // A plane is lit only from its front.
                const std::optional<D3DXPLANE>& front = frontPlane();
                // Light travelling against the normal gives a negative product. For a normal of
                // (0, 0, 1), direction (0, 0, -1) gives -1 and is kept; (0, 0, 1) gives 1 and is
                // dropped, as is grazing light at 0. A node without a plane takes light from any
                // side.
                const bool fromBehind =
                    front.has_value() &&
                    front->a * direction.x + front->b * direction.y + front->c * direction.z >
                        kBackLightLimit;
                if (!fromBehind && !listed(light)) {
                    out.push_back(entry);
                }
                break;
            }
            case _VYRLIGHTTYPE::Directional2: {
                // This kind has a position and lights only the half space ahead of it. From the
                // origin along +z, a centre at z = 5 is lit; one at z = -5, or exactly beside the
                // light, is not.
                const D3DXVECTOR3 toNode = centre - position;
                // It has no distance: it goes after every point and spot light.
                if (D3DXVec3Dot(&toNode, &direction) > 0.0f && !listed(light)) {
                    out.push_back(entry);
                }
                break;
            }
        }
    }
    return true;
}

// ---- Per-frame state -----------------------------------------------------------------------

void CVYRNode::ResetSceneGraphInitState() {
    // Cleared before the switch test, so a switch resets its own marks even though those below it
    // stay.
    m_bAniComputed = false;
    m_bShadowReportedUp = false;
    m_bShadowReportedDown = false;
    // The subtree of a switch keeps its marks.
    if (m_NodeType == NodeType::Switch) {
        return;
    }
    for (const auto& child : m_Children) {
        child->ResetSceneGraphInitState();
    }
}

// Expects the node's matrix on the stack, as NodeRenderScope leaves it. The context's rectangle is
// changed in place, and InternalRender restores it after the subtree.
void CVYRNode::ComputeClipRect() {
    CVYR& context = *gpVYR;
    D3DXMATRIX toView = context.m_MatrixStack.GetTop();
    if (context.m_bMirroring) {
        // The mirror works in world space, so it has to come after the node's placement and before
        // the view.
        D3DXMatrixMultiply(&toView, &toView, &context.m_MirrorMat);
    }
    const D3DXMATRIX view = context.GetViewMat();
    D3DXMatrixMultiply(&toView, &toView, &view);
    const D3DXMATRIX rotation = context.GetRotateMatForDevice();
    D3DXMATRIX projection;
    D3DXMatrixMultiply(&projection, &rotation, &context.m_DevProjMat);

    D3DXVECTOR3 points[BOUNDBOX::kCornerCount];
    for (int i = 0; i < BOUNDBOX::kCornerCount; ++i) {
        D3DXVECTOR3 inView;
        D3DXVec3TransformCoord(&inView, &m_BoundBox.m_Corner[i], &toView);
        // Corners behind the eye are brought just in front of it.
        if (inView.z < 0.0f) {
            // Dividing by a negative depth would throw the corner to the opposite side. With w
            // equal to z, a corner at x = 2, z = -4 would land at -0.5; moved to z = 0.1 it lands
            // at 20, and the rectangle widens on the correct side.
            inView.z = 0.1f;
        }
        D3DXVec3TransformCoord(&points[i], &inView, &projection);
    }
    D3DXVECTOR3 maximum;
    D3DXVECTOR3 minimum;
    VYR_GetMaxMinVtx(points, BOUNDBOX::kCornerCount, maximum, minimum);
    // The larger y is passed as the top edge, since y grows upwards after projection.
    const CRect extent(minimum.x, maximum.y, maximum.x, minimum.y);
    // Intersecting with the rectangle already in force means a nested node can only narrow what an
    // outer one allowed.
    context.m_ClipRect.IntersectRect(extent, context.m_ClipRect);
}

// ---- Water shading -------------------------------------------------------------------------

void CVYRNode::EnableWaterShade(bool on, bool recursive) {
    m_bWaterShade = on;
    // Switching on reaches the descendants through the context during the walk.
    if (!on && recursive) {
        for (const auto& child : m_Children) {
            child->EnableWaterShade(false, true);
        }
    }
}

void CVYRNode::SetWaterShadeScale(float scale, bool recursive) {
    // The scale counts only at a node whose m_bWaterShade is on, where the walk copies it into the
    // context; descendants without the flag use the one from above.
    m_WaterShadeScale = scale;
    if (recursive) {
        for (const auto& child : m_Children) {
            child->SetWaterShadeScale(scale, true);
        }
    }
}

}  // namespace vyr
