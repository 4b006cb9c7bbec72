// A water's frame: its lists into its two targets, the merge, then the surface.

#include <GLES2/gl2.h>

#include <cmath>
#include <optional>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/gl/state.h"
#include "vyr/gl/texture_prep.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/value_forms.h"
#include "vyr/node/reflection_pass.h"
#include "vyr/types/shape_render.h"
#include "vyr/types/water.h"
#include "vyr/util/clamped_sum.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

// The ripple turns at this rate, radians per second, and scales the lookup by kRippleScale (the
// shader takes it in byte units of the ripple texture).
constexpr float kRippleTurnRate = 2.0f * 4.9f;
constexpr float kRippleScale = 15.36f;
// The projective lookup into the targets keeps this margin inside each side.
constexpr float kTargetLookupScale = 0.47f;

// The plane carried by the inverse transpose of m, normalised; the plane as it was for a
// singular m.
D3DXPLANE CarryPlane(const D3DXPLANE& plane, const D3DXMATRIX& m) {
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &m) == nullptr) {
        return plane;
    }
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &inverse);
    D3DXPLANE out;
    D3DXPlaneTransform(&out, &plane, &transposed);
    D3DXPlaneNormalize(&out, &out);
    return out;
}

// Object space to clip space, as the mesh renderers draw.
D3DXMATRIX SurfaceMvp(const CVYR& context, const D3DXMATRIX& world) {
    return Product(Product(world, context.GetViewMat()),
                   Product(context.GetRotateMatForDevice(), context.m_DevProjMat));
}

// Each byte divided by 255, not multiplied by 1 / 255 as D3DXCOLOR(uint32_t) does: the two
// differ in the last bit for 126 of the 256 byte values.
D3DXCOLOR ArgbColour(uint32_t argb) {
    return D3DXCOLOR(static_cast<float>((argb >> 16) & 0xFFu) / 255.0f,
                     static_cast<float>((argb >> 8) & 0xFFu) / 255.0f,
                     static_cast<float>(argb & 0xFFu) / 255.0f,
                     static_cast<float>(argb >> 24) / 255.0f);
}

// What a pass into one of the water's own targets draws under, put back when it ends: the
// target's clear colour, depth writes, no scissor, every colour channel. The depth and stencil
// clear values are set for the pass and left.
class TargetPassState {
public:
    explicit TargetPassState(const D3DXCOLOR& clear)
        : m_ClearColour(clear.r, clear.g, clear.b, clear.a) {
        glClearDepthf(1.0f);
        glClearStencil(0);
    }

private:
    gl::ScopedClearColor m_ClearColour;
    gl::ScopedDepthWrite m_Depth{true};
    gl::ScopedScissorTest m_Scissor{false};
    gl::ScopedColorMask m_Colour{true, true, true, true};
};

