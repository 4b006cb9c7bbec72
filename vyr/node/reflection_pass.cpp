/*
 * Lets mirrors and water draw other nodes from inside a running frame, working on the global
 * context that the outer walk is still using. The guards change context fields on construction and
 * put them back on destruction, so they must end in reverse order of their making.
 * VYR_RenderSurfaceList sets the outer queue and lights aside, then runs its passes over the list.
 * For each entry VYR_RenderSurfaceNode rebuilds the matrix and lights that a walk from the render
 * root would have given it.
 */
#include "vyr/node/reflection_pass.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <utility>

#include "vyr/context/context.h"
#include "vyr/gl/state.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/node/node.h"
#include "vyr/types/light.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

// ---- The pass guard ------------------------------------------------------------------------

SurfacePass::SurfacePass(const CVYRNode& surface) {
    CVYR* context = gpVYR;
    if (context == nullptr || IsActive(surface)) {
        return;
    }
    SurfacePassStack& passes = context->m_SurfacePasses;
    // With three passes running, a fourth surface is refused here, before it can use up any of the
    // nested budget.
    if (passes.active.size() >= static_cast<size_t>(kMaxSurfaceNesting)) {
        return;
    }
    // The counter restarts only with an outermost pass and is not lowered when a nested one ends,
    // so it bounds the total and not the depth. A mirror that shows 40 others one after another
    // gets 32 of them entered; the last 8 are refused.
    if (passes.active.empty()) {
        passes.nestedPasses = 0;
    } else {
        if (passes.nestedPasses >= kMaxNestedSurfacePasses) {
            return;
        }
        ++passes.nestedPasses;
    }
    // The push and the flag go together: a refused pass leaves the flag false, and its destructor
    // then pops nothing.
    passes.active.push_back(&surface);
    m_bEntered = true;
}

SurfacePass::~SurfacePass() {
    if (m_bEntered && gpVYR != nullptr) {
        // Removes the last entry without checking whose it is, which is right only while passes
        // end innermost first.
        gpVYR->m_SurfacePasses.active.pop_back();
    }
}

// Compares addresses, so two different surfaces with the same content do not block each other.
bool SurfacePass::IsActive(const CVYRNode& surface) {
    if (gpVYR == nullptr) {
        return false;
    }
    const std::vector<const CVYRNode*>& active = gpVYR->m_SurfacePasses.active;
    return std::find(active.begin(), active.end(), &surface) != active.end();
}

// ---- Clip plane and mirroring --------------------------------------------------------------

ScopedSurfaceClip::ScopedSurfaceClip(const SurfacePlane& plane) {
    CVYR& context = *gpVYR;
    m_SavedSwitch = std::exchange(context.m_bClipPlane, uint8_t{1});
    m_SavedWorld = std::exchange(context.m_WorldClipPlane, plane.world);
    m_SavedClip = std::exchange(context.m_ClipSpaceClipPlane, plane.clip);
}

ScopedSurfaceClip::~ScopedSurfaceClip() {
    CVYR& context = *gpVYR;
    context.m_bClipPlane = m_SavedSwitch;
    context.m_WorldClipPlane = m_SavedWorld;
    context.m_ClipSpaceClipPlane = m_SavedClip;
}

ScopedMirroring::ScopedMirroring(const D3DXPLANE& worldPlane, bool compose,
                                 std::optional<float> factor) {
    CVYR& context = *gpVYR;
    m_SavedMatrix = context.m_MirrorMat;
    m_SavedFlag = context.m_bMirroring;
    m_SavedFactor = context.m_CurReflectionFactor;
    D3DXMATRIX reflect;
    D3DXMatrixReflect(&reflect, &worldPlane);
    if (compose) {
        // With row vectors the left matrix acts first: the outer mirror, then this one. For
        // mirrors at x = 0 and then x = 5, a point at 1 goes to -1 and on to 11; the other order
        // would give -9.
        D3DXMatrixMultiply(&context.m_MirrorMat, &context.m_MirrorMat, &reflect);
    } else {
        context.m_MirrorMat = reflect;
    }
    context.m_bMirroring = true;
    // Without a factor the one already in force stays, so a nested mirror can keep that of the
    // outer one.
    if (factor.has_value()) {
        context.m_CurReflectionFactor = std::clamp(*factor, 0.0f, 1.0f);
    }
    // The face is read from GL because an outer mirror may have flipped it already. Two
    // reflections restore the winding, and BACK to FRONT to BACK follows that.
    glGetIntegerv(GL_CULL_FACE_MODE, &m_SavedCullFace);
    glCullFace(m_SavedCullFace == GL_BACK ? GL_FRONT : GL_BACK);
}

ScopedMirroring::~ScopedMirroring() {
    CVYR& context = *gpVYR;
    glCullFace(static_cast<GLenum>(m_SavedCullFace));
    context.m_CurReflectionFactor = m_SavedFactor;
    context.m_bMirroring = m_SavedFlag;
    context.m_MirrorMat = m_SavedMatrix;
}

// ---- Drawing a list ------------------------------------------------------------------------

