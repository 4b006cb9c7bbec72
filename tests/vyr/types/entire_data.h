#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/node/node.h"

namespace test {

// A node's entire data as a scene file stores it: the type word, then every list of its classes.
inline std::vector<uint8_t> SaveEntire(vyr::CVYRNode& node) {
    std::vector<uint8_t> bytes;
    vyr::io::Writer writer(bytes);
    EXPECT_TRUE(node.SaveEntireData(writer));
    return bytes;
}

// Reads what SaveEntire wrote as the loader does (the type word first); true when every byte was
// taken.
inline bool LoadEntire(vyr::CVYRNode& node, const std::vector<uint8_t>& bytes) {
    vyr::io::Reader reader(bytes);
    int32_t type = -1;
    if (!reader.Read(type) || type != static_cast<int32_t>(node.GetNodeType())) {
        return false;
    }
    return node.LoadEntireData(reader) && reader.Remaining() == 0;
}

// A list of one class alone, as its SaveLocalData writes it.
// The run-time states that a load always sets (the box is recomputed, the pose taken again):
// a node saved after this saves what its loaded copy saves.
inline void MarkAsLoaded(vyr::CVYRNode& node) {
    node.m_bBoundDirty = true;
    node.m_bAniStartPending = true;
}

// Where two stored byte strings first differ, for a failure message.
inline std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at.first == a.end() && at.second == b.end()) {
        return "none";
    }
    const auto offset = static_cast<size_t>(at.first - a.begin());
    // The record that holds it, walking the lists after the type word.
    size_t head = 4;
    int32_t tag = 0;
    int list = 0;
    while (head + 8 <= a.size()) {
        int32_t size = 0;
        std::memcpy(&tag, a.data() + head, 4);
        std::memcpy(&size, a.data() + head + 4, 4);
        if (offset < head + 8 + static_cast<size_t>(std::max(size, 0))) {
            break;
        }
        head += 8 + static_cast<size_t>(std::max(size, 0));
        list += tag == 0 ? 1 : 0;
    }
    return "byte " + std::to_string(offset) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + ", in record " + std::to_string(tag) + " of list " +
           std::to_string(list);
}

template <class Node>
std::vector<uint8_t> SaveOwnList(Node& node) {
    std::vector<uint8_t> bytes;
    vyr::io::Writer writer(bytes);
    EXPECT_TRUE(node.Node::SaveLocalData(writer));
    return bytes;
}

template <class Node>
bool LoadOwnList(Node& node, const std::vector<uint8_t>& bytes) {
    vyr::io::Reader reader(bytes);
    return node.Node::LoadLocalData(reader) && reader.Remaining() == 0;
}

}  // namespace test
