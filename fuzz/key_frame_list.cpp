// Reads the input as a key-frame list file. Keys that read are put on a node and its animation is
// evaluated across the whole range of times, in every play mode and direction, where key times
// from a file must not overflow the arithmetic; then the keys are written
// as a record and must read back the same.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "fuzz/check.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/node/key_frame_file.h"
#include "vyr/node/node.h"

namespace {

void Evaluate(vyr::CVYRNode& node) {
    constexpr int32_t kLatest = std::numeric_limits<int32_t>::max();
    const int32_t last = node.m_KeyFrames.empty() ? 0 : node.m_KeyFrames.back().m_Time;
    // Just after the last key, unless that key already stands at the latest time there is.
    const int32_t afterLast = last == kLatest ? last : last + 1;
    const int32_t times[] = {
        std::numeric_limits<int32_t>::min(), -1, 0, 1, last / 2, last, afterLast, kLatest};
    for (int32_t mode = 0; mode <= 3; ++mode) {
        for (int32_t direction = 0; direction <= 1; ++direction) {
            node.m_AniPlayMode = mode;
            node.m_AniDirection = direction;
            for (const int32_t time : times) {
                // Key values from a file may be anything, so the pose is not judged: the
                // sanitizers watch the arithmetic that reaches it.
                (void)node.ComputeAniMatrix(time);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vyr::io::Reader reader(std::span<const uint8_t>(data, size));
    std::vector<vyr::CKeyFrame> keys;
    if (!vyr::ReadKeyFrameListFile(reader, keys)) {
        FUZZ_CHECK(keys.empty());
        return 0;
    }
    vyr::CVYRNode node;
    node.m_KeyFrames.Append(keys);
    FUZZ_CHECK(node.m_KeyFrames.size() == keys.size());
    for (size_t i = 1; i < node.m_KeyFrames.size(); ++i) {
        FUZZ_CHECK(node.m_KeyFrames[i - 1].m_Time <= node.m_KeyFrames[i].m_Time);
    }
    Evaluate(node);

    std::vector<uint8_t> written;
    vyr::io::Writer writer(written);
    FUZZ_CHECK(vyr::WriteKeyFrameListRecord(writer, node.m_KeyFrames) && writer.Ok());
    if (node.m_KeyFrames.empty()) {
        FUZZ_CHECK(written.empty());
        return 0;
    }
    // The record's tag and size, then its payload.
    vyr::io::Reader back(std::span<const uint8_t>(written).subspan(8));
    vyr::KeyFrameList reread;
    FUZZ_CHECK(vyr::ReadKeyFrameListRecord(back, reread));
    FUZZ_CHECK(reread.size() == node.m_KeyFrames.size());
    for (size_t i = 0; i < reread.size(); ++i) {
        FUZZ_CHECK(reread[i].m_Time == node.m_KeyFrames[i].m_Time);
        FUZZ_CHECK(reread[i].m_Sounds.size() == node.m_KeyFrames[i].m_Sounds.size());
    }
    return 0;
}
