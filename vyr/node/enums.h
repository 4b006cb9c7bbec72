#pragma once

// Numbers that nodes store in scene files or switch on, by their stored values.

#include <cstdint>

#include "vyr/node/node_type.h"

namespace vyr {

// The pass the scene context is drawing while the node tree is walked.
enum class RenderPass : int32_t {
    Normal = 0,         // opaque meshes draw; transparent ones are queued
    Transparent = 1,    // the queued meshes, water surfaces first, the rest by depth
    Shadow = 2,         // height-map shadows blended over the opaque image
    ShadowVolume = 3,   // handled by the node types, never set by the render walk
    ShadowTexture = 4,  // casters drawn flat into a node's shadow texture
    LightPortal = 7,    // handled by the node types, never set by the render walk
};

// How a node is shown (m_ShowMode); the other stored values draw as normal.
inline constexpr int32_t kShowNormal = 0;
inline constexpr int32_t kShowHighlighted = 2;
inline constexpr int32_t kShowHidden = 3;
// The bound style (m_BoundType) that, with the bound shown, marks the node as highlighted.
inline constexpr int32_t kBoundStyleHighlight = 3;

// How a node's key-frame animation runs (m_AniPlayMode). Any other stored value evaluates the
// keys at position 0.
enum class PlayMode : int32_t {
    Once = 0,
    OnceAlternating = 1,  // once, each play in the opposite direction of the one before
    Loop = 2,
    PingPong = 3,
    LoopBackward = 4,
};

// Where the next start of an animation begins (m_AniStartPos).
enum class _VYR_ANIMATION_START_POS : int32_t {
    FirstKey = 0,
    AfterLastKey = 1,  // the clock reference goes back by the last key's time
    Current = 2,
    Random = 3,  // the clock reference goes back by a random part of the key range
};

// The direction an animation plays in (m_AniDirection).
enum class AnimationDirection : int32_t {
    Forward = 0,
    Backward = 1,
};

// The ground a node's shadow falls on (m_ShadowType).
enum class ShadowType : int32_t {
    HMap = 0,          // the height map m_ShadowHMapID, in m_ShadowColor
    NotDrawn = 1,      // stored only
    VirtualPlane = 2,  // the node's m_VirtualShadowPlane
    HMapInverted = 3,  // the height map, in m_ShadowColorAlt with the caster's alpha inverted
};

// Light node kinds (m_LightType). The second directional kind is stored with the light-block
// type of a directional light.
enum class _VYRLIGHTTYPE : int32_t {
    Point = 1,
    Spot = 2,
    Directional = 3,
    Directional2 = 4,
};

// The light-block type inside D3DLIGHT9 records.
enum class D3DLightType : int32_t {
    Point = 1,
    Spot = 2,
    Directional = 3,
};

}  // namespace vyr
