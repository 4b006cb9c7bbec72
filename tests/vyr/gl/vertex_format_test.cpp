/*
 * Checks how vertex format codes turn into vertex sizes, normal offsets and OpenGL attribute
 * state, and how a vertex count picks the index width. The tests that call VYR_SetGLVertexAttrib
 * create a test::GlContext first, since they read state back from OpenGL; the others run without
 * one. They switch locations on with EnableAll, apply a code and inspect the result through Query,
 * so a location found off was turned off by the call and not by the GL default.
 */
#include "vyr/gl/vertex_format.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/gl_context.h"
#include "vyr/gl/objects.h"

namespace vyr {
namespace {

struct Attrib {
    GLint enabled = 0;
    GLint size = 0;
    GLint type = 0;
    GLint normalized = 0;
    GLint stride = 0;
    uintptr_t offset = 0;
};

// Reads from the current context, so a test::GlContext must be alive. GL hands the attribute
// pointer back as a void*, but for an attribute set while a buffer was bound it is a byte offset
// into that buffer, hence the cast to an integer.
Attrib Query(GLuint location) {
    Attrib attrib;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attrib.enabled);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attrib.size);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &attrib.type);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &attrib.normalized);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &attrib.stride);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    attrib.offset = reinterpret_cast<uintptr_t>(pointer);
    return attrib;
}

void EnableAll() {
    for (GLuint location = 0; location < 7; ++location) glEnableVertexAttribArray(location);
}

TEST(VertexFormat, SizesFollowTheStoredCodes) {
    const struct {
        uint32_t fvf;
        int size;
    } cases[] = {{2, 12},   {18, 24},    {66, 16},     {68, 20},     {82, 28},
                 {258, 20}, {259, 0},    {260, 24},    {274, 32},    {338, 36},
                 {530, 40}, {16386, 16}, {262674, 44}, {262930, 52}, {1, 0}};
    // Sizes add up from the flags in the code: 262674 is 0x40212, which gives a position of 12
    // bytes, a normal of 12, a two-float texture set of 8 and a three-float one of 12, 44 in all.
    for (const auto& c : cases) EXPECT_EQ(VYR_GetVtxSize(c.fvf), c.size) << c.fvf;
    // Every layout's stride is its vertex size, but for the engine's own 24-byte format 259.
    for (const uint32_t fvf : {2u, 18u, 66u, 258u, 274u, 262674u}) {
        ASSERT_NE(FindVertexFormatDesc(fvf), nullptr);
        EXPECT_EQ(FindVertexFormatDesc(fvf)->stride, VYR_GetVtxSize(fvf));
    }
    // VYR_GetVtxSize gives 0 for 259, so this stride has to come from the layout table itself.
    EXPECT_EQ(FindVertexFormatDesc(259)->stride, 24);
    // A code can have a size, 36 here, and still no layout, so callers must check for null.
    EXPECT_EQ(FindVertexFormatDesc(338), nullptr);
}

TEST(VertexFormat, TheNormalFollowsThePosition) {
    // Every layout that feeds a normal reads it where the offset says.
    for (const uint32_t fvf : {18u, 274u, 262674u}) {
        const VERTEX_FORMAT_DESC* layout = FindVertexFormatDesc(fvf);
        ASSERT_NE(layout, nullptr) << fvf;
        const VERTEX_ATTRIB_DESC* normal = nullptr;
        for (int i = 0; i < layout->attribCount; ++i) {
            if (layout->attribs[i].location == VertexAttrib::Normal) normal = &layout->attribs[i];
        }
        ASSERT_NE(normal, nullptr) << fvf;
        EXPECT_EQ(VertexNormalOffset(fvf), static_cast<int>(normal->offset)) << fvf;
    }
    // Four-float positions (transformed, or with w) push it back by one float.
    const struct {
        uint32_t fvf;
        int offset;
    } cases[] = {{82, 12}, {338, 12}, {530, 12}, {0x014, 16}, {0x4012, 16},
                 {2, -1},  {66, -1},  {68, -1},  {16386, -1}};
    // The offset comes from the code alone: 338 has no layout and still gives 12. A code without a
    // normal gives -1.
    for (const auto& c : cases) EXPECT_EQ(VertexNormalOffset(c.fvf), c.offset) << c.fvf;
}

