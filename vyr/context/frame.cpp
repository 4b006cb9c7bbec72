/*
 * Runs a frame from a fixed GL starting state through the scene's drawing, and replays queued
 * transparent shapes. RenderEx goes through RenderVYR, which sets that state and calls Render
 * between RenderBegin, which resets per-frame members, and RenderEnd. Shapes queued by
 * AddNodeToTransShapeList are drawn later by RenderTransShapeList under the state captured with
 * them. SaveGLStates and RestoreGLStates carry the host's GL state across drawing; RenderVYR
 * itself calls neither, so the pairing is left to the caller.
 */
#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/gl/state.h"
#include "vyr/math/color_types.h"
#include "vyr/node/node.h"
#include "vyr/types/shape.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"
#include "vyr/util/scoped_value.h"
#include "vyr/util/transform_array.h"

namespace vyr {

// ---- Frame entry ---------------------------------------------------------------------------

bool CVYR::RenderEx() {
    return RenderVYR();
}

// The pre-render hook runs after the GL defaults are set, so its GL changes reach the drawing, and
// before RenderBegin compares the camera matrices. The post-render hook runs before RenderEnd
// clears m_ReportedLights. The result is a constant true, whatever GL reports.
bool CVYR::RenderVYR() {
    // The host has cleared; these are the values a clear inside the frame would use.
    const D3DXCOLOR background(m_BkColor);
    glClearColor(background.r, background.g, background.b, background.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    // A fragment at equal depth fails GL_LESS, so of two surfaces at the same depth the first one
    // drawn stays.
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    // Opaque meshes replace what lies behind them; the passes that blend turn it on themselves.
    glDisable(GL_BLEND);
    if (m_pfnPreRender != nullptr) {
        m_pfnPreRender();
    }
    RenderBegin();
    Render();
    VYR_CHECK_GL_ERROR();
    if (m_pfnPostRender != nullptr) {
        m_pfnPostRender();
    }
    RenderEnd();
    return true;
}

void CVYR::SaveGLStates() {
    GL_STATE_SAVE& s = m_GLSave;
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.Program);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.ArrayBuffer);
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    // Without the clear, a second save with 16 attributes would leave 32 entries, and the restore
    // would read the 16 old ones at the front.
    s.AttribEnabled.clear();
    for (GLint location = 0; location < attributes; ++location) {
        GLint enabled = GL_FALSE;
        glGetVertexAttribiv(static_cast<GLuint>(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED,
                            &enabled);
        s.AttribEnabled.push_back(enabled != GL_FALSE);
    }
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &s.ElementArrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.ActiveTexture);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.Texture2D);
    glGetIntegerv(GL_VIEWPORT, s.Viewport.data());
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.ClearColor.data());
    glGetIntegerv(GL_SCISSOR_BOX, s.ScissorBox.data());
    s.bScissorTest = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_CULL_FACE_MODE, &s.CullFaceMode);
    s.bDepthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    s.bBlend = glIsEnabled(GL_BLEND) == GL_TRUE;
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.BlendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.BlendDst);
    m_bGLStateSaved = true;
}

namespace {

void SetCapability(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

// The flag is dropped at the end, so one save serves one restore; a second call logs and changes
// nothing.
void CVYR::RestoreGLStates() {
    if (!m_bGLStateSaved) {
        VYR_LOG_ERR("Not call SaveGLStates() first before calling RestoreGLStates()!");
        return;
    }
    const GL_STATE_SAVE& s = m_GLSave;
    SetCapability(GL_BLEND, s.bBlend);
    glBlendFunc(static_cast<GLenum>(s.BlendSrc), static_cast<GLenum>(s.BlendDst));
    glViewport(s.Viewport[0], s.Viewport[1], s.Viewport[2], s.Viewport[3]);
    glClearColor(s.ClearColor[0], s.ClearColor[1], s.ClearColor[2], s.ClearColor[3]);
    SetCapability(GL_SCISSOR_TEST, s.bScissorTest);
    SetCapability(GL_DEPTH_TEST, s.bDepthTest);
    glScissor(s.ScissorBox[0], s.ScissorBox[1], s.ScissorBox[2], s.ScissorBox[3]);
    glCullFace(static_cast<GLenum>(s.CullFaceMode));
    glUseProgram(static_cast<GLuint>(s.Program));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(s.ArrayBuffer));
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    // The inner max keeps a negative value from becoming a huge size_t, and the outer min keeps
    // the loop inside the saved list: 16 attributes with 8 saved gives 8.
    const auto count =
        std::min(static_cast<size_t>(std::max(attributes, 0)), s.AttribEnabled.size());
    for (size_t location = 0; location < count; ++location) {
        if (s.AttribEnabled[location]) {
            glEnableVertexAttribArray(static_cast<GLuint>(location));
        } else {
            glDisableVertexAttribArray(static_cast<GLuint>(location));
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(s.ElementArrayBuffer));
    // glBindTexture acts on the active unit, and the saved binding was read from the unit active
    // at the save, so that unit is selected first.
    glActiveTexture(static_cast<GLenum>(s.ActiveTexture));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.Texture2D));
    m_bGLStateSaved = false;
}

