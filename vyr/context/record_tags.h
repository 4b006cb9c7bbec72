#pragma once

// Tags of the scene file's own record lists, by their stored values, in the order the writers
// store them.

#include <cstdint>

namespace vyr {

// The root record: the context's own list after the root's node record.
enum class RootTag : int32_t {
    bClipPlane = 1,
    WorldClipPlane = 2,
    ClipSpaceClipPlane = 3,
    NextGeomID = 8,
    NextTexID = 10,
    DeviceProjMatrix = 11,
    ProjMatrix = 38,
    CameraMatrix = 12,
    InvCameraMatrix = 13,
    ViewMatrix = 14,
    StackTop = 15,  // folded into the root's local matrix when read
    Ambient = 16,
    MaxShapeActiveLights = 34,
    MaxHMapShadowLights = 35,
    MaxShadowVolumeLights = 37,
    MaxReflectionLoopCount = 36,
    bBumpEffect = 17,  // written, read and dropped
    RootParam18 = 18,
    RootParam19 = 19,
    RootParam20 = 20,
    RootColor21 = 21,
    RootParam55 = 55,
    RootParam56 = 56,
    RootParam47 = 47,
    RootParam48 = 48,
    RootParam49 = 49,
    RootParam53 = 53,
    RootParam54 = 54,
    HMapPool = 39,  // the height-map section
    RootParam32 = 32,
    RootParam31 = 31,
    Occluders = 41,  // the occluder section
    BkSound = 57,    // only with a background sound

    // Read from older files and converted, never written.
    LegacyHMapNodes = 22,
    LegacyHUnitLength = 23,
    LegacyVUnitLength = 24,
    LegacyHVtxCount = 25,
    LegacyVVtxCount = 26,
    LegacyStartPoint = 27,
    LegacyHeights = 28,
    LegacyGridUpOffset = 29,
    LegacyGridColor = 30,
    OldParam43 = 43,  // read and dropped
    OldParam45 = 45,  // into RootParam55
    OldParam46 = 46,  // into RootParam56
    OldConvert = 50,  // switches the conversion of tags 51 and 52
    OldParam51 = 51,  // into RootParam53
    OldParam52 = 52,  // into RootParam54
};

// The pool section after the node tree (files newer than 0x00090021).
enum class PoolTag : int32_t {
    Geometry = 7,
    Textures = 9,
    Sounds = 42,
};

// Scene-file header words.
inline constexpr uint32_t kSceneFileFormat = 0x01000399;
inline constexpr uint32_t kSceneFileVersion = 0x0009002C;
inline constexpr uint32_t kSceneFileMagic = 0x006F6C69;
inline constexpr uint32_t kSceneFileHeaderSize = 560;

// Version gates of the readers: files of this version or lower take the older form.
inline constexpr uint32_t kVersionWithoutShadowFlag = 0x0009000B;  // geometry pool
inline constexpr uint32_t kVersionOfFixedPools = 0x00090021;       // pool section
inline constexpr uint32_t kVersionOfOneHMap = 0x0009001B;          // root record, node record

}  // namespace vyr
