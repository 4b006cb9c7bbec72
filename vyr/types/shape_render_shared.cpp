/*
 * Draws indexed triangle meshes through OpenGL ES 2 and fills the shader uniforms that go with
 * them. Lights take two steps: VYR_ComputeLightUniforms packs lights and material into flat
 * arrays, then VYR_UploadLightUniforms sends the filled part to GL. Environment and reflection
 * maps take their texture units from a TextureUnits counter passed in by the caller. A uniform
 * whose location is below zero is skipped, so the same calls serve programs that declare different
 * uniforms. The glUniform calls write to the program in use, so the program passed in has to be
 * the current one.
 */
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "vyr/context/context.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/shape_render.h"
#include "vyr/util/gl_error.h"

namespace vyr {

// Extends a clip-space matrix so that x and y land in 0..1 after the divide by w. Vectors are
// rows, so the shift acts first and the halving second: x/w = -1 gives (-1 + 1) * 0.5 = 0, and x/w
// = 1 gives 1.
D3DXMATRIX VYR_ClipToTexture(const D3DXMATRIX& mvp) {
    D3DXMATRIX shift;
    D3DXMATRIX half;
    D3DXMatrixTranslation(&shift, 1.0f, 1.0f, 0.0f);
    D3DXMatrixScaling(&half, 0.5f, 0.5f, 1.0f);
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, &mvp, &shift);
    D3DXMatrixMultiply(&out, &out, &half);
    return out;
}

// Returns false before any GL call when either buffer is missing. The vertex layout comes from the
// mesh's vertex-array object if it has one, otherwise from its FVF.
bool VYR_DrawGeometry(const GEOM_DRAW_INFO& geometry, GLuint lightMapCoords) {
    if (geometry.vbo == 0 || geometry.ibo == 0) {
        return false;
    }
    const bool vertexArray = gl::Caps().vertexArrayObjects && geometry.vao != 0;
    if (vertexArray) {
        gl::BindVertexArray(geometry.vao);
    } else {
        // A vertex-array object left bound by other code would otherwise record the attribute
        // pointers set below.
        if (gl::Caps().vertexArrayObjects) {
            gl::BindVertexArray(0);
        }
        glBindBuffer(GL_ARRAY_BUFFER, geometry.vbo);
        VYR_SetGLVertexAttrib(geometry.fvf);
    }
    VYR_CHECK_GL_ERROR();
    constexpr GLuint kLightMapAttrib = Location(VertexAttrib::LightMapCoord);
    // The pointer and enable flag of this attribute belong to the bound vertex-array object and
    // outlive the draw. Without the disabling branch, a draw without light map coordinates could
    // read those of an earlier one.
    if (lightMapCoords != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, lightMapCoords);
        glVertexAttribPointer(kLightMapAttrib, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(GLfloat), nullptr);
        glEnableVertexAttribArray(kLightMapAttrib);
    } else {
        glDisableVertexAttribArray(kLightMapAttrib);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.ibo);
    glDrawElements(GL_TRIANGLES, geometry.triCount * 3, geometry.indexType, nullptr);
    // Attribute pointers keep the buffer they were set with, so clearing this binding does not
    // alter the vertex-array object.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (vertexArray) {
        gl::BindVertexArray(0);
    }
    // Unbound after the vertex-array object, which keeps its own index binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    VYR_CHECK_GL_ERROR();
    return true;
}

// Lights beyond kMaxLights are dropped, and array entries past out.count are left as they were.
// Vectors take three floats per light and colours four, so light 2 starts at 6 and 8.
void VYR_ComputeLightUniforms(std::span<const ACTIVE_LIGHT> lights, const D3DMATERIAL9& material,
                              const D3DXMATRIX* mirror, LIGHT_UNIFORMS& out) {
    const auto count = std::min(lights.size(), static_cast<size_t>(LIGHT_UNIFORMS::kMaxLights));
    out.count = static_cast<int32_t>(count);
    const auto product = [](const _D3DCOLORVALUE& m, const _D3DCOLORVALUE& l, GLfloat* to) {
        to[0] = m.r * l.r;
        to[1] = m.g * l.g;
        to[2] = m.b * l.b;
        to[3] = 1.0f;
    };
    for (size_t i = 0; i < count; ++i) {
        const _D3DLIGHT9& light = lights[i].WorldLight;
        out.type[i] = static_cast<GLint>(light.Type);
        D3DXVECTOR3 position(light.Position);
        // Reversed, so the stored vector points back towards the light. The mirror moves positions
        // with its translation, directions without it.
        D3DXVECTOR3 direction(-light.Direction.x, -light.Direction.y, -light.Direction.z);
        if (mirror != nullptr) {
            D3DXVec3TransformCoord(&position, &position, mirror);
            D3DXVec3TransformNormal(&direction, &direction, mirror);
        }
        const size_t v = 3 * i;
        out.position[v] = position.x;
        out.position[v + 1] = position.y;
        out.position[v + 2] = position.z;
        out.direction[v] = direction.x;
        out.direction[v + 1] = direction.y;
        out.direction[v + 2] = direction.z;
        out.attenuation[v] = light.Attenuation0;
        out.attenuation[v + 1] = light.Attenuation1;
        out.attenuation[v + 2] = light.Attenuation2;
        // Adding the second value to an angle's cosine and multiplying by the third gives 0 at the
        // outer cone's edge and 1 at the inner's. With half angles of 60 and 0 degrees the values
        // are -0.5 and 2, so a cosine of 0.75 gives 0.5.
        const float outer = std::cos(light.Phi / 2.0f);
        out.spot[v] = light.Falloff;
        out.spot[v + 1] = -outer;
        out.spot[v + 2] = 1.0f / (std::cos(light.Theta / 2.0f) - outer);
        product(material.Ambient, light.Ambient, &out.ambient[4 * i]);
        product(material.Diffuse, light.Diffuse, &out.diffuse[4 * i]);
        product(material.Specular, light.Specular, &out.specular[4 * i]);
    }
}