namespace {

// Each resolved node of the list in turn. Entries that no longer resolve are dropped (with any
// equal ones later in the list), except while a scene file loads.
template <class Step>
void ForEachListed(std::vector<NODE_INFO>& list, bool prune, const Step& step) {
    CVYR& context = *gpVYR;
    // The size is read again on each turn because entries can vanish during the loop.
    for (size_t i = 0; i < list.size();) {
        CVYRNode* node = VYR_GetSafeNodePtr(list[i]);
        if (node == nullptr) {
            if (prune && !context.m_bLoading) {
                // A copy is needed: erase shifts the elements while it compares, so a reference
                // into the list would change its value midway.
                const NODE_INFO gone = list[i];
                // The index stays, as the next entry has moved into this slot. With X gone, A X B
                // X becomes A B and index 1 now names B.
                std::erase(list, gone);
            } else {
                ++i;
            }
            continue;
        }
        step(node);
        ++i;
    }
}

}  // namespace

bool VYR_RenderSurfaceList(std::vector<NODE_INFO>& list, const SurfaceListStyle& style) {
    CVYR& context = *gpVYR;
    // The list's nodes queue their own transparent meshes; the outer queue waits meanwhile in
    // this level's store, whose storage the list's queue had the last time.
    CVYR::NestedPassStore& store = context.NestedStore();
    // Emptied before the swap, so that the list starts with no meshes left over from an earlier
    // use of this level.
    store.transShapes.Clear();
    std::swap(store.transShapes, context.m_TransShapes);
    const ScopeExit restoreQueue([&] { std::swap(store.transShapes, context.m_TransShapes); });
    std::vector<CVYRLight*>& savedLights = store.surfaceLights;
    // A copy is kept because VYR_RenderSurfaceNode clears the current list for each node, while
    // the outer walk still has to remove its own lights from the end of it.
    savedLights.assign(context.m_CurLightList.begin(), context.m_CurLightList.end());
    const ScopeExit restoreLights(
        [&] { context.m_CurLightList.assign(savedLights.begin(), savedLights.end()); });
    const ScopedValue pass(context.m_Pass, RenderPass::Normal);
    const ScopedValue hmapData(context.m_bHMapDataValid,
                               style.bNoHMapData ? false : context.m_bHMapDataValid);
    const auto afterEach = [&context, &style] {
        if (style.pfnAfterEach != nullptr) {
            style.pfnAfterEach(context);
        }
    };

    {
        // Joined with the present value so that a freeze set further out is not lifted here. The
        // block ends the freeze before the shadow pass.
        const ScopedValue freeze(context.m_bStopRefreshLightmap,
                                 style.bFreezeLightMaps || context.m_bStopRefreshLightmap);
        ForEachListed(list, true, [&](CVYRNode* node) {
            VYR_RenderSurfaceNode(node);
            afterEach();
        });
    }
    VYR_CHECK_GL_ERROR();

    if (style.bShadowPass) {
        context.m_Pass = RenderPass::Shadow;
        const gl::ScopedDepthWrite depth(false);
        const gl::ScopedBlend blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The opaque walk has already pruned this list, so this one leaves it as it stands.
        ForEachListed(list, false, [&](CVYRNode* node) {
            VYR_RenderSurfaceNode(node);
            afterEach();
        });
        VYR_CHECK_GL_ERROR();
    }

    // Every queued mesh by depth: inside a surface's pass water gets no place of its own, and
    // the entries' water shading is not applied.
    CVYR::TransPassStyle transparent;
    transparent.bWaterFirst = false;
    transparent.bApplyWaterShade = false;
    transparent.pfnAfterEach = style.pfnAfterEach;
    context.RenderTransShapeList(transparent);
    VYR_CHECK_GL_ERROR();
    return true;
}

bool VYR_RenderSurfaceNode(CVYRNode* node) {
    CVYR& context = *gpVYR;
    if (node == nullptr) {
        return true;
    }
    std::vector<CVYRLight*>& lights = context.m_CurLightList;
    lights.clear();
    D3DXMATRIX placement;
    D3DXMatrixIdentity(&placement);
    bool underRoot = false;
    // Starts at the parent because InternalRender adds the node's own matrix and lights. It
    // follows that the render root itself, when listed, never meets itself here and is not drawn.
    for (CVYRNode* ancestor = node->GetParent(); ancestor != nullptr;
         ancestor = ancestor->GetParent()) {
        D3DXMATRIX matrix;
        // Inner matrices act first: with a parent that moves by 1 and a grandparent that scales by
        // 2, the origin lands at 2.
        D3DXMatrixMultiply(&placement, &placement, ancestor->GetMatrix(&matrix, true));
        ForEachListed(ancestor->m_LightList, true, [&lights](CVYRNode* listed) {
            if (auto* light = dynamic_cast<CVYRLight*>(listed); light != nullptr && light->IsON()) {
                // Inserted at the front, so the lights of outer ancestors come before those of
                // inner ones, as in the ordinary walk.
                lights.insert(lights.begin(), light);
            }
        });
        // Tested after the root's matrix and lights are taken in, since the root's own count too;
        // anything above it does not.
        if (ancestor == context.m_pRenderRoot) {
            underRoot = true;
            break;
        }
    }
    if (!underRoot) {
        return true;
    }
    CVYRMatrixStack& stack = context.m_MatrixStack;
    const ScopedStackLevel level(stack);
    // Applied from the local side, so the placement acts first and the matrix already on the stack
    // last.
    stack.MultMatrixLocal(placement);
    node->InternalRender();
    return true;
}

}  // namespace vyr
