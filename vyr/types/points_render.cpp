// Drawing a point cloud: the walk step and the draw step.

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "vyr/context/context.h"
#include "vyr/context/texture_pool.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/state.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/node/render_scope.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/points.h"
#include "vyr/types/shape_desc.h"
#include "vyr/util/gl_error.h"

namespace vyr {

namespace {

// A mesh draw passes at most this many lights, and at most kMaxBumpLights with a bump map.
constexpr size_t kMaxLights = 8;
constexpr size_t kMaxBumpLights = 3;
// A specular map is made again when the material's power moves further than this.
constexpr float kSpecularPowerTolerance = 0.01f;
// The colour bit of a vertex format: with it the cloud has a colour per point; without it
// (format 2, or a scene file's other formats) it is drawn in this one colour.
constexpr uint32_t kColorBit =
    StoredFvf(VertexFormat::PositionColor) & ~StoredFvf(VertexFormat::Position);
constexpr float kPositionOnlyColor[4] = {1.0f, 1.0f, 0.0f, 1.0f};

// The GL texture of a slot in use, its cached pool index refreshed by ID; 0 for none.
GLuint SlotTexture(bool inUse, TEX_DESC& slot) {
    const TexturePool* pool = VYR_MeshPools().textures;
    if (!inUse || pool == nullptr) {
        return 0;
    }
    if (pool->GetID(slot.PoolIdx) != slot.TexID) {
        slot.PoolIdx = pool->FindIdx(slot.TexID);
    }
    return pool->GetGLTex(slot.PoolIdx);
}

void SetMatrixUniform(CVYR& context, int32_t program, UniformId id, const D3DXMATRIX& m) {
    if (const GLint at = context.GetUniformLocation(program, id); at >= 0) {
        // Untransposed: GLSL then multiplies matrix times column vector, as v x M does here.
        glUniformMatrix4fv(at, 1, GL_FALSE, &m._11);
    }
}

void SetIntUniform(CVYR& context, int32_t program, UniformId id, GLint value) {
    if (const GLint at = context.GetUniformLocation(program, id); at >= 0) {
        glUniform1i(at, value);
    }
}

void SetFloatUniform(CVYR& context, int32_t program, UniformId id, float value) {
    if (const GLint at = context.GetUniformLocation(program, id); at >= 0) {
        glUniform1f(at, value);
    }
}

// Binds a texture to the next free unit and names the unit in the sampler uniform.
void BindSampler(CVYR& context, int32_t program, UniformId sampler, GLuint texture,
                 GLint& nextUnit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(nextUnit));
    glBindTexture(GL_TEXTURE_2D, texture);
    SetIntUniform(context, program, sampler, nextUnit);
    ++nextUnit;
}

}  // namespace

bool CVYRPoints::InternalRender() {
    if (!m_bVisible || m_bDisabled) {
        return true;
    }
    CVYR& context = *gpVYR;
    const RenderPass pass = context.m_Pass;
    // Points cast no shadow volume or height-map shadow and light no portal.
    if (pass == RenderPass::Shadow || pass == RenderPass::ShadowVolume ||
        pass == RenderPass::LightPortal) {
        return true;
    }
    if (pass == RenderPass::ShadowTexture &&
        (m_bShadow || context.Sections().IsNodeInHMap(m_ShadowHMapID, GetID()))) {
        return true;
    }
    if (!m_bGeomRegistered) {
        return true;
    }

    CVYRMatrixStack& stack = context.m_MatrixStack;
    const NodeRenderScope visit(*this);
    if (!visit.InView()) {
        return true;
    }
    {
        const ScopedStackLevel own(stack);
        if (m_ShowMode != 3) {
            const bool unitMissing = GetGeometryPoolIdx() < 0;
            if (pass != RenderPass::ShadowTexture && (IsTransparentCloud() || unitMissing)) {
                context.AddNodeToTransShapeList(this);
            } else {
                PreRenderShape();
                RenderShape();
            }
        }
    }
    return true;
}

bool CVYRPoints::RenderShape() {
    CVYR& context = *gpVYR;
    // A cloud leaves no mark in a shadow texture.
    if (context.m_Pass == RenderPass::ShadowTexture) {
        return true;
    }
    // Under the node's world matrix; a light map stands in for the lights.
    if (!m_bLightMap) {
        ActivateLight();
    }
    CVYRMatrixStack& stack = context.m_MatrixStack;
    const ScopedStackLevel level(stack);
    stack.MultMatrixLocal(m_OriGeomMatrix);
    if (context.m_bMirroring) {
        stack.MultMatrix(context.m_MirrorMat);
    }
    return RenderNormal();
}

