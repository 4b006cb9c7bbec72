#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "vyr/context/texture_pool.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/program.h"
#include "vyr/gl/texture_prep.h"

namespace test {

// An uncompressed TGA of 1 to 4 components from top-down rows (grey, grey and alpha, RGB, RGBA).
inline std::vector<uint8_t> MakeTga(int width, int height, int components,
                                    const std::vector<uint8_t>& topDown) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = components <= 2 ? 3 : 2;
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = static_cast<uint8_t>(8 * components);
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(components);
    for (int r = height - 1; r >= 0; --r) {
        for (size_t i = 0; i < row; i += static_cast<size_t>(components)) {
            const uint8_t* p = topDown.data() + static_cast<size_t>(r) * row + i;
            if (components > 2) {
                bytes.insert(bytes.end(), {p[2], p[1], p[0]});
                if (components == 4) bytes.push_back(p[3]);
            } else {
                bytes.insert(bytes.end(), p, p + components);
            }
        }
    }
    return bytes;
}

// One colour all over.
inline std::vector<uint8_t> MakeFlatTga(int width, int height, std::array<uint8_t, 3> rgb) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgb.begin(), rgb.end());
    return MakeTga(width, height, 3, pixels);
}

// A GL context with a texture program that serves both the resizing upload and the tests'
// own look at a texture, and a texture pool whose temporary file lies in a scratch folder.
class TextureTest : public ::testing::Test {
protected:
    TextureTest() {
        vyr::gl::QueryDeviceCaps();
        const vyr::gl::AttribBinding attributes[] = {{vyr::VertexAttrib::Position, "position"},
                                                     {vyr::VertexAttrib::TexCoord0, "texcoord0"}};
        m_Program = vyr::gl::BuildProgram(
            "attribute vec3 position; attribute vec2 texcoord0; varying vec2 v;"
            "void main() { v = texcoord0; gl_Position = vec4(position, 1.0); }",
            "precision mediump float; uniform sampler2D base_tex; varying vec2 v;"
            "void main() { gl_FragColor = texture2D(base_tex, v); }",
            attributes);
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        m_TexPixel = {m_Program.Get(), glGetUniformLocation(m_Program.Get(), "base_tex"), maxSize};
        m_TempPath = (m_Folder / "~vyr_01000399_0009002C_0.tmp").string();
        m_Pool.TempFile().SetPath(m_TempPath, 0x01000399, 0x0009002C);
        EXPECT_TRUE(m_Pool.TempFile().Create());
    }
    ~TextureTest() override { m_Pool.Clear(); }

    // The texel (i, j) of a w x h texture, counted from the image's top left, as a full-frame
    // draw shows it (RGBA, red in the lowest byte).
    uint32_t Texel(GLuint texture, int i, int j, int w, int h) const {
        glViewport(0, 0, m_Gl.Width(), m_Gl.Height());
        glDisable(GL_BLEND);
        glUseProgram(m_Program.Get());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glUniform1i(m_TexPixel.baseTexLocation, 0);
        // Image row 0 is texture row 0, drawn at the top.
        const float quad[] = {-1, 1, 0, 0, 0, 1, 1, 0, 1, 0, -1, -1, 0, 0, 1, 1, -1, 0, 1, 1};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, quad);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 20, quad + 3);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(3);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(3);
        return m_Gl.PixelAt((2 * i + 1) * m_Gl.Width() / (2 * w),
                            (2 * j + 1) * m_Gl.Height() / (2 * h));
    }

    GlContext m_Gl;
    CapturedLog m_Log;
    ScratchFolder m_Folder;
    vyr::gl::Program m_Program;
    vyr::TexPixelProgram m_TexPixel;
    std::string m_TempPath;
    vyr::TexturePool m_Pool;
};

}  // namespace test
