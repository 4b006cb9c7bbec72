#pragma once

// Tags of the mesh node's record list (CVYRShape), by their stored values, in the order the
// writer stores them. An enumerator is named after the member its record carries.

#include <cstdint>

namespace vyr {

enum class MeshTag : int32_t {
    bHasTexture = 1,
    TexDesc = 2,
    bHasBumpMap = 3,
    BumpDesc = 4,
    bHasEnvMap = 28,
    EnvDesc = 29,
    EnvMapFactor = 30,
    bSubdivide = 31,
    SubdivideFactor = 32,
    bLightMap = 33,
    LightMapOption = 34,
    LightMapWidth = 35,
    LightMapHeight = 36,
    TriCount = 9,
    GeomID = 10,
    GeomPoolIdx = 11,
    bBillboard = 12,
    BillboardMatrix = 13,
    BillboardAngle = 14,
    BillboardType = 43,
    bBillboardSymmetry = 44,
    RenderState = 15,
    bBlend = 16,
    BlendState = 17,
    bAlphaTest = 18,
    AlphaTestState = 19,
    bMaterial = 20,
    Material = 21,
    bColor = 22,
    Color = 23,
    bLightEffect = 25,
    OriGeomMatrix = 26,
    OrigBoundBox = 27,
    LampEmissiveFactor = 37,
    bPerviousToLight = 45,
    bGeomCenterDummy = 46,

    // Read from older files, never written.
    Old5 = 5,  // 4 bytes each, dropped
    Old6 = 6,
    Old7 = 7,
    Old8 = 8,
    Old41 = 41,
    Old42 = 42,
    OldReflection = 38,        // the node's bReflection
    OldReflectList = 39,       // the node's ReflectList: uint32 n, then n node IDs
    OldReflectionFactor = 40,  // the node's ReflectionFactor
};

// Version gates of the mesh reader: files of this version or format or lower take the older form.
inline constexpr uint32_t kVersionOfUntransformedSlots = 0x0009001D;  // slot transforms reset
inline constexpr uint32_t kVersionWithoutOrigBound = 0x00090006;      // bound from the node
inline constexpr uint32_t kFormatWithoutSlotMatrix = 0x01000305;      // slot matrix identity

}  // namespace vyr
