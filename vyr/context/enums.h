#pragma once

// Numbers of the scene context: result codes, the shader program set and its uniform IDs.

#include <array>
#include <cstdint>

#include "vyr/gl/vertex_format.h"

namespace vyr {

// Result of geometry preparation, light-map baking and the pre-render step.
enum class HVYRRET : int32_t {
    Ok = 0,
    Failed = 1,  // failed, or stopped on request
    OutOfMemory = 2,
};

// Image formats of a scene file's icon block.
enum class _VYR_IMG_FILE_FORMAT : uint32_t {
    None = 0,
    Jpeg = 1,
    Bmp = 2,
};

// The seventeen programs in build order. Their index in the program list is this value only
// while every program before them linked; renderers use the context's index members.
enum class ProgramSlot : int32_t {
    NormalVtx = 0,
    TexVtx = 1,
    TexVtx_p = 2,
    BumpVtx = 3,
    NormalLmpVtx = 4,
    TexLmpVtx = 5,
    TexPixel = 6,
    ColorTexPixel = 7,
    HMapShadowNormal = 8,
    HMapShadowTex = 9,
    HMapShadow = 10,
    RenderToStencil = 11,
    NoLightVtx = 12,
    NoLightTexVtx = 13,
    BumpWater = 14,
    Points = 15,
    ColorPoints = 16,
};
inline constexpr int kProgramCount = 17;

// Bit (1 << location) for each attribute a program binds before it links.
constexpr uint32_t AttribBit(VertexAttrib attrib) {
    return 1u << static_cast<uint32_t>(attrib);
}

struct PROGRAM_DESC {
    ProgramSlot slot;
    const char* stem;  // sources: shader folder + "/" + stem + ".vsh" and ".fsh"
    uint32_t attributes;
};

namespace detail {
inline constexpr uint32_t P = AttribBit(VertexAttrib::Position);
inline constexpr uint32_t N = AttribBit(VertexAttrib::Normal);
inline constexpr uint32_t C = AttribBit(VertexAttrib::Color);
inline constexpr uint32_t T = AttribBit(VertexAttrib::TexCoord0);
inline constexpr uint32_t G = AttribBit(VertexAttrib::Tangent);
inline constexpr uint32_t L = AttribBit(VertexAttrib::LightMapCoord);
inline constexpr uint32_t A = AttribBit(VertexAttrib::Alpha);
}  // namespace detail

inline constexpr std::array<PROGRAM_DESC, kProgramCount> kPrograms{{
    {ProgramSlot::NormalVtx, "NormalVtx", detail::P | detail::N},
    {ProgramSlot::TexVtx, "TexVtx", detail::P | detail::N | detail::T},
    {ProgramSlot::TexVtx_p, "TexVtx_p", detail::P | detail::N | detail::T},
    {ProgramSlot::BumpVtx, "BumpVtx", detail::P | detail::N | detail::T | detail::G},
    {ProgramSlot::NormalLmpVtx, "NormalLmpVtx", detail::P | detail::N | detail::L},
    {ProgramSlot::TexLmpVtx, "TexLmpVtx", detail::P | detail::N | detail::T | detail::L},
    {ProgramSlot::TexPixel, "TexPixel", detail::P | detail::T},
    {ProgramSlot::ColorTexPixel, "ColorTexPixel", detail::P | detail::T},
    {ProgramSlot::HMapShadowNormal, "HMapShadow_normal", detail::P},
    {ProgramSlot::HMapShadowTex, "HMapShadow_tex", detail::P | detail::N | detail::T},
    {ProgramSlot::HMapShadow, "HMapShadow", detail::P | detail::A | detail::T},
    {ProgramSlot::RenderToStencil, "RenderToStencil", detail::P},
    {ProgramSlot::NoLightVtx, "NoLightVtx", detail::P},
    {ProgramSlot::NoLightTexVtx, "NoLightTexVtx", detail::P | detail::T},
    {ProgramSlot::BumpWater, "BumpWater", detail::P | detail::T},
    {ProgramSlot::Points, "Points", detail::P},
    {ProgramSlot::ColorPoints, "ColorPoints", detail::P | detail::C},
}};

// The attribute names that shader sources use, by location.
inline constexpr std::array<const char*, 7> kAttribNames{
    "position", "normal", "color", "texcoord0", "tangent", "lmp_coord", "alpha"};

// Uniforms by their fixed IDs; renderers pass the ID, never the name.
enum class UniformId : int32_t {
    bBaseTex = 0,
    bEnvMap = 1,
    bReflectMap = 2,
    bLightEffect = 3,
    bEnableClipPlane = 4,
    BaseTex = 5,
    BumpMap = 6,
    SpecularMap = 7,
    LightMap = 8,
    EnvMap = 9,
    ReflectMap = 10,
    MatObjToView = 11,
    MatObjToTex = 12,
    MatNormalToWorld = 13,
    MatObjToWorld = 14,
    TexMatrix = 15,
    BumpMatrix = 16,
    MvpMatrix = 17,
    ClipPlane = 18,
    CameraPos = 19,
    LightCount = 20,
    LightType = 21,
    LightPos = 22,
    LightDir = 23,
    LightAttenuation = 24,
    LightSpotFactor = 25,
    ShapeDiffuse = 26,
    AmbientColor = 27,
    DiffuseColor = 28,
    SpecularColor = 29,
    EmissionColor = 30,
    GlobalAmbientColor = 31,
    ShadowColor = 32,
    FactorColor = 33,
    Shininess = 34,
    Alpha = 35,
    EnvMapFactor = 36,
    AlphaFactor = 37,
    BumpCoeff = 38,
};
inline constexpr int kUniformCount = 39;
// Slots of a program's uniform table; those above the last ID stay unused.
inline constexpr int kUniformTableSize = 64;

// The uniform-name list, at the index of each ID.
inline constexpr std::array<const char*, kUniformCount> kUniformNames{
    "u_bBase_tex",       "u_bEnv_map",         "u_bReflect_map",
    "u_bLightEffect",    "u_bEnableClipPlane", "base_tex",
    "bump_map",          "specular_map",       "lightmap",
    "env_map",           "reflect_map",        "matObjToView",
    "matObjToTex",       "u_matNormalToWorld", "matObjToWorld",
    "u_texMatrix",       "u_bumpMatrix",       "u_mvpMatrix",
    "u_clipPlane",       "CameraPos",          "gLightCount",
    "gLightType",        "gLightPos",          "gLightDir",
    "gLightAttenuation", "gLightSpotFactor",   "u_ShapeDiffuse",
    "AmbientColor",      "DiffuseColor",       "SpecularColor",
    "EmissionColor",     "GlobalAmbientColor", "ShadowColor",
    "FactorColor",       "Shininess",          "f_Alpha",
    "f_Env_map_factor",  "u_alphaFactor",      "bump_coeff",
};

}  // namespace vyr