// Sends the first count entries of each array. With no lights nothing is sent, and the uniforms
// keep their earlier values.
void VYR_UploadLightUniforms(CVYR& context, int32_t program, const LIGHT_UNIFORMS& values) {
    const GLsizei n = values.count;
    if (n <= 0) {
        return;
    }
    const auto at = [&context, program](UniformId id) {
        return context.GetUniformLocation(program, id);
    };
    if (const GLint l = at(UniformId::LightType); l >= 0) glUniform1iv(l, n, values.type.data());
    if (const GLint l = at(UniformId::LightPos); l >= 0) {
        glUniform3fv(l, n, values.position.data());
    }
    if (const GLint l = at(UniformId::LightDir); l >= 0) {
        glUniform3fv(l, n, values.direction.data());
    }
    if (const GLint l = at(UniformId::LightAttenuation); l >= 0) {
        glUniform3fv(l, n, values.attenuation.data());
    }
    if (const GLint l = at(UniformId::LightSpotFactor); l >= 0) {
        glUniform3fv(l, n, values.spot.data());
    }
    if (const GLint l = at(UniformId::AmbientColor); l >= 0) {
        glUniform4fv(l, n, values.ambient.data());
    }
    if (const GLint l = at(UniformId::DiffuseColor); l >= 0) {
        glUniform4fv(l, n, values.diffuse.data());
    }
    if (const GLint l = at(UniformId::SpecularColor); l >= 0) {
        glUniform4fv(l, n, values.specular.data());
    }
}

// Takes the next unit even if the program lacks the sampler. The unit stays active afterwards,
// which Repeat relies on.
void TextureUnits::Bind(UniformId sampler, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(m_Next));
    glBindTexture(GL_TEXTURE_2D, texture);
    VYR_SetUniform(m_Context, m_Program, sampler, m_Next);
    ++m_Next;
}

// Acts on the texture bound to the active unit, so it has to follow the Bind of the texture it is
// meant for.
void TextureUnits::Repeat() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void VYR_BindEnvAndReflectMaps(CVYR& context, int32_t program, TextureUnits& units,
                               GLuint envTexture, float envFactor, GLuint reflectTexture,
                               const D3DXMATRIX& objToView, const D3DXMATRIX& mvp) {
    // Both flags are sent even when zero, because a program keeps its uniform values from one draw
    // to the next.
    VYR_SetUniform(context, program, UniformId::bEnvMap, GLint{envTexture != 0 ? 1 : 0});
    if (envTexture != 0) {
        units.Bind(UniformId::EnvMap, envTexture);
        VYR_SetUniform(context, program, UniformId::MatObjToView, objToView);
        VYR_SetUniform(context, program, UniformId::EnvMapFactor, envFactor);
    }
    VYR_SetUniform(context, program, UniformId::bReflectMap, GLint{reflectTexture != 0 ? 1 : 0});
    if (reflectTexture != 0) {
        units.Bind(UniformId::ReflectMap, reflectTexture);
        VYR_SetUniform(context, program, UniformId::MatObjToTex, VYR_ClipToTexture(mvp));
    }
}

void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, const D3DXMATRIX& m) {
    if (const GLint l = context.GetUniformLocation(program, id); l >= 0) {
        // Untransposed: GLSL then multiplies matrix times column vector, as v x M does here.
        glUniformMatrix4fv(l, 1, GL_FALSE, &m._11);
    }
}

void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, const D3DXCOLOR& c) {
    if (const GLint l = context.GetUniformLocation(program, id); l >= 0) {
        glUniform4f(l, c.r, c.g, c.b, c.a);
    }
}

void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, const D3DXVECTOR3& v) {
    if (const GLint l = context.GetUniformLocation(program, id); l >= 0) {
        glUniform3f(l, v.x, v.y, v.z);
    }
}

void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, float value) {
    if (const GLint l = context.GetUniformLocation(program, id); l >= 0) {
        glUniform1f(l, value);
    }
}

// Sampler units and flags have to come through this overload: GL rejects glUniform1f for a
// sampler.
void VYR_SetUniform(CVYR& context, int32_t program, UniformId id, GLint value) {
    if (const GLint l = context.GetUniformLocation(program, id); l >= 0) {
        glUniform1i(l, value);
    }
}

}  // namespace vyr
