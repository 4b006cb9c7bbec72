/*
 * Prepares what a mesh needs before its own draw: a current light map and, for a mirror, an image
 * of the nodes it reflects. The mirror plane is taken from the mesh's first triangle, and the
 * nodes in m_ReflectList are then drawn against it into the context's reflection target. The
 * outcome is kept in m_bReflectionImage, so PreRenderShape has to run before RenderShape. A
 * separate method draws the bare geometry for the stencil buffer.
 */
#include <GLES2/gl2.h>

#include <optional>

#include "vyr/context/context.h"
#include "vyr/context/geometry_shadow.h"
#include "vyr/gl/state.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/types/shape.h"
#include "vyr/types/shape_render.h"
#include "vyr/util/gl_error.h"

namespace vyr {

HVYRRET CVYRShape::PreRenderShape() {
    const CVYR& context = *gpVYR;
    if (context.m_bLoading) {
        return HVYRRET::Ok;
    }
    // A baking that fails is tried again on the next draw; the mesh draws meanwhile, without a
    // mirror image of this frame.
    if (const HVYRRET baked = RefreshLightMap(); baked != HVYRRET::Ok) {
        m_bReflectionImage = false;
        return baked;
    }
    if (!m_bReflection || m_bReflectionInherited || !m_bReflectionDirty ||
        context.m_Pass == RenderPass::ShadowTexture) {
        m_bReflectionImage = false;
        return HVYRRET::Ok;
    }
    RunReflectionPass();
    return HVYRRET::Ok;
}

// One triangle stands for the whole mesh, so a mirror is taken to be flat. The plane is in the
// mesh's own space. For corners (0,0,0), (1,0,0), (0,1,0) the swapped order gives the normal
// (0,0,-1). On failure the plane is left untouched.
bool CVYRShape::GetMirrorPlane(D3DXPLANE& plane) {
    GEOMETRY_UNIT unit;
    if (!GetGeomUnit(unit)) {
        return false;
    }
    const ShadowData shadow(unit);
    int32_t corners[3];
    if (shadow.TriangleCount() < 1 || !shadow.Corners(0, corners)) {
        return false;
    }
    const D3DXVECTOR3 p0 = shadow.Position(corners[0]);
    const D3DXVECTOR3 p1 = shadow.Position(corners[1]);
    const D3DXVECTOR3 p2 = shadow.Position(corners[2]);
    // Against the triangle's winding: the reflected side is the kept one.
    D3DXPlaneFromPoints(&plane, &p0, &p2, &p1);
    D3DXPlaneNormalize(&plane, &plane);
    return true;
}

bool CVYRShape::GenerateReflectionTex() {
    CVYR& context = *gpVYR;
    if (context.m_bLoading) {
        return true;
    }
    // The plane comes from the mesh's geometry: without it the mirror shows no reflection.
    D3DXPLANE plane(0.0f, 0.0f, 0.0f, 0.0f);
    if (!m_ReflectList.empty() && !GetMirrorPlane(plane)) {
        m_bReflectionImage = false;
        return true;
    }
    // A mirror seen inside another draws into the target the outer one has already bound;
    // switching or clearing there would lose the outer image.
    const bool outermost = context.m_ReflectionLevel <= 1;
    if (outermost) {
        context.SwitchRTtoReflectionRT();
        context.ClearReflectionRT();
    }
    VYR_CHECK_GL_ERROR();
    bool made = true;
    if (!m_ReflectList.empty()) {
        CVYRMatrixStack& stack = context.m_MatrixStack;
        const ScopedStackLevel level(stack);
        stack.MultMatrixLocal(m_OriGeomMatrix);
        if (m_bBillboard) {
            stack.MultMatrix(m_BillboardMatrix);
        }
        // Inside a mirror the mirror itself is seen mirrored.
        stack.MultMatrix(context.m_MirrorMat);
        made = DrawMirrorPass(plane);
    }
    if (outermost) {
        context.RestoreRTtoBackBuffer();
    }
    // With an empty list made stays true, and an outermost mirror then shows the cleared target.
    m_bReflectionImage = made;
    return true;
}

// The caller must have made the program current and put the mesh's world matrix on top of the
// stack.
void CVYRShape::RenderShapeToStencilBuffer(int program) {
    CVYR& context = *gpVYR;
    std::optional<gl::ScopedCull> cull;
    if (m_RenderState[1] == kCullTwoSided) {
        cull.emplace(false);
    }
    D3DXMATRIX mvp = context.m_MatrixStack.GetTop();
    const D3DXMATRIX view = context.GetViewMat();
    D3DXMatrixMultiply(&mvp, &mvp, &view);
    D3DXMATRIX projection;
    const D3DXMATRIX rotation = context.GetRotateMatForDevice();
    D3DXMatrixMultiply(&projection, &rotation, &context.m_DevProjMat);
    D3DXMatrixMultiply(&mvp, &mvp, &projection);
    VYR_SetUniform(context, program, UniformId::MvpMatrix, mvp);
    GEOM_DRAW_INFO geometry;
    GetGeomInfo(geometry, false, 1);
    if (geometry.vbo != 0 && geometry.ibo != 0) {
        VYR_DrawGeometry(geometry, 0);
    }
    cull.reset();
    VYR_CHECK_GL_ERROR();
}

}  // namespace vyr
