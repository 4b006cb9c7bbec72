#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "vyr/context/context.h"
#include "vyr/context/geometry_pool.h"
#include "vyr/context/texture_pool.h"
#include "vyr/types/shape.h"

namespace test {

// One vertex of format 274: position, normal, one texture set.
struct PosNormTex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(PosNormTex) == 32);
inline constexpr uint32_t kPosNormTex = 274;

// A unit square in the plane y = 0, facing +y (its triangles wind so that their normal is +y).
inline std::vector<PosNormTex> SquareVertices() {
    return {{0, 0, 0, 0, 1, 0, 0, 0},
            {0, 0, 1, 0, 1, 0, 0, 1},
            {1, 0, 1, 0, 1, 0, 1, 1},
            {1, 0, 0, 0, 1, 0, 1, 0}};
}
inline std::vector<unsigned> SquareIndices() {
    return {0, 1, 2, 0, 2, 3};
}

// A scene context on a GL context, with its pool sections installed for the meshes and the
// texture temporary file in a scratch folder.
class MeshTest : public ::testing::Test {
protected:
    MeshTest() {
        m_Textures.TempFile().SetPath((m_Folder / "textures.tmp").string(), 0x01000399, 0x0009002C);
        EXPECT_TRUE(m_Textures.TempFile().Create());
        m_Context->InstallPoolSections();
    }

    vyr::CVYR& Context() { return *m_Context; }

    // A mesh that the test owns until it is handed to a parent.
    static std::unique_ptr<vyr::CVYRShape> NewSquare() {
        const auto vertices = SquareVertices();
        const auto indices = SquareIndices();
        auto shape =
            std::make_unique<vyr::CVYRShape>(vertices.data(), 4, kPosNormTex, indices.data(), 6);
        EXPECT_TRUE(shape->m_bGeomRegistered);
        return shape;
    }

    const vyr::GEOMETRY_UNIT* Unit(int32_t id) const {
        return m_Geometry.At(m_Geometry.FindIdx(id));
    }

    GlContext m_Gl;
    CapturedLog m_Log;
    ScratchFolder m_Folder;
    // The context empties its pools, with their GL objects, while the GL context still stands.
    std::unique_ptr<vyr::CVYR> m_Context = std::make_unique<vyr::CVYR>();
    vyr::GeometryPool& m_Geometry = m_Context->m_GeomPool;
    vyr::TexturePool& m_Textures = m_Context->m_TexPool;
};

// An uncompressed 2 x 2 TGA of one colour.
inline std::vector<uint8_t> FlatTga(uint8_t red, uint8_t green, uint8_t blue) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;  // true colour
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 24;
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(blue);
        bytes.push_back(green);
        bytes.push_back(red);
    }
    return bytes;
}

// Whether two stored blocks hold the same bytes.
template <class T>
bool SameBytes(const T& a, const T& b) {
    using Bytes = std::array<uint8_t, sizeof(T)>;
    return std::bit_cast<Bytes>(a) == std::bit_cast<Bytes>(b);
}

// A stored record list put together by hand.
class ListBytes {
public:
    template <class T>
    ListBytes& Raw(const T& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), p, p + sizeof value);
        return *this;
    }
    template <class T>
    ListBytes& Record(int32_t tag, const T& value) {
        return Raw(tag).Raw(static_cast<int32_t>(sizeof value)).Raw(value);
    }
    ListBytes& Byte(int32_t tag, uint8_t value) { return Record(tag, value); }
    ListBytes& End() { return Raw(int32_t{0}).Raw(int32_t{0}); }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

}  // namespace test
