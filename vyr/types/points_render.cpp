// Drawing a point cloud: the walk step and the draw step.

#include <GLES2/gl2.h>

#include "vyr/context/context.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/state.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/value_forms.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/points.h"
#include "vyr/types/shape_render.h"
#include "vyr/util/gl_error.h"

namespace vyr {

namespace {

// The colour bit of a vertex format: with it the cloud has a colour per point; without it
// (format 2, or a scene file's other formats) it is drawn in this one colour.
constexpr uint32_t kColorBit =
    StoredFvf(VertexFormat::PositionColor) & ~StoredFvf(VertexFormat::Position);
constexpr D3DXCOLOR kPositionOnlyColor(1.0f, 1.0f, 0.0f, 1.0f);

}  // namespace

bool CVYRPoints::InternalRender() {
    // Points cast no height-map shadow; the shadow-volume and light-portal passes draw nothing
    // of a mesh either.
    if (gpVYR->m_Pass == RenderPass::Shadow) {
        return true;
    }
    return CVYRShape::InternalRender();
}

bool CVYRPoints::RenderShape() {
    // A cloud leaves no mark in a shadow texture.
    if (gpVYR->m_Pass == RenderPass::ShadowTexture) {
        return true;
    }
    return CVYRShape::RenderShape();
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
    const D3DXMATRIX modelView = Product(context.m_MatrixStack.GetTop(), context.GetViewMat());
    const D3DXMATRIX mvp =
        Product(modelView, Product(context.GetRotateMatForDevice(), context.m_DevProjMat));

    // Sources. Point clouds have no texture coordinates of their own: a base texture is left out.
    const bool lit = m_bLightEffect && !m_ActiveLights.empty();
    const GLuint bumpTexture = context.m_bBumpEffect && lit ? SlotTexture(TextureSlot::Bump) : 0;
    const GLuint envTexture = SlotTexture(TextureSlot::Env);
    const GLuint reflectTexture = ReflectionImage();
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

    TextureUnits units(context, program);
    if (bumpTexture != 0) {
        VYR_SetUniform(context, program, UniformId::bBaseTex, GLint{0});
        units.Bind(UniformId::BumpMap, bumpTexture);
        units.Bind(UniformId::SpecularMap, SpecularMapTexture());
        if (m_BumpDesc.bDirty != 0) {
            GetTexMatrix(m_BumpDesc, m_BumpMatrix, true);
        }
        VYR_SetUniform(context, program, UniformId::BumpMatrix, m_BumpMatrix);
    } else if (lightMap) {
        units.Bind(UniformId::LightMap, m_LightMapTex.Get());
    }
    VYR_BindEnvAndReflectMaps(context, program, units, envTexture, m_fEnvMapFactor, reflectTexture,
                              modelView, mvp);
    VYR_SetUniform(context, program, UniformId::MvpMatrix, mvp);
    if (program == context.m_PointsProg) {
        VYR_SetUniform(context, program, UniformId::FactorColor, kPositionOnlyColor);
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