bool CVYRPoints::RenderNormal() {
    VYR_CHECK_GL_ERROR();
    CVYR& context = *gpVYR;
    const bool transparent = IsTransparentCloud();
    if ((context.m_Pass == RenderPass::Normal && transparent) ||
        (context.m_Pass == RenderPass::Transparent && !transparent)) {
        return true;
    }
    const GeometryPool* pool = VYR_MeshPools().geometry;
    const GEOMETRY_UNIT* unit = pool != nullptr ? pool->At(GetGeometryPoolIdx()) : nullptr;
    if (unit == nullptr) {
        return false;
    }

    // World, model-view and model-view-projection (with the device's rotation).
    const D3DXMATRIX world = context.m_MatrixStack.GetTop();
    D3DXMATRIX modelView;
    const D3DXMATRIX view = context.GetViewMat();
    D3DXMatrixMultiply(&modelView, &world, &view);
    D3DXMATRIX projection;
    const D3DXMATRIX rotation = context.GetRotateMatForDevice();
    D3DXMatrixMultiply(&projection, &rotation, &context.m_DevProjMat);
    D3DXMATRIX mvp;
    D3DXMatrixMultiply(&mvp, &modelView, &projection);

    // Sources. Point clouds have no texture coordinates of their own: a base texture is left out.
    size_t lights = std::min(m_ActiveLights.size(), kMaxLights);
    const bool lit = m_bLightEffect && lights > 0;
    const GLuint bumpTexture =
        context.m_bBumpEffect && lit ? SlotTexture(m_bHasBumpMap, m_BumpDesc) : 0;
    if (bumpTexture != 0) {
        lights = std::min(lights, kMaxBumpLights);
    }
    const GLuint envTexture = SlotTexture(m_bHasEnvMap, m_EnvDesc);
    const bool lightMap = lit && m_bLightMap && m_LightMapTex;

    int32_t program = -1;
    if (bumpTexture != 0) {
        program = context.m_BumpProg;
    } else if (lightMap) {
        program = context.m_NormalLmpProg;
    } else if ((unit->FVF & kColorBit) != 0) {
        program = context.m_ColorPointsProg;
    } else {
        program = context.m_PointsProg;
    }
    if (!context.UseProgram(program)) {
        return true;
    }

    GLint nextUnit = 0;
    if (bumpTexture != 0) {
        SetIntUniform(context, program, UniformId::bBaseTex, 0);
        BindSampler(context, program, UniformId::BumpMap, bumpTexture, nextUnit);
        // The specular lookup texture of the material's power, shared through the context.
        const float power = m_Material.Power;
        if (std::fabs(m_fSpecularPower - power) > kSpecularPowerTolerance) {
            m_SpecularMapID = -1;
            m_fSpecularPower = power;
        }
        GLuint specular = context.GetTexIDFromSpecularMapPool(m_SpecularMapID);
        if (specular == 0) {
            m_SpecularMapID = context.RegisterSpecularMap(power);
            specular = context.GetTexIDFromSpecularMapPool(m_SpecularMapID);
        }
        BindSampler(context, program, UniformId::SpecularMap, specular, nextUnit);
        if (m_BumpDesc.bDirty != 0) {
            m_BumpMatrix = VYR_ComputeTextureMatrix(m_BumpDesc);
            m_BumpDesc.bDirty = 0;
        }
        SetMatrixUniform(context, program, UniformId::BumpMatrix, m_BumpMatrix);
    } else if (lightMap) {
        BindSampler(context, program, UniformId::LightMap, m_LightMapTex.Get(), nextUnit);
    }
    SetIntUniform(context, program, UniformId::bEnvMap, envTexture != 0 ? 1 : 0);
    if (envTexture != 0) {
        BindSampler(context, program, UniformId::EnvMap, envTexture, nextUnit);
        SetMatrixUniform(context, program, UniformId::MatObjToView, modelView);
        SetFloatUniform(context, program, UniformId::EnvMapFactor, m_fEnvMapFactor);
    }
    // The context has no reflection texture to sample yet.
    SetIntUniform(context, program, UniformId::bReflectMap, 0);
    SetMatrixUniform(context, program, UniformId::MvpMatrix, mvp);
    if (program == context.m_PointsProg) {
        if (const GLint at = context.GetUniformLocation(program, UniformId::FactorColor); at >= 0) {
            glUniform4fv(at, 1, kPositionOnlyColor);
        }
    }

    const gl::ScopedCull cull(!IsTwoSides() && glIsEnabled(GL_CULL_FACE) == GL_TRUE);
    if (unit->VBO != 0) {
        const bool vertexArray = gl::Caps().vertexArrayObjects && unit->VAO != 0;
        VYR_CHECK_GL_ERROR();
        if (vertexArray) {
            gl::BindVertexArray(unit->VAO);
        } else {
            if (gl::Caps().vertexArrayObjects) {
                gl::BindVertexArray(0);
            }
            glBindBuffer(GL_ARRAY_BUFFER, unit->VBO);
            VYR_SetGLVertexAttrib(unit->FVF);
        }
        VYR_CHECK_GL_ERROR();
        constexpr GLuint kLightMapAttrib = Location(VertexAttrib::LightMapCoord);
        if (lightMap && m_LightMapCoordVB) {
            glBindBuffer(GL_ARRAY_BUFFER, m_LightMapCoordVB.Get());
            glVertexAttribPointer(kLightMapAttrib, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(GLfloat),
                                  nullptr);
            glEnableVertexAttribArray(kLightMapAttrib);
        } else {
            glDisableVertexAttribArray(kLightMapAttrib);
        }
        glDrawArrays(GL_POINTS, 0, unit->VtxCount);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (vertexArray) {
            gl::BindVertexArray(0);
        }
    }
    VYR_CHECK_GL_ERROR();
    return true;
}

}  // namespace vyr
