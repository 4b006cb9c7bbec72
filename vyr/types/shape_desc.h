#pragma once

// The raw blocks a mesh node keeps and stores as they are in its records: the texture-slot
// descriptor and the material. Their layouts are a file format.

#include <cstddef>
#include <cstdint>

#include "vyr/math/types.h"

namespace vyr {

// The three texture slots of a mesh; every operation that takes a slot number uses these.
enum class TextureSlot : int32_t {
    Base = 0,
    Bump = 1,
    Env = 2,
};
inline constexpr int kTextureSlotCount = 3;

// One texture slot of a mesh (148 bytes, little-endian, stored raw). The texture matrix of a slot
// is Matrix x Scaling(Scale) x RotationZ(Rotation) x Translation(Translation).
struct TEX_DESC {
    int32_t TexID = 0;     // ID of the unit in the context's texture pool
    int32_t PoolIdx = -1;  // cached pool index, looked up again by ID when stale
    uint8_t bMatrix = 1;   // the user matrix is present
    uint8_t Padding9[3] = {};
    D3DXMATRIX Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint8_t bBumpTexture = 0;  // 1 in the bump slot; read by nothing
    uint8_t Padding77[3] = {};
    float BumpAmplitude = 0.0f;
    D3DXVECTOR3 Scale{1.0f, 1.0f, 1.0f};
    float Rotation = 0.0f;  // radians about Z
    D3DXVECTOR3 Translation{0.0f, 0.0f, 0.0f};
    uint8_t bDirty = 1;  // the slot's cached texture matrix must be computed again
    uint8_t Reserved[35] = {};
};
static_assert(sizeof(TEX_DESC) == 148 && kIsRawRecord<TEX_DESC>);
static_assert(offsetof(TEX_DESC, bMatrix) == 8 && offsetof(TEX_DESC, Matrix) == 12);
static_assert(offsetof(TEX_DESC, bBumpTexture) == 76 && offsetof(TEX_DESC, BumpAmplitude) == 80);
static_assert(offsetof(TEX_DESC, Scale) == 84 && offsetof(TEX_DESC, Rotation) == 96);
static_assert(offsetof(TEX_DESC, Translation) == 100 && offsetof(TEX_DESC, bDirty) == 112);

// The slot's texture matrix: the product above. For two-component coordinates (texture2D) the
// translation is moved into the third row so that it acts on (u, v, 1).
D3DXMATRIX VYR_ComputeTextureMatrix(const TEX_DESC& slot, bool texture2D = true);

// The material block (68 bytes, stored raw): colours r, g, b, a and the specular exponent.
struct D3DMATERIAL9 {
    _D3DCOLORVALUE Diffuse{0.75f, 0.75f, 0.75f, 1.0f};
    _D3DCOLORVALUE Ambient{0.5f, 0.5f, 0.5f, 1.0f};
    _D3DCOLORVALUE Specular{1.0f, 1.0f, 1.0f, 1.0f};
    _D3DCOLORVALUE Emissive{0.0f, 0.0f, 0.0f, 0.0f};
    float Power = 10.0f;
};
static_assert(sizeof(D3DMATERIAL9) == 68 && kIsRawRecord<D3DMATERIAL9>);
static_assert(offsetof(D3DMATERIAL9, Emissive) == 48 && offsetof(D3DMATERIAL9, Power) == 64);

// Fills every field of the block. Ambient comes first here although the block stores the
// diffuse colour first.
constexpr void VYR_InitMaterial(D3DMATERIAL9& material, _D3DCOLORVALUE ambient,
                                _D3DCOLORVALUE diffuse, _D3DCOLORVALUE specular,
                                _D3DCOLORVALUE emissive, float power) {
    material.Diffuse = diffuse;
    material.Ambient = ambient;
    material.Specular = specular;
    material.Emissive = emissive;
    material.Power = power;
}

// The ten words of a render-state block: words 0 and 1 carry meaning, the rest are reserved and
// travel unchanged.
using StateBlock = uint32_t[10];

// Fill mode and cull mode words of m_RenderState, by their stored values.
inline constexpr uint32_t kFillSolid = 3;
inline constexpr uint32_t kCullTwoSided = 1;  // culling off
inline constexpr uint32_t kCullOneSided = 2;  // faces culled as the context sets
// Blend factors and compare functions, by their stored values.
inline constexpr uint32_t kBlendSrcAlpha = 5;
inline constexpr uint32_t kBlendInvSrcAlpha = 6;
inline constexpr uint32_t kCompareGreater = 5;

}  // namespace vyr