// The whole target, in triangle-strip order: x, y, z, w, then u, v.
constexpr TexPixelQuad kTargetQuad{-1.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f,  //
                                   1.0f,  -1.0f, 0.0f, 1.0f, 1.0f, 0.0f,  //
                                   -1.0f, 1.0f,  0.0f, 1.0f, 0.0f, 1.0f,  //
                                   1.0f,  1.0f,  0.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

bool CVYRWater::RenderShape() {
    CVYR& context = *gpVYR;
    if (context.m_Pass == RenderPass::Shadow || context.m_Pass == RenderPass::ShadowTexture ||
        !m_bGeomValid) {
        return true;
    }
    CVYRMatrixStack& stack = context.m_MatrixStack;
    stack.MultMatrixLocal(m_OriGeomMatrix);
    if (context.m_bMirroring) {
        stack.MultMatrix(context.m_MirrorMat);
    }
    // Made again after a lost GL context, and for a water that was never given them.
    if (!m_FrameBuffer) {
        CreateGLResources();
    }

    GLint frameBuffer = 0;
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    glGetIntegerv(GL_VIEWPORT, viewport.data());

    const D3DXMATRIX world = stack.GetTop();
    SurfacePlane plane;
    plane.world = CarryPlane(m_WaterPlane, world);
    plane.clip = CarryPlane(m_WaterPlane,
                            Product(Product(world, context.GetViewMat()), context.m_DevProjMat));
    // The listed nodes are kept beyond the surface as the camera sees it: below it for what is
    // seen through it, and, once mirrored, for what it reflects. Whichever way the first
    // triangle winds, the camera lies on the plane's negative side.
    const D3DXMATRIX camera = context.GetCameraMat();
    const D3DXVECTOR3 eye(camera._41, camera._42, camera._43);
    if (D3DXPlaneDotCoord(&plane.world, &eye) > 0.0f) {
        plane.world = -plane.world;
        plane.clip = -plane.clip;
    }
    // A water drawn inside its own passes makes a plane of its own meanwhile.
    const ScopedValue framePlane(m_FramePlane, plane);

    bool showImage = false;
    if (HasRefraction() || HasReflection()) {
        // A water that lists itself, an ancestor or another water that lists it is drawn in its
        // tint while its own passes run, and so are waters nested beyond the bound.
        const SurfacePass pass(*this);
        if (pass.Entered() && m_bTargetUsable) {
            {
                const ScopedSurfaceClip clip(m_FramePlane);
                if (HasRefraction()) {
                    RenderRefraction();
                }
                if (HasReflection()) {
                    RenderReflection();
                }
            }
            MergeTexture();
            showImage = true;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameBuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    RenderWaterSurface(showImage);
    return true;
}

void CVYRWater::BindTarget(GLuint colour) const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_FrameBuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              m_DepthStencilRB.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_DepthStencilRB.Get());
    glViewport(0, 0, m_TargetSize[0], m_TargetSize[1]);
}

bool CVYRWater::RenderRefraction() {
    BindTarget(m_RefractionTex.Get());
    const TargetPassState state(ArgbColour(m_TargetClearColor));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    RenderWaterSurfaceIntoStencil();
    DrawList(m_UnderWaterObjs, false);
    return true;
}

bool CVYRWater::RenderReflection() {
    BindTarget(m_ReflectionTex.Get());
    const TargetPassState state(ArgbColour(m_TargetClearColor));
    // The refraction pass of this frame left the surface's mark in the shared stencil buffer.
    if (HasRefraction()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderWaterSurfaceIntoStencil();
    }
    DrawList(m_AboveWaterObjs, true);
    return true;
}

void CVYRWater::DrawList(std::vector<NODE_INFO>& list, bool mirrored) {
    CVYR& context = *gpVYR;
    gl::ScopedStencil stencil(true);
    stencil.Func(GL_EQUAL, kSurfaceMark, 0xFF).Op(GL_KEEP, GL_KEEP, GL_KEEP);
    const gl::ScopedDepthTest depthTest(true);
    const gl::ScopedDepthFunc depthFunc(GL_LESS);
    // The opaque pass draws unblended; the transparent one sets its own blending.
    const gl::ScopedBlend blend(false);
    // A mirror seen in a mirror stays right: the reflection follows the one in force.
    std::optional<ScopedMirroring> mirror;
    if (mirrored) {
        mirror.emplace(m_FramePlane.world, true, std::nullopt);
    }
    CVYRMatrixStack& stack = context.m_MatrixStack;
    const ScopedStackLevel level(stack);
    stack.LoadMatrix(context.m_BaseMatrix);
    SurfaceListStyle style;
    style.bShadowPass = false;
    style.bNoHMapData = true;
    style.bFreezeLightMaps = true;
    VYR_RenderSurfaceList(list, style);
    VYR_CHECK_GL_ERROR();
}

bool CVYRWater::MergeTexture() {
    if (!HasRefraction()) {
        return true;
    }
    CVYR& context = *gpVYR;
    const int32_t program = context.m_ColorTexPixelProg;
    if (!context.IsProgramUsable(program, ProgramSlot::ColorTexPixel)) {
        return true;
    }
    BindTarget(m_ReflectionTex.Get());
    const gl::ScopedBlend blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const gl::ScopedDepthTest depthTest(false);
    const gl::ScopedStencil stencil(false);
    const gl::ScopedScissorTest scissor(false);
    const gl::ScopedCull cull(false);
    const gl::ScopedColorMask colour(true, true, true, true);
    context.UseProgram(program);
    VYR_SetUniform(context, program, UniformId::FactorColor, ArgbColour(m_WaterColor));
    TexPixelProgram merge;
    merge.program = context.Programs().Name(program);
    merge.baseTexLocation = context.GetUniformLocation(program, UniformId::BaseTex);
    DrawTexPixelQuad(merge, m_RefractionTex.Get(), kTargetQuad);
    glUseProgram(0);
    VYR_CHECK_GL_ERROR();
    return true;
}

bool CVYRWater::RenderWaterSurfaceIntoStencil() {
    CVYR& context = *gpVYR;
    const int32_t program = context.m_RenderToStencilProg;
    GEOM_DRAW_INFO geometry;
    if (!context.IsProgramUsable(program, ProgramSlot::RenderToStencil) ||
        !GetGeomInfo(geometry, false, 1)) {
        return true;
    }
    const gl::ScopedDepthWrite depth(false);
    gl::ScopedStencil stencil(true);
    stencil.Func(GL_ALWAYS, kSurfaceMark, 0xFF).Op(GL_KEEP, GL_KEEP, GL_REPLACE).WriteMask(0xFF);
    const gl::ScopedColorMask colour(false, false, false, false);
    // Both faces: the mark must not depend on the side the target's camera sees.
    const gl::ScopedCull cull(false);
    context.UseProgram(program);
    VYR_SetUniform(context, program, UniformId::MvpMatrix,
                   SurfaceMvp(context, context.m_MatrixStack.GetTop()));
    VYR_DrawGeometry(geometry, 0);
    VYR_CHECK_GL_ERROR();
    return true;
}

bool CVYRWater::RenderWaterSurface(bool showImage) {
    CVYR& context = *gpVYR;
    const float t = context.m_TotalTime;
    if (t > 0.0f) {
        const float a = kRippleTurnRate * t;
        m_WaterBumpMatrix._11 = kRippleScale * std::cos(a);
        m_WaterBumpMatrix._12 = -kRippleScale * std::sin(a);
        m_WaterBumpMatrix._21 = kRippleScale * std::sin(a);
        m_WaterBumpMatrix._22 = kRippleScale * std::cos(a);
    }
    const D3DXMATRIX mvp = SurfaceMvp(context, context.m_MatrixStack.GetTop());
    GEOM_DRAW_INFO geometry;
    if (GetGeomInfo(geometry, false, 1) && geometry.vbo != 0 && geometry.ibo != 0) {
        const D3DXCOLOR tint = ArgbColour(m_WaterColor);
        const gl::ScopedBlend blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Water is seen from either side, also in its own reflection, where the mirror keeps
        // the surface's winding but flips the culled face.
        const gl::ScopedCull cull(false);
        if (!showImage) {
            // Without an image the surface is its tint, with the ripples blended over it.
            const int32_t flat = context.m_NoLightVtxProg;
            if (context.IsProgramUsable(flat, ProgramSlot::NoLightVtx)) {
                context.UseProgram(flat);
                VYR_SetUniform(context, flat, UniformId::FactorColor, tint);
                VYR_SetUniform(context, flat, UniformId::MvpMatrix, mvp);
                VYR_DrawGeometry(geometry, 0);
                VYR_CHECK_GL_ERROR();
            }
        }
        const int32_t program = context.m_BumpWaterProg;
        if (context.IsProgramUsable(program, ProgramSlot::BumpWater)) {
            context.UseProgram(program);
            VYR_SetUniform(context, program, UniformId::FactorColor, tint);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m_BumpTex.Get());
            VYR_SetUniform(context, program, UniformId::BumpMap, GLint{0});
            const D3DXCOLOR coefficients(m_WaterBumpMatrix._11, m_WaterBumpMatrix._21,
                                         m_WaterBumpMatrix._12, m_WaterBumpMatrix._22);
            VYR_SetUniform(context, program, UniformId::BumpCoeff, coefficients);
            VYR_SetUniform(context, program, UniformId::bReflectMap, GLint{showImage ? 1 : 0});
            if (showImage) {
                // After a merge the reflection target holds both images.
                const bool merged = HasRefraction() && HasReflection();
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, HasRefraction() && !merged ? m_RefractionTex.Get()
                                                                        : m_ReflectionTex.Get());
                VYR_SetUniform(context, program, UniformId::ReflectMap, GLint{1});
                if (HasRefraction()) {
                    glDisable(GL_BLEND);
                } else {
                    glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
                }
            }
            D3DXMATRIX scaling;
            D3DXMATRIX translation;
            D3DXMatrixScaling(&scaling, kTargetLookupScale, kTargetLookupScale, 1.0f);
            D3DXMatrixTranslation(&translation, 0.5f, 0.5f, 0.0f);
            VYR_SetUniform(context, program, UniformId::MatObjToTex,
                           Product(Product(mvp, scaling), translation));
            VYR_SetUniform(context, program, UniformId::MvpMatrix, mvp);
            VYR_DrawGeometry(geometry, 0);
            VYR_CHECK_GL_ERROR();
        }
    }
    // What the unit holds, not the count the file stored for it.
    context.m_TriangleCount = VYR_ClampedSum(context.m_TriangleCount, geometry.triCount);
    return true;
}

}  // namespace vyr
