// Reads the input as the design records of a KWB document, from memory and from a file, and
// checks that both readings keep the same and report every touring anchor once, in order.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "Classes/kwb_parser.h"
#include "fuzz/check.h"

namespace {

using Anchor = CKWBParser::QTAAnchor;

void Collect(void* context, float a, float b, float c, vyr::D3DXVECTOR3 position, float d) {
    static_cast<std::vector<Anchor>*>(context)->push_back({position, a, b, c, d});
}

bool SameBits(const void* a, const void* b, size_t size) {
    return std::memcmp(a, b, size) == 0;
}

bool SameAnchors(const std::vector<Anchor>& a, const std::vector<Anchor>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const float left[] = {a[i].Position.x, a[i].Position.y, a[i].Position.z, a[i].a,
                              a[i].b,          a[i].c,          a[i].d};
        const float right[] = {b[i].Position.x, b[i].Position.y, b[i].Position.z, b[i].a,
                               b[i].b,          b[i].c,          b[i].d};
        if (!SameBits(left, right, sizeof left)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CKWBParser memory(nullptr, {});
    std::vector<Anchor> reported;
    FUZZ_CHECK(memory.LoadDesignRecords(std::span(data, size), &reported, Collect));
    FUZZ_CHECK(SameAnchors(reported, memory.GetTouringAnchors()));
    // The tour starts at its first anchor.
    FUZZ_CHECK(reported.empty() || reported.front().d == 0.0f);

    // The same stream read from a file, as a document's tail is.
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    CKWBParser stored(nullptr, {});
    std::vector<Anchor> fromFile;
    FUZZ_CHECK(stored.LoadFullKWB(file, &fromFile, Collect));
    FUZZ_CHECK(file == nullptr);
    FUZZ_CHECK(SameAnchors(fromFile, reported));
    FUZZ_CHECK(stored.GetFormatVersion() == memory.GetFormatVersion());
    FUZZ_CHECK(SameBits(stored.GetVersion(), memory.GetVersion(), sizeof memory.GetVersion()));
    const float view[] = {memory.GetViewPosition().x, memory.GetViewPosition().y,
                          memory.GetViewPosition().z, memory.GetViewA(),
                          memory.GetViewB(),          memory.GetViewC()};
    const float storedView[] = {stored.GetViewPosition().x, stored.GetViewPosition().y,
                                stored.GetViewPosition().z, stored.GetViewA(),
                                stored.GetViewB(),          stored.GetViewC()};
    FUZZ_CHECK(SameBits(view, storedView, sizeof view));
    return 0;
}
