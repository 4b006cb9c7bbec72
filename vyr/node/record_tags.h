#pragma once

// Tags of the record lists that every node writes, by their stored values, in the order the
// writers store them. An enumerator is named after the member its record carries.

#include <cstdint>

namespace vyr {

// The node's base record list.
enum class NodeTag : int32_t {
    IDCount = 1,  // the global ID counter when the file was written
    ID = 2,
    Name = 3,
    LocalMatrix = 4,
    bLeaf = 5,
    LightList = 6,  // int32 k, then k node IDs
    ReflectTriCount = 7,
    bBoundValid = 8,
    bBoundDirty = 9,
    BoundBox = 10,
    Unused11 = 11,  // a zero byte
    Unused12 = 12,  // a zero byte
    BoundColor = 13,
    Param14 = 14,
    UserData = 52,
    ChildCount = 15,
    bShadow = 16,
    ShadowTexWidth = 17,
    ShadowTexHeight = 18,
    ShadowProjScale = 25,
    ShadowMeshLift = 19,
    ShadowIntensity = 20,
    bShadowParam21 = 21,
    bShadowFlatGrid = 26,
    ShadowParam22 = 22,
    bShadowFade = 33,
    ShadowHMapID = 40,
    VirtualShadowLightDir = 50,
    ShadowVector53 = 53,
    VirtualShadowPlane = 51,
    ShadowType = 23,
    ShadowColor = 54,
    ShadowColorAlt = 55,
    bVisible = 24,
    bPickable = 34,
    bWaterShade = 56,
    WaterShadeScale = 57,
    KeyFrames = 49,  // the key-frame list record: int32 n, then n key records
    AniMatrix = 28,
    bAniPlaying = 29,
    bAniStartPending = 30,
    AniStartPos = 31,
    AniCurTime = 32,
    AniInitTime = 58,
    AniPlayMode = 36,
    AniDirection = 37,
    bAniMuteReports = 59,
    bKeyAlpha = 60,
    KeyAlpha = 61,
    ShowMode = 35,
    ShowColor = 42,
    ShowWidth = 43,
    AniPivot = 38,
    bTrigger = 39,
    InsideHMapID = 41,
    bReflection = 44,
    ReflectList = 45,  // int32 k, then k node IDs
    ReflectionFactor = 46,
    bReflectionInherited = 47,
    bOccluder = 48,
    OldKeyFrames = 27,  // read only: int32 k, then k 56-byte KEY_FRAME records
};

// One key of a key-frame list (CKeyFrame).
enum class KeyTag : int32_t {
    Time = 1,
    bTranslate = 2,
    Translation = 3,
    bRotate = 4,
    RotAxis = 5,
    RotAngle = 6,
    bScale = 7,
    Scale = 8,
    Sounds = 9,  // only for a key with sounds: int32 k, then k sound records
    bTransparency = 10,
    Transparency = 11,
};

// The header word of a key-frame list file, followed by the NodeTag::KeyFrames record and the
// end record.
inline constexpr uint32_t kKeyFrameFileVersion = 0x00090000;

}  // namespace vyr
