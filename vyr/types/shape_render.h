#pragma once

// What every mesh-like renderer shares: the GL buffers of a geometry unit and the one way to
// bind and draw them, and the per-light uniform values of the lighting shaders. The mesh renderer,
// the light-map baking, the point clouds and the water surfaces all go through these.

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <span>

#include "vyr/context/enums.h"
#include "vyr/math/types.h"
#include "vyr/types/light_block.h"
#include "vyr/types/shape_desc.h"

namespace vyr {

class CVYR;

// The GL side of one set (plain or subdivided) of a geometry unit.
struct GEOM_DRAW_INFO {
    GLuint vao = 0;  // 0 without vertex-array objects
    GLuint vbo = 0;
    GLuint ibo = 0;
    uint32_t fvf = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    int32_t triCount = 0;
};

// A clip-space position's projective texture coordinates: mvp x Translation(1, 1, 0) x
// Scaling(0.5, 0.5, 1), so that the view's corners (-1, -1) and (1, 1) fall on (0, 0) and (1, 1)
// of a texture made from it (the mirror image).
D3DXMATRIX VYR_ClipToTexture(const D3DXMATRIX& mvp);

// Binds the set (its vertex-array object when the context supports them and the set has one,
// else its vertex buffer and the layout of its format), feeds attribute 5 from lightMapCoords
// (two floats per vertex) or disables it when that is 0, draws the triangles and unbinds again.
// Nothing is drawn, and false returned, without a vertex or an index buffer.
bool VYR_DrawGeometry(const GEOM_DRAW_INFO& geometry, GLuint lightMapCoords);

// The per-light arrays of the lighting shaders (lighting.glsl), for at most kMaxLights lights.
struct LIGHT_UNIFORMS {
    static constexpr int kMaxLights = 8;
    // A draw with a bump map passes at most this many: the bump program's varyings hold no more.
    static constexpr int kMaxBumpLights = 3;

    int32_t count = 0;
    std::array<GLint, kMaxLights> type{};
    std::array<GLfloat, 3 * kMaxLights> position{};
    std::array<GLfloat, 3 * kMaxLights> direction{};  // toward the light
    std::array<GLfloat, 3 * kMaxLights> attenuation{};
    // (falloff, -cos(phi / 2), 1 / (cos(theta / 2) - cos(phi / 2))); the last is infinite when
    // theta equals phi, which the shaders take as a hard cone edge.
    std::array<GLfloat, 3 * kMaxLights> spot{};
    std::array<GLfloat, 4 * kMaxLights> ambient{};  // light times material, alpha 1
    std::array<GLfloat, 4 * kMaxLights> diffuse{};
    std::array<GLfloat, 4 * kMaxLights> specular{};
};

// The values of the first lights (at most kMaxLights) from their world-space blocks, under the
// material. With a mirror matrix the positions and directions are carried through it.
void VYR_ComputeLightUniforms(std::span<const ACTIVE_LIGHT> lights, const D3DMATERIAL9& material,
                              const D3DXMATRIX* mirror, LIGHT_UNIFORMS& out);

// Sets "gLightType" to "SpecularColor" of the current program (count elements each); the count
// itself ("gLightCount") is the caller's.
void VYR_UploadLightUniforms(CVYR& context, int32_t program, const LIGHT_UNIFORMS& values);

// The texture units of one draw, taken from 0 in the order in which the samplers are bound.
class TextureUnits {
public:
    TextureUnits(CVYR& context, int32_t program) : m_Context(context), m_Program(program) {}

    // The texture on the next unit, which the sampler uniform then names.
    void Bind(UniformId sampler, GLuint texture);
    // The texture just bound wraps in s and t.
    static void Repeat();

private:
    CVYR& m_Context;
    int32_t m_Program;
    GLint m_Next = 0;
};

// The environment map and the mirror image of one draw, each on the next unit of `units` when it
// is not 0, with the switches "bEnvMap" and "bReflectMap" set to match. The environment map is
// looked up through the object-to-view matrix; the mirror image is projected from clip space.
void VYR_BindEnvAndReflectMaps(CVYR& context, int32_t program, TextureUnits& units,
                               GLuint envTexture, float envFactor, GLuint reflectTexture,
                               const D3DXMATRIX& objToView, const D3DXMATRIX& mvp);

// Sets one uniform of the current program through the context's location cache; a uniform the
// program lacks is skipped.
void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, const D3DXMATRIX& m);
void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, const D3DXCOLOR& c);
void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, const D3DXVECTOR3& v);
void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, float value);
void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, GLint value);

}  // namespace vyr