TEST(VertexFormat, SetsTheAttributesOfALayoutAndDisablesTheRest) {
    test::GlContext context;
    // Declared after the context so that it is destroyed before it. The buffer stays empty, as
    // nothing is drawn; it is bound only so that the pointers are taken as offsets.
    const gl::Buffer buffer = gl::Buffer::Create();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.Get());

    EnableAll();
    VYR_SetGLVertexAttrib(66);
    const Attrib position = Query(0);
    EXPECT_EQ(position.enabled, 1);
    EXPECT_EQ(position.size, 3);
    EXPECT_EQ(position.type, GL_FLOAT);
    EXPECT_EQ(position.stride, 16);
    EXPECT_EQ(position.offset, 0u);
    const Attrib color = Query(2);
    EXPECT_EQ(color.enabled, 1);
    EXPECT_EQ(color.size, 4);
    EXPECT_EQ(color.type, GL_UNSIGNED_BYTE);
    EXPECT_EQ(color.normalized, 1);
    EXPECT_EQ(color.offset, 12u);
    for (const GLuint off : {1u, 3u, 4u, 6u}) EXPECT_EQ(Query(off).enabled, 0) << off;
    EXPECT_EQ(Query(5).enabled, 1) << "the light-map coordinates keep their state";

    // The call for 66 switched locations off, so they are enabled again before the next layout.
    EnableAll();
    VYR_SetGLVertexAttrib(262674);
    EXPECT_EQ(Query(4).size, 3);
    EXPECT_EQ(Query(4).offset, 32u);
    EXPECT_EQ(Query(3).offset, 24u);
    EXPECT_EQ(Query(4).stride, 44);
    EXPECT_EQ(Query(5).enabled, 1);
    EXPECT_EQ(Query(2).enabled, 0);
    EXPECT_EQ(Query(6).enabled, 0);

    // No EnableAll here on purpose: location 6 was just found off and location 5 on, so both
    // changes below must come from this call.
    VYR_SetGLVertexAttrib(259);
    EXPECT_EQ(Query(6).enabled, 1);
    EXPECT_EQ(Query(6).size, 1);
    EXPECT_EQ(Query(6).offset, 12u);
    EXPECT_EQ(Query(3).offset, 16u);
    EXPECT_EQ(Query(5).enabled, 0) << "only the shadow mesh format turns them off";
    // GL keeps an error until it is asked for, so one check covers the calls above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(VertexFormat, AnUnknownCodeChangesNothing) {
    test::GlContext context;
    EnableAll();
    testing::internal::CaptureStdout();
    VYR_SetGLVertexAttrib(338);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vertex format not found!!\n");
    for (GLuint location = 0; location < 7; ++location) EXPECT_EQ(Query(location).enabled, 1);
}

TEST(VertexFormat, IndexFormatFollowsTheVertexCount) {
    // 65535 and 65536 sit on either side of the switch to four-byte indices; a count of zero still
    // succeeds with two-byte ones.
    for (int vertices : {0, 65535, 65536, 1 << 20}) {
        int size = 0;
        auto format = _D3DFORMAT::Index16;
        EXPECT_TRUE(VYR_VerifyIdxBufferParam(vertices, size, format));
        const bool small = vertices < 65536;
        EXPECT_EQ(size, small ? 2 : 4) << vertices;
        EXPECT_EQ(format, small ? _D3DFORMAT::Index16 : _D3DFORMAT::Index32) << vertices;
    }
    EXPECT_EQ(static_cast<int>(_D3DFORMAT::Index32), 102);
}

}  // namespace
}  // namespace vyr
