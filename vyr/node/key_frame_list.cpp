/*
 * Keeps the keys sorted by time, together with the per-channel and per-direction indexes built
 * from them. Lookups are binary searches; each change ends in Reindex, which rebuilds every index
 * in one pass over the keys. Append exists for bulk loading: it sorts, merges and reindexes once
 * instead of once per key.
 */
#include "vyr/node/key_frame_list.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vyr {
namespace {

bool Carries(const CKeyFrame& key, KeyFrameList::Channel channel) {
    switch (channel) {
        case KeyFrameList::Channel::Translation: return key.m_bTranslate;
        case KeyFrameList::Channel::Rotation: return key.m_bRotate;
        case KeyFrameList::Channel::Scale: return key.m_bScale;
        case KeyFrameList::Channel::Transparency: return key.m_bTransparency;
    }
    return false;
}

// Direction 0 fires only forward, 1 only backward, any other value both ways.
bool HasSoundFor(const CKeyFrame& key, bool backward) {
    // The test works by exclusion: playing backward rules out 0, forward rules out 1. A sound with
    // direction 2 thus puts its key into both indexes, and a key without sounds enters neither.
    const int32_t excluded = backward ? 0 : 1;
    return std::any_of(key.m_Sounds.begin(), key.m_Sounds.end(),
                       [excluded](const SOUND_DESC& sound) { return sound.Direction != excluded; });
}

// Must stay a strict comparison; the standard sorting and searching functions do not allow one
// that is true for equal times.
bool EarlierKey(const CKeyFrame& a, const CKeyFrame& b) {
    return a.m_Time < b.m_Time;
}

}  // namespace

// With times 0, 100, 100, 250, time 100 gives 1, 101 gives 3 and 300 gives 4, the size.
size_t KeyFrameList::LowerBound(int32_t time) const {
    const auto found =
        std::lower_bound(m_Keys.begin(), m_Keys.end(), time,
                         [](const CKeyFrame& key, int32_t value) { return key.m_Time < value; });
    return static_cast<size_t>(found - m_Keys.begin());
}

// The pointer leads into the key vector and is good only until the list next changes.
const CKeyFrame* KeyFrameList::Find(int32_t time) const {
    const size_t index = LowerBound(time);
    return index < m_Keys.size() && m_Keys[index].m_Time == time ? &m_Keys[index] : nullptr;
}

void KeyFrameList::Insert(CKeyFrame key) {
    // An upper bound places the key behind those of its own time: 100 put into 0, 100, 250 lands
    // at index 2.
    const auto place = std::upper_bound(m_Keys.begin(), m_Keys.end(), key, EarlierKey);
    m_Keys.insert(place, std::move(key));
    Reindex();
}

void KeyFrameList::Replace(size_t index, CKeyFrame key) {
    m_Keys[index] = std::move(key);
    // Needed even when the time is unchanged, because the new key may carry other channels or
    // sounds.
    Reindex();
}

// The index must be that of an existing key. Later keys move down by one, which makes their stored
// positions stale until Reindex.
void KeyFrameList::Erase(size_t index) {
    m_Keys.erase(m_Keys.begin() + static_cast<std::ptrdiff_t>(index));
    Reindex();
}

void KeyFrameList::Clear() {
    m_Keys.clear();
    Reindex();
}

void KeyFrameList::Append(std::vector<CKeyFrame> keys) {
    // Held as a count rather than an iterator, since the insert may reallocate the vector.
    const size_t old = m_Keys.size();
    m_Keys.insert(m_Keys.end(), std::make_move_iterator(keys.begin()),
                  std::make_move_iterator(keys.end()));
    // Stable: equal times keep the order in which they came, the older keys first.
    std::stable_sort(m_Keys.begin() + static_cast<std::ptrdiff_t>(old), m_Keys.end(), EarlierKey);
    // Both parts are sorted by now, as the merge requires. On equal times it takes the first
    // part's key first.
    std::inplace_merge(m_Keys.begin(), m_Keys.begin() + static_cast<std::ptrdiff_t>(old),
                       m_Keys.end(), EarlierKey);
    Reindex();
}

// Entries hold a copy of the time beside the position, so a change of times alone also calls for
// this. Keys are visited in list order, which leaves each index sorted by time as well.
void KeyFrameList::Reindex() {
    for (auto& carriers : m_Carriers) carriers.clear();
    for (auto& sounds : m_SoundKeys) sounds.clear();
    for (size_t i = 0; i < m_Keys.size(); ++i) {
        const CKeyFrame& key = m_Keys[i];
        const IndexedKey entry{key.m_Time, static_cast<uint32_t>(i)};
        // The loop number is cast to Channel, so the enum values must run from 0 without gaps and
        // match the size of m_Carriers.
        for (size_t channel = 0; channel < m_Carriers.size(); ++channel) {
            if (Carries(key, static_cast<Channel>(channel))) m_Carriers[channel].push_back(entry);
        }
        if (HasSoundFor(key, false)) m_SoundKeys[0].push_back(entry);
        if (HasSoundFor(key, true)) m_SoundKeys[1].push_back(entry);
    }
}

}  // namespace vyr