// ---- Frame bracket -------------------------------------------------------------------------

void CVYR::RenderBegin() {
    m_TriangleCount = 0;
    m_bHMapDataValid = HMap_IncludeValidData();
    m_CurLightList.clear();
    ResetSceneGraphInitState();
    m_ReflectionCount = 0;
    m_OutlineCount = 0;
    // The comparison must come before the copy below; after it the two matrices would be equal and
    // no camera change could be seen.
    m_bCameraChanged = !VYR_CompareMatrix(m_PrevCameraMat, m_CameraMat, 0.01f);
    m_PrevCameraMat = m_CameraMat;
    RecalculateBound();
    if (m_bOccluderClip) {
        BuildOccluderList();
    }
}

void CVYR::RenderEnd() {
    m_ReportedLights.clear();
}

// The draw happens later, when the current matrix, lights and water state may have changed, so
// they are stored with the shape now.
void CVYR::AddNodeToTransShapeList(CVYRShape* shape) {
    if (shape == nullptr) {
        return;
    }
    m_TransShapes.Push(shape, m_CurLightList, m_MatrixStack.GetTop(), m_bWaterShading,
                       m_WaterShadingFactor, shape->GetNodeType() == NodeType::Water);
}

// With depth writes off, these shapes do not hide each other, while the depth test can still hide
// them behind opaque ones. Blending depends on order, hence the sort. At alpha 0.25, a source of
// 0.8 over 0.4 gives 0.2 + 0.3 = 0.5.
void CVYR::RenderTransShapeList(const TransPassStyle& style) {
    const ScopedValue pass(m_Pass, RenderPass::Transparent);
    const gl::ScopedDepthWrite depth(false);
    const gl::ScopedBlend blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_MatrixStack.Push();
    m_TransShapes.SortByDepth(style.bWaterFirst ? m_TransShapes.WaterCount() : 0);
    // A surface drawn by this pass runs its own at the next level, with a store of its own.
    std::vector<CVYRLight*>& savedLights = NestedStore().transLights;
    savedLights.assign(m_CurLightList.begin(), m_CurLightList.end());
    for (size_t position = 0; position < m_TransShapes.Size(); ++position) {
        const TRANS_SHAPE_INFO& entry = m_TransShapes[position];
        CVYRShape* shape = entry.pShape;
        m_MatrixStack.LoadMatrix(entry.WorldMat);
        m_CurLightList.assign(entry.ActiveLights.begin(), entry.ActiveLights.end());
        // These guards put the water values back after each entry, so one entry's shading does not
        // leak into the next.
        const ScopedValue waterShade(m_bWaterShading);
        const ScopedValue waterFactor(m_WaterShadingFactor);
        if (style.bApplyWaterShade) {
            m_bWaterShading = entry.bWaterShade;
            m_WaterShadingFactor = entry.WaterShadeScale;
        }
        shape->PreRenderShape();
        shape->RenderShape();
        if (style.pfnAfterEach != nullptr) {
            style.pfnAfterEach(*this);
        }
    }
    // The lights and the matrix have no scope guard: an early return added to the loop would leave
    // the last entry's in place.
    m_CurLightList.assign(savedLights.begin(), savedLights.end());
    m_MatrixStack.Pop();
}

// The level is the number of active surface passes: 0 outside them, 1 inside the first. It changes
// as passes start and end, so a caller keeps the reference it fetched at its own level.
CVYR::NestedPassStore& CVYR::NestedStore() {
    const size_t level = m_SurfacePasses.active.size();
    VYR_ASSERT(level < m_NestedPassStores.size());  // SurfacePass bounds the nesting
    return m_NestedPassStores[level];
}

// ---- Limits and switches -------------------------------------------------------------------

void CVYR::SetMaxHMapShadowLights(int32_t count) {
    m_MaxHMapShadowLights = std::min(count, kShadowSlots);
}

void CVYR::SetMaxShadowVolumeLights(int32_t count) {
    m_MaxShadowVolumeLights = std::min(count, kShadowSlots);
}

// The count is at least 2: 1, 0 and -5 all become 2, while 3 stays 3.
void CVYR::SetMaxReflectionLoopCount(int32_t count) {
    m_MaxReflectionLoopCount = count > 1 ? count : 2;
}

void CVYR::StopGenerateAllLightMap(bool stop) {
    m_bStopGenerateAllLightMap = stop;
    if (stop) {
        // Every mesh drops its light map and rebuilds it once generation is allowed again.
        ResetNodeVisited();
        ReportLightChanged();
    }
}

bool CVYR::InvalidateDeviceObjects() {
    CVYRNode::InvalidateDeviceObjects();
    return true;
}

}  // namespace vyr
