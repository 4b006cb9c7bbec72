#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vyr/context/sound_pool.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/vector_types.h"

namespace vyr {

// The pose one key gives: a time in ms and four channels, each with its own switch. It is also
// what the animation evaluates between keys.
struct KeyFrameValues {
    int32_t m_Time = 0;
    bool m_bTranslate = false;
    D3DXVECTOR3 m_Translation{0.0f, 0.0f, 0.0f};
    bool m_bRotate = false;
    D3DXVECTOR3 m_RotAxis{0.0f, 1.0f, 0.0f};  // need not be of unit length
    float m_RotAngle = 0.0f;                  // degrees
    bool m_bScale = false;
    D3DXVECTOR3 m_Scale{1.0f, 1.0f, 1.0f};
    bool m_bTransparency = false;
    float m_Transparency = 1.0f;  // 1 opaque
};

// The older fixed-size key of the node record's tag 27: 56 bytes, as stored.
struct KEY_FRAME {
    int32_t Time = 0;
    uint8_t bTranslate = 0;
    std::array<uint8_t, 3> Padding1{};
    D3DXVECTOR3 Translation{0.0f, 0.0f, 0.0f};
    uint8_t bRotate = 0;
    std::array<uint8_t, 3> Padding2{};
    D3DXVECTOR3 RotAxis{0.0f, 1.0f, 0.0f};
    float RotAngle = 0.0f;
    uint8_t bScale = 0;
    std::array<uint8_t, 3> Padding3{};
    D3DXVECTOR3 Scale{1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(KEY_FRAME) == 56 && io::RawValue<KEY_FRAME>);

// One animation key of a node: its pose and the sounds that fire when playback passes it. A key
// owns its sound descriptions; copies copy them.
class CKeyFrame : public KeyFrameValues {
public:
    CKeyFrame() = default;
    explicit CKeyFrame(const KeyFrameValues& values) : KeyFrameValues(values) {}
    // Same time, switches and values; no transparency, no sounds.
    explicit CKeyFrame(const KEY_FRAME& old);
    virtual ~CKeyFrame() = default;
    CKeyFrame(const CKeyFrame&) = default;
    CKeyFrame(CKeyFrame&&) = default;
    CKeyFrame& operator=(const CKeyFrame&) = default;
    CKeyFrame& operator=(CKeyFrame&&) = default;

    // The key record: a record list with tag 9 only for a key with sounds.
    bool SaveData(io::Writer& writer) const;
    // Reads a key record up to its end record; unknown tags are skipped. Tag 9 replaces the
    // sound list. The sounds are not registered here. False when the record is damaged.
    bool LoadData(io::Reader& reader);

    std::vector<SOUND_DESC> m_Sounds;
};

}  // namespace vyr
