#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "vyr/node/key_frame.h"

namespace vyr {

// A node's animation keys in ascending order of time. Beside the keys it keeps, per channel, the
// keys that carry the channel, and the keys with sounds for each direction, so that finding the
// keys around a time costs O(log n) in every frame. Every change goes through the members below,
// which keep the order and those indexes.
class KeyFrameList {
public:
    enum class Channel { Translation, Rotation, Scale, Transparency };
    // A key found by an index: its time, and where it is in the list.
    struct IndexedKey {
        int32_t time = 0;
        uint32_t index = 0;
    };

    bool empty() const { return m_Keys.empty(); }
    size_t size() const { return m_Keys.size(); }
    std::vector<CKeyFrame>::const_iterator begin() const { return m_Keys.begin(); }
    std::vector<CKeyFrame>::const_iterator end() const { return m_Keys.end(); }
    const CKeyFrame& operator[](size_t index) const { return m_Keys[index]; }
    const CKeyFrame& front() const { return m_Keys.front(); }
    const CKeyFrame& back() const { return m_Keys.back(); }

    // The first key whose time is not below time; size() when there is none.
    size_t LowerBound(int32_t time) const;
    // The first key of that time; null when there is none.
    const CKeyFrame* Find(int32_t time) const;

    // Puts the key before the first key with a later time.
    void Insert(CKeyFrame key);
    // The key at index becomes key, which must keep the order (the same time, for one).
    void Replace(size_t index, CKeyFrame key);
    void Erase(size_t index);
    void Clear();
    // Adds keys in the order given, each after the keys of its own time, so that a list read
    // from a file is in order whatever order the file held.
    void Append(std::vector<CKeyFrame> keys);
    // Every key time t becomes retime(t), which must not decrease as t grows.
    template <class Function>
    void Retime(Function&& retime) {
        for (CKeyFrame& key : m_Keys) key.m_Time = retime(key.m_Time);
        Reindex();
    }

    // The sounds of one key, for their play flags, paths and effect IDs. Their directions stay
    // as they were indexed.
    std::span<SOUND_DESC> Sounds(size_t index) { return m_Keys[index].m_Sounds; }

    std::span<const IndexedKey> Carriers(Channel channel) const {
        return m_Carriers[static_cast<size_t>(channel)];
    }
    // Keys with at least one sound that fires playing forward (backward false) or backward.
    std::span<const IndexedKey> SoundKeys(bool backward) const {
        return m_SoundKeys[backward ? 1 : 0];
    }

private:
    void Reindex();

    std::vector<CKeyFrame> m_Keys;
    std::array<std::vector<IndexedKey>, 4> m_Carriers;
    std::array<std::vector<IndexedKey>, 2> m_SoundKeys;
};

}  // namespace vyr
