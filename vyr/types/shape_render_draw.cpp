/*
 * Draws one mesh, either shaded with its textures and lights or as a flat caster into a shadow
 * texture. Both draws take the world matrix from the context's stack, turn pool indices into GL
 * names, choose a program by the textures that are really there, set its uniforms and hand the
 * buffers to VYR_DrawGeometry. RenderShape must have filled the stack and the active lights first,
 * and VerifyRenderSource must have refreshed the pool indices. Texture matrices, the specular map
 * and the subdivided geometry are cached and made again only when their source changes.
 */
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>

#include "vyr/context/context.h"
#include "vyr/gl/state.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/value_forms.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/shape.h"
#include "vyr/types/shape_render.h"
#include "vyr/util/clamped_sum.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A specular map is made again when the material's power moves by more than this.
constexpr float kSpecularPowerTolerance = 0.01f;
// More indices than a 16-bit index names, which a device without 32-bit indices cannot draw.
constexpr int kMax16BitIndexCount = 65535;

D3DXCOLOR Modulate(const _D3DCOLORVALUE& a, const D3DXCOLOR& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// The result 0 stands for no texture, whether the slot is unused or the pool is absent, and the
// draws choose their program by it.
GLuint CVYRShape::SlotTexture(TextureSlot slot) const {
    const TexturePool* textures = VYR_MeshPools().textures;
    return IsSlotInUse(slot) && textures != nullptr ? textures->GetGLTex(Slot(slot).PoolIdx) : 0;
}

// The map depends on the power alone. m_fSpecularPower is the power of the last reset, not of the
// last draw, so small steps add up: from 20 a move to 20.006 keeps the map, and a further one to
// 20.012 replaces it.
GLuint CVYRShape::SpecularMapTexture() {
    CVYR& context = *gpVYR;
    const float power = m_Material.Power;
    if (std::fabs(m_fSpecularPower - power) > kSpecularPowerTolerance) {
        m_SpecularMapID = -1;
        m_fSpecularPower = power;
    }
    // A 0 here covers both a map just dropped and one that the pool no longer holds; either way a
    // map is registered for the present power.
    GLuint specular = context.GetTexIDFromSpecularMapPool(m_SpecularMapID);
    if (specular == 0) {
        m_SpecularMapID = context.RegisterSpecularMap(power);
        specular = context.GetTexIDFromSpecularMapPool(m_SpecularMapID);
    }
    return specular;
}

GLuint CVYRShape::ReflectionImage() {
    CVYR& context = *gpVYR;
    if (!m_bReflection || !IsReflectionImageReady()) {
        return 0;
    }
    // The image belongs to the context and not to this mesh, so it is asked for only after the
    // mesh's own flag says that its pass made one.
    context.ValidateReflectionTex();
    return context.GetReflectionTex();
}

// The outputs and the result say different things. False with buffers set means that the wanted
// subdivision was not reached and a lesser set is offered; without a pool or an entry the outputs
// are not touched at all. Callers that can draw a lesser set therefore test the buffers.
bool CVYRShape::GetGeomInfo(unsigned& vao, unsigned& vbo, unsigned& ibo, int& fvf, int& glIndexType,
                            int& triCount, bool subdivided, int factor) {
    GeometryPool* pool = VYR_MeshPools().geometry;
    const int32_t index = GetGeometryPoolIdx();
    if (pool == nullptr || index < 0) {
        return false;
    }
    bool result = true;
    const GEOMETRY_UNIT* unit = pool->At(index);
    if (subdivided && (unit->SubdivVertices.empty() || unit->SubdivLevel != factor)) {
        // Remembers a request that failed, so that it is not repeated on each draw. If factor 4
        // stops at level 2, the same geometry, factor and level match next time and the work is
        // skipped; a change to factor 3 no longer matches and is tried.
        const SubdivisionStop request{m_GeomID, factor, unit->SubdivLevel};
        if (request == m_SubdivStop) {
            result = false;  // drawn at the level reached
        } else {
            // The pool keeps the subdivided set in its own entry.
            result = gpVYR->ProcessGeomForSubdivide(index, factor) == HVYRRET::Ok;
            // The call has just changed the pool's entry, so the pointer is fetched again before
            // its level is read.
            unit = pool->At(index);
            m_SubdivStop =
                result ? SubdivisionStop{} : SubdivisionStop{m_GeomID, factor, unit->SubdivLevel};
        }
    }
    const auto indexType = [](_D3DFORMAT format) {
        return static_cast<int>(format == _D3DFORMAT::Index16 ? GL_UNSIGNED_SHORT
                                                              : GL_UNSIGNED_INT);
    };
    // Level 0 means that no subdivided set exists, so the plain one is used even when a subdivided
    // one was asked for.
    if (!subdivided || unit->SubdivLevel == 0) {
        vao = unit->VAO;
        vbo = unit->VBO;
        ibo = unit->IBO;
        fvf = static_cast<int>(unit->FVF);
        glIndexType = indexType(unit->IdxFormat);
        triCount = unit->PrimCount;
    } else {
        vao = unit->SubdivVAO;
        vbo = unit->SubdivVBO;
        ibo = unit->SubdivIBO;
        fvf = static_cast<int>(unit->SubdivFVF);
        glIndexType = indexType(unit->SubdivIdxFormat);
        triCount = unit->SubdivIdxCount / 3;
    }
    // A plain set succeeds by having a vertex buffer; a subdivision that fell short gives false
    // even though its buffers can be drawn.
    return result && vbo != 0;
}

bool CVYRShape::GetGeomInfo(GEOM_DRAW_INFO& out, bool subdivided, int factor) {
    // These starting values are what the caller gets when no geometry is found; the buffer names
    // in out then keep their own defaults of 0.
    int fvf = 0;
    int indexType = GL_UNSIGNED_SHORT;
    const bool result =
        GetGeomInfo(out.vao, out.vbo, out.ibo, fvf, indexType, out.triCount, subdivided, factor);
    out.fvf = static_cast<uint32_t>(fvf);
    out.indexType = static_cast<GLenum>(indexType);
    return result;
}

bool CVYRShape::RenderNormalShape() {
    return RenderNormalShapeForDx9();
}

bool CVYRShape::RenderNormalShapeForDx9() {
    VYR_CHECK_GL_ERROR();
    CVYR& context = *gpVYR;
    const RenderPass pass = context.m_Pass;
    const bool transparent = m_bBlend || m_bKeyAlpha;
    // A mesh belongs to just one of these two passes, so it is not drawn twice. A pass of another
    // kind draws it whether it is transparent or not.
    if ((pass == RenderPass::Normal && transparent) ||
        (pass == RenderPass::Transparent && !transparent)) {
        return true;
    }

    // Matrices: world W, view V, the device projection turned by the device rotation.
    const D3DXMATRIX world = context.m_MatrixStack.GetTop();
    const D3DXMATRIX toView = Product(world, context.GetViewMat());
    D3DXMATRIX rotation;
    // The device rotation is in degrees, so 90 becomes about 1.571. It is applied after the view
    // and before the projection.
    D3DXMatrixRotationZ(&rotation, context.m_DevRotation * kPi / 180.0f);
    const D3DXMATRIX mvp = Product(toView, Product(rotation, context.m_DevProjMat));

    // Sources: a slot whose texture is gone counts as not in use.
    int lights = std::min(static_cast<int>(m_ActiveLights.size()), LIGHT_UNIFORMS::kMaxLights);
    const GLuint baseTex = SlotTexture(TextureSlot::Base);
    GLuint bumpTex = 0;
    // Without a light a bump map has nothing to show, so the mesh falls back to the plain
    // programs.
    if (context.m_bBumpEffect && m_bLightEffect && lights > 0) {
        bumpTex = SlotTexture(TextureSlot::Bump);
    }
    if (bumpTex != 0) {
        // With five active lights a bump-mapped draw passes the first three, a draw without a bump
        // map all five.
        lights = std::min(lights, LIGHT_UNIFORMS::kMaxBumpLights);
    }
    const GLuint envTex = SlotTexture(TextureSlot::Env);
    // The mirror image of a reflecting mesh, when its mirror's pass made one for this draw.
    const GLuint reflectTex = ReflectionImage();
    // The bump program lights the mesh itself: with a bump map the light map is not used.
    const GLuint lightMap =
        bumpTex == 0 && m_bLightEffect && lights > 0 && UsesLightMap() ? m_LightMapTex.Get() : 0;

    // Program and slot are chosen as a pair, and the slot later tells which uniforms apply. The
    // environment map and the mirror image do not affect the choice, since they are switched by
    // uniforms.
    int32_t program = -1;
    ProgramSlot slot = ProgramSlot::NormalVtx;
    if (bumpTex != 0) {
        program = context.m_BumpProg;
        slot = ProgramSlot::BumpVtx;
    } else if (baseTex != 0) {
        program = lightMap != 0 ? context.m_TexLmpProg : context.m_TexProg;
        slot = lightMap != 0 ? ProgramSlot::TexLmpVtx : ProgramSlot::TexVtx;
    } else {
        program = lightMap != 0 ? context.m_NormalLmpProg : context.m_NormalProg;
        slot = lightMap != 0 ? ProgramSlot::NormalLmpVtx : ProgramSlot::NormalVtx;
    }
    // A program that did not link draws nothing rather than drawing with another one.
    if (!context.IsProgramUsable(program, slot) || !context.UseProgram(program)) {
        return true;
    }
    const bool bump = slot == ProgramSlot::BumpVtx;
    const bool withLightMap = lightMap != 0;

    // Units are handed out in the order of binding: base 0, bump 1 and specular 2 for a full bump
    // draw, base 0 and light map 1 for a light-mapped one. Repeat acts on the texture bound last,
    // so it has to follow its own Bind directly.
    TextureUnits units(context, program);
    if (bump) {
        // One bump program serves meshes with and without a base texture, so it needs this switch;
        // the other programs come in separate versions.
        VYR_SetUniform(context, program, UniformId::bBaseTex, GLint{baseTex != 0 ? 1 : 0});
        if (baseTex != 0) {
            units.Bind(UniformId::BaseTex, baseTex);
            units.Repeat();
        }
        units.Bind(UniformId::BumpMap, bumpTex);
        units.Repeat();
        units.Bind(UniformId::SpecularMap, SpecularMapTexture());
    } else if (baseTex != 0) {
        units.Bind(UniformId::BaseTex, baseTex);
        units.Repeat();
    }
    if (withLightMap) {
        units.Bind(UniformId::LightMap, lightMap);
    }

    if (baseTex != 0) {
        // GetTexMatrix clears the flag, so the matrix is computed once per change and reused until
        // something marks the slot dirty again.
        if (m_TexDesc.bDirty != 0) {
            GetTexMatrix(m_TexDesc, m_TexMatrix, true);
        }
        VYR_SetUniform(context, program, UniformId::TexMatrix, m_TexMatrix);
    }
    if (bump) {
        if (m_BumpDesc.bDirty != 0) {
            GetTexMatrix(m_BumpDesc, m_BumpMatrix, true);
        }
        VYR_SetUniform(context, program, UniformId::BumpMatrix, m_BumpMatrix);
    }
    VYR_BindEnvAndReflectMaps(context, program, units, envTex, m_fEnvMapFactor, reflectTex, toView,
                              mvp);
    if (!bump) {
        // The clip plane of a mirror or water pass, carried into the mesh's own space.
        const bool clip = context.m_bClipPlane != 0;
        // A uniform keeps its value in the program between draws, so the switch is also set when
        // it is off; otherwise the plane of an earlier mesh would still cut this one.
        VYR_SetUniform(context, program, UniformId::bEnableClipPlane, GLint{clip ? 1 : 0});
        if (clip) {
            // A plane is carried by the inverse transpose of the matrix used for points. Going
            // from world to mesh space that matrix is the inverse of world, which leaves the plain
            // transpose. With a scale of 2 the plane (1,0,0,-4) becomes (2,0,0,-4) and,
            // normalised, (1,0,0,-2): x = 2 in the mesh is x = 4 in the world.
            const D3DXMATRIX transposed = Transposed(world);
            D3DXPLANE plane;
            D3DXPlaneTransform(&plane, &context.m_WorldClipPlane, &transposed);
            D3DXPlaneNormalize(&plane, &plane);
            if (const GLint l = context.GetUniformLocation(program, UniformId::ClipPlane); l >= 0) {
                glUniform4f(l, plane.a, plane.b, plane.c, plane.d);
            }
        }
    }
    VYR_SetUniform(context, program, UniformId::MvpMatrix, mvp);
    // A light map already holds the lighting, so the material and light uniforms are left out for
    // it.
    if (!withLightMap) {
        if (!bump) {
            VYR_SetUniform(context, program, UniformId::ShapeDiffuse,
                           D3DXCOLOR(m_Material.Diffuse));
            VYR_SetUniform(context, program, UniformId::bLightEffect,
                           GLint{m_bLightEffect ? 1 : 0});
        }
        // Without lighting no light is passed, so no array is read that this mesh did not set.
        const GLint count = m_bLightEffect ? lights : 0;
        VYR_SetUniform(context, program, UniformId::LightCount, count);
        VYR_SetUniform(context, program, UniformId::EmissionColor, D3DXCOLOR(m_Material.Emissive));
        VYR_SetUniform(context, program, UniformId::GlobalAmbientColor,
                       Modulate(m_Material.Ambient, context.m_Ambient));
        // The world matrices also place the per-pixel surface when no light is passed.
        VYR_SetUniform(context, program, UniformId::MatNormalToWorld,
                       Transposed(InverseOrIdentity(world)));
        VYR_SetUniform(context, program, UniformId::MatObjToWorld, world);
        if (count > 0) {
            // The fourth row of the camera matrix is its translation, that is the camera's
            // position in the world.
            const D3DXMATRIX camera = context.GetCameraMat();
            VYR_SetUniform(context, program, UniformId::CameraPos,
                           D3DXVECTOR3(camera._41, camera._42, camera._43));
            // The world matrix already contains the mirror matrix during a mirror pass, so the
            // lights are carried through the same one; otherwise a mirrored mesh would be lit from
            // the wrong side.
            LIGHT_UNIFORMS values;
            VYR_ComputeLightUniforms(
                std::span<const ACTIVE_LIGHT>(m_ActiveLights).first(static_cast<size_t>(count)),
                m_Material, context.m_bMirroring ? &context.m_MirrorMat : nullptr, values);
            VYR_UploadLightUniforms(context, program, values);
            // The bump program has the power from the specular map bound above, so it gets no
            // uniform for it.
            if (!bump) {
                VYR_SetUniform(context, program, UniformId::Shininess, m_Material.Power);
            }
        }
    }
    // The factors multiply. A top byte of 0x80 gives about 0.502, a key alpha of 0.5 brings that
    // to 0.251, and a reflection factor of 0.4 to about 0.1.
    float alpha = static_cast<float>(m_Color >> 24) / 255.0f;
    if (m_bKeyAlpha) {
        alpha *= m_KeyAlpha;
    }
    // Seen in a mirror, a mesh is as strong as the mirror's reflection factor.
    if (context.m_bMirroring) {
        alpha *= context.m_CurReflectionFactor;
    }
    VYR_SetUniform(context, program, UniformId::Alpha, alpha);

    std::optional<gl::ScopedCull> cull;
    if (m_RenderState[1] == kCullTwoSided) {
        cull.emplace(false);
    }
    GEOM_DRAW_INFO geometry;
    // The light-map coordinates sit in a buffer of their own, one pair per vertex, and would not
    // line up with the vertices of a subdivided set. A light-mapped mesh is therefore drawn from
    // the plain one.
    GetGeomInfo(geometry, m_bSubdivide && !withLightMap, m_SubdivideFactor);
    if (geometry.vbo != 0 && geometry.ibo != 0) {
        VYR_CHECK_GL_ERROR();
        if (!context.m_bSupportUIntIndex && geometry.triCount * 3 > kMax16BitIndexCount) {
            VYR_LOG_ERR("The index count(%d) of shapeID(%d) exceeds 65535!(gu_ID=%d, VB=%u)",
                        geometry.triCount * 3, static_cast<int>(GetID()), m_GeomID, geometry.vbo);
        }
        VYR_DrawGeometry(geometry, withLightMap ? m_LightMapCoordVB.Get() : 0);
    }
    cull.reset();
    VYR_CHECK_GL_ERROR();
    // The sum is clamped so that the frame's count cannot overflow. A mesh without geometry adds
    // 0.
    context.m_TriangleCount = VYR_ClampedSum(context.m_TriangleCount, geometry.triCount);
    return true;
}

// For this pass RenderShape puts only m_OriGeomMatrix on the stack, so the billboard's turn is
// applied here. The added level keeps that turn from reaching the caller.
bool CVYRShape::RenderHMapShadowShape() {
    CVYR& context = *gpVYR;
    CVYRMatrixStack& stack = context.m_MatrixStack;
    stack.Push();
    if (m_bBillboard) {
        if (m_bBillboardSymmetry) {
            // A symmetric billboard turns toward the light instead of the camera.
            stack.MultMatrixLocal(InverseOrIdentity(m_OriGeomMatrix));
            // The method carries m_OrigBoundBox through the top of the stack, so the mesh's own
            // matrix is cancelled before the call and put back after it; otherwise the turn would
            // be made about a displaced centre.
            const D3DXMATRIX faceToLight = GenerateFaceToLightMat();
            stack.MultMatrixLocal(m_OriGeomMatrix);
            stack.MultMatrix(faceToLight);
        } else {
            stack.MultMatrix(m_BillboardMatrix);
        }
    }
    std::optional<gl::ScopedCull> cull;
    // A flat caster may face away from the light, and with culling on it would then throw no
    // shadow.
    if (IsPlane() || m_RenderState[1] == kCullTwoSided) {
        cull.emplace(false);
    }
    const GLuint baseTex = SlotTexture(TextureSlot::Base);
    const int32_t program =
        baseTex != 0 ? context.m_HMapShadowTexProg : context.m_HMapShadowNormalProg;
    const ProgramSlot slot =
        baseTex != 0 ? ProgramSlot::HMapShadowTex : ProgramSlot::HMapShadowNormal;
    GEOM_DRAW_INFO geometry;
    if (context.IsProgramUsable(program, slot) && context.UseProgram(program)) {
        if (baseTex != 0) {
            TextureUnits units(context, program);
            units.Bind(UniformId::BaseTex, baseTex);
            units.Repeat();
        }
        VYR_CHECK_GL_ERROR();
        D3DXCOLOR colour = context.m_ShadowCasterColor;
        std::optional<gl::ScopedBlend> blend;
        if (IsTransparencyInternal()) {
            blend.emplace(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // A transparency of 0.25 gives 0.75, and a key alpha of 0.5 brings it to 0.375; the
            // inverted form stores 0.625. An opaque caster skips this and keeps the alpha of the
            // caster colour.
            float a = 1.0f - GetTransparencyFactor();
            if (m_bKeyAlpha) {
                a *= m_KeyAlpha;
            }
            colour.a = context.m_bInvertShadowAlpha ? 1.0f - a : a;
        }
        VYR_SetUniform(context, program, UniformId::ShadowColor, colour);
        if (baseTex != 0) {
            if (m_TexDesc.bDirty != 0) {
                GetTexMatrix(m_TexDesc, m_TexMatrix, true);
            }
            VYR_SetUniform(context, program, UniformId::TexMatrix, m_TexMatrix);
        }
        // The device rotation is left out here, unlike in the normal draw, since the target is a
        // texture and not the turned screen.
        VYR_SetUniform(
            context, program, UniformId::MvpMatrix,
            Product(Product(stack.GetTop(), context.GetViewMat()), context.m_DevProjMat));
        GetGeomInfo(geometry, false, 1);
        VYR_DrawGeometry(geometry, 0);
    }
    cull.reset();
    // When the program cannot be used, geometry still has its defaults and nothing is added.
    context.m_TriangleCount = VYR_ClampedSum(context.m_TriangleCount, geometry.triCount);
    // Undoes the Push at the top; a return placed between the two would leave the stack one level
    // too deep for whatever is drawn next.
    stack.Pop();
    return true;
}

}  // namespace vyr
