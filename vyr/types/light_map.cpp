#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/colour_target.h"
#include "vyr/gl/state.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/matrix_stack.h"
#include "vyr/math/value_forms.h"
#include "vyr/types/light_map_bake.h"
#include "vyr/types/shape.h"
#include "vyr/types/shape_render.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

constexpr uint32_t kQuadFormat = 18;  // position and normal

// The auxiliary quad at z = -1, facing +z; the baking matrix places it before the camera.
struct QuadVertex {
    float x, y, z;
    float nx, ny, nz;
};
static_assert(sizeof(QuadVertex) == 24);
constexpr QuadVertex kQuadVertices[4] = {{-1.0f, 1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
                                         {-1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
                                         {1.0f, 1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
                                         {1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f}};
constexpr unsigned kQuadIndices[6] = {0, 1, 2, 1, 3, 2};

D3DXMATRIX NormalMatrix(const D3DXMATRIX& m) {
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &m) == nullptr) {
        D3DXMatrixIdentity(&inverse);
    }
    D3DXMATRIX out;
    D3DXMatrixTranspose(&out, &inverse);
    return out;
}

// Red, green and blue scaled; alpha kept.
_D3DCOLORVALUE Scaled(const _D3DCOLORVALUE& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

bool IsPowerOfTwo(int32_t side) {
    return side > 0 && (side & (side - 1)) == 0;
}

bool AnyColourWritten() {
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    return mask[0] != GL_FALSE || mask[1] != GL_FALSE || mask[2] != GL_FALSE;
}

}  // namespace

HVYRRET CVYRShape::RefreshLightMap() {
    const CVYR& context = *gpVYR;
    if (!m_bLightMapDirty || !m_bLightEffect || !UsesLightMap() || context.m_bLoading ||
        context.m_Pass == RenderPass::ShadowTexture || m_ShowMode != kShowNormal) {
        return HVYRRET::Ok;
    }
    if (context.m_bStopRefreshLightmap || (context.m_bStopGenerateAllLightMap && m_bStopLightMap)) {
        return HVYRRET::Ok;
    }
    // A pass that writes no colour (a stencil mark) is no place to draw the mesh, nor to bake.
    if (!AnyColourWritten()) {
        return HVYRRET::Ok;
    }
    return GenerateLightMap();
}

HVYRRET CVYRShape::GenerateLightMap() {
    return GenerateLightMapForDx9();
}

bool CVYRShape::InitLightMapShape() {
    if (m_bLightMap && m_pLightMapShape == nullptr) {
        m_pLightMapShape =
            std::make_unique<CVYRShape>(kQuadVertices, 4, kQuadFormat, kQuadIndices, 6);
    }
    return true;
}

bool CVYRShape::ActivateLightForLightMap(int /*first*/, int /*last*/) const {
    return !m_ActiveLights.empty();
}

HVYRRET CVYRShape::GenerateLightMapForDx9() {
    CVYR& context = *gpVYR;
    // The auxiliary quad joins the geometry pool first: nothing below holds a pool entry.
    InitLightMapShape();
    GEOMETRY_UNIT unit;
    if (!GetGeomUnit(unit)) {
        return HVYRRET::Failed;
    }
    // Everything is taken from the node's place in the tree, not from the stack of the pass
    // that happens to draw it first, so the map is the same wherever it is baked.
    D3DXMATRIX nodeWorld;
    GetMatrixInWorldSpace(&nodeWorld, true);
    const D3DXMATRIX world = Product(m_OriGeomMatrix, nodeWorld);
    m_LightMapNormal = VYR_LightMapNormal(unit, world);
    if (m_bActiveLightsDirty) {
        // The list is chosen under the node's world matrix, as for a mesh lit by its lights:
        // its box already holds the original geometry matrix.
        CVYRMatrixStack& stack = context.m_MatrixStack;
        const ScopedStackLevel level(stack);
        stack.LoadMatrix(nodeWorld);
        BuildActiveLightList();
        if (!IsLoading()) {
            m_bActiveLightsDirty = false;
        }
    }
    if (m_ActiveLights.empty()) {
        m_bLightMapDirty = false;
        return HVYRRET::Ok;
    }

    BOUNDBOX box;
    VYR_BoundTransform(box, m_OrigBoundBox, nodeWorld);
    LIGHT_MAP_CAMERA camera;
    if (!VYR_ComputeLightMapCamera(m_LightMapNormal, box, camera)) {
        // A mesh without area across its normal has no map: its lights light it directly.
        m_LightMapTex.Reset();
        m_LightMapCoordVB.Reset();
        m_bLightMapDirty = false;
        return HVYRRET::Ok;
    }

    const gl::DeviceCaps& caps = gl::Caps();
    const GLsizei width = VYR_LightMapSide(m_LightMapWidth, caps.maxTextureSize);
    const GLsizei height = VYR_LightMapSide(m_LightMapHeight, caps.maxTextureSize);
    m_LightMapTex = gl::CreateColourTarget(width, height);
    // ES 2.0 makes mipmaps of power-of-two sides only.
    if (IsPowerOfTwo(width) && IsPowerOfTwo(height)) {
        const gl::ScopedTexture2D bound(GL_TEXTURE0, m_LightMapTex.Get());
        glGenerateMipmap(GL_TEXTURE_2D);
    }

    std::vector<LIGHTMAP_COORD> coords;
    VYR_ComputeLightMapCoords(unit, world, camera, coords);
    m_LightMapCoordVB = gl::Buffer::Create();
    {
        const gl::ScopedBuffer bound(GL_ARRAY_BUFFER, m_LightMapCoordVB.Get());
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(coords.size() * sizeof(LIGHTMAP_COORD)), coords.data(),
                     GL_STATIC_DRAW);
    }
    VYR_CHECK_GL_ERROR();

    // Declared before the binding guard, so that the old framebuffer is bound again before
    // this one is deleted.
    const gl::Framebuffer target = gl::Framebuffer::Create();
    {
        const gl::ScopedFramebuffer bound(target.Get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_LightMapTex.Get(), 0);
        const gl::ScopedViewport viewport(0, 0, width, height);
        const gl::ScopedScissorTest scissor(false);
        const gl::ScopedColorMask colours(true, true, true, true);
        const gl::ScopedClearColor clear(0.0f, 0.0f, 0.0f, 0.0f);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            // The map starts black, so that it holds no leftover memory even when no light
            // can be drawn into it.
            glClear(GL_COLOR_BUFFER_BIT);
            BakeLights(camera);
        } else {
            VYR_LOG_ERR("Shape %u: light map of %d x %d texels cannot be drawn into", GetID(),
                        width, height);
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
    VYR_CHECK_GL_ERROR();
    m_bLightMapDirty = false;
    return HVYRRET::Ok;
}

void CVYRShape::BakeLights(const LIGHT_MAP_CAMERA& camera) {
    CVYR& context = *gpVYR;
    const int32_t program = context.m_NormalProg;
    GEOM_DRAW_INFO quad;
    if (m_pLightMapShape != nullptr) {
        // Where the finer grid cannot be made, the plain quad is lit at its corners alone.
        m_pLightMapShape->GetGeomInfo(quad, true, m_LightMapOption);
    }
    if (quad.vbo == 0 || quad.ibo == 0 ||
        !context.IsProgramUsable(program, ProgramSlot::NormalVtx) || !context.UseProgram(program)) {
        return;
    }
    // Additive: each batch of lights adds its light to the map. Nothing the drawing state of
    // the pass holds (depth, culling, winding of a mirror) decides what is lit.
    const gl::ScopedDepthTest depth(false);
    const gl::ScopedBlend blend(GL_ONE, GL_ONE);
    const gl::ScopedCull cull(false);

    const D3DXMATRIX& quadToWorld = camera.quad;
    VYR_SetUniform(context, program, UniformId::MatObjToWorld, quadToWorld);
    VYR_SetUniform(context, program, UniformId::CameraPos, camera.eye);
    VYR_SetUniform(context, program, UniformId::MvpMatrix,
                   Product(Product(quadToWorld, camera.view), camera.projection));
    VYR_SetUniform(context, program, UniformId::MatNormalToWorld, NormalMatrix(quadToWorld));
    VYR_SetUniform(context, program, UniformId::bEnvMap, GLint{0});
    VYR_SetUniform(context, program, UniformId::bReflectMap, GLint{0});
    VYR_SetUniform(context, program, UniformId::bEnableClipPlane, GLint{0});
    VYR_SetUniform(context, program, UniformId::Alpha, 1.0f);
    VYR_SetUniform(context, program, UniformId::bLightEffect, GLint{m_bLightEffect ? 1 : 0});

    // The whole map is baked at 1 / 1.2 of its brightness, emission included.
    constexpr float kBaked = 1.0f / kLightMapScale;
    D3DMATERIAL9 material = m_Material;
    material.Diffuse = Scaled(material.Diffuse, kBaked);
    material.Ambient = Scaled(material.Ambient, kBaked);
    material.Specular = Scaled(material.Specular, kBaked);
    VYR_SetUniform(context, program, UniformId::ShapeDiffuse, D3DXCOLOR(material.Diffuse));
    VYR_SetUniform(context, program, UniformId::GlobalAmbientColor,
                   D3DXCOLOR(0.0f, 0.0f, 0.0f, 1.0f));
    VYR_SetUniform(context, program, UniformId::Shininess, material.Power);

    const std::span<const ACTIVE_LIGHT> lights(m_ActiveLights);
    const auto batch =
        static_cast<size_t>(VYR_LightMapBatchSize(context.GetMaxShapeActiveLights()));
    LIGHT_UNIFORMS values;
    for (size_t first = 0; first < lights.size(); first += batch) {
        // The emission belongs to the surface, not to a light: it is added by the first batch.
        const D3DXCOLOR emission = first == 0 ? D3DXCOLOR(Scaled(material.Emissive, kBaked))
                                              : D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
        VYR_SetUniform(context, program, UniformId::EmissionColor, emission);
        VYR_ComputeLightUniforms(lights.subspan(first, std::min(batch, lights.size() - first)),
                                 material, nullptr, values);
        VYR_SetUniform(context, program, UniformId::LightCount, GLint{values.count});
        VYR_UploadLightUniforms(context, program, values);
        VYR_DrawGeometry(quad, 0);
        VYR_CHECK_GL_ERROR();
    }
}

}  // namespace vyr
