/*
 * Collects coloured, textured quads in world points and draws them in the order they were queued.
 * After beginFrame empties the lists, quads go through queue, which appends six vertices and
 * either extends the last batch or opens one when the texture or clip changes. Clips are turned
 * into pixel boxes as they are pushed, and batches refer to them by index. flush uploads the
 * vertices at once and issues one draw per batch that can show.
 */
#include "platform/ui/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "platform/ui/texture.h"
#include "platform/ui/ui_program.h"
#include "platform/ui/vertex_array_guard.h"

namespace platform {

Renderer::Renderer() {
    // One white pixel lets fillRect go through queue like any texture, with no second program.
    m_White = Texture::fromPicture(Picture{1, 1, {255, 255, 255, 255}});
    build();
}

void Renderer::build() {
    VertexArrayGuard::lookUp();
    m_Program = buildUiProgram();
    // The 2D layer's one program is built: the compiler's tables (several MB in a software GL)
    // can go until someone compiles again.
    glReleaseShaderCompiler();
    m_ToClip = m_Program ? glGetUniformLocation(m_Program.get(), "u_toClip") : -1;
    m_Sampler = m_Program ? glGetUniformLocation(m_Program.get(), "u_texture") : -1;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    m_Buffer = GlBuffer(buffer);
}

void Renderer::rebuild() {
    m_Program.abandon();
    m_Buffer.abandon();
    build();
}

void Renderer::beginFrame(int frameWidth, int frameHeight, const Affine& pointsToPixels) {
    // At least 1, since flush divides by both sizes.
    m_FrameWidth = std::max(frameWidth, 1);
    m_FrameHeight = std::max(frameHeight, 1);
    m_PointsToPixels = pointsToPixels;
    m_Vertices.clear();
    m_Batches.clear();
    m_Clips.clear();
    m_ClipStack.clear();
}

void Renderer::drawTexture(const std::shared_ptr<Texture>& texture, const Rect& local,
                           const Affine& toWorld, Color color) {
    queue(texture, toWorld.apply(local), 0.0F, 0.0F, 1.0F, 1.0F, color);
}

void Renderer::drawTextureRegion(const std::shared_ptr<Texture>& texture, const Rect& pixels,
                                 const Rect& local, const Affine& toWorld, Color color) {
    // Pixel edges become fractions of the texture: columns 16 to 32 of a 64-pixel-wide one give u
    // from 0.25 to 0.5.
    const auto w = static_cast<float>(texture->pixelWidth());
    const auto h = static_cast<float>(texture->pixelHeight());
    queue(texture, toWorld.apply(local), pixels.minX() / w, pixels.minY() / h, pixels.maxX() / w,
          pixels.maxY() / h, color);
}

void Renderer::fillRect(const Rect& world, Color color) {
    queue(m_White, world, 0.0F, 0.0F, 1.0F, 1.0F, color);
}

void Renderer::pushClip(const Rect& world) {
    // Whole pixels: the scissor box cannot be finer, and it must cover what the quads cover.
    const Rect window = m_PointsToPixels.apply(world);
    PixelRect clip{static_cast<int>(std::lround(window.minX())),
                   static_cast<int>(std::lround(window.minY())), 0, 0};
    // Edges are rounded, not the size, so boxes that meet at an edge neither overlap nor leave a
    // gap: 10.4 to 20.6 becomes x 10, width 11.
    clip.width = std::max(0, static_cast<int>(std::lround(window.maxX())) - clip.x);
    clip.height = std::max(0, static_cast<int>(std::lround(window.maxY())) - clip.y);
    // A nested clip is cut to the one around it, which is already cut to its own: 0 to 100 inside
    // 40 to 200 leaves x 40, width 60. Boxes that do not meet get size 0.
    if (!m_ClipStack.empty()) {
        const PixelRect& outer = m_Clips[m_ClipStack.back()];
        const int x1 = std::min(clip.x + clip.width, outer.x + outer.width);
        const int y1 = std::min(clip.y + clip.height, outer.y + outer.height);
        clip.x = std::max(clip.x, outer.x);
        clip.y = std::max(clip.y, outer.y);
        clip.width = std::max(0, x1 - clip.x);
        clip.height = std::max(0, y1 - clip.y);
    }
    m_Clips.push_back(clip);
    m_ClipStack.push_back(static_cast<int>(m_Clips.size()) - 1);
}

void Renderer::popClip() {
    // Only the stack shrinks; the box stays in m_Clips, because queued batches still hold its
    // index.
    if (!m_ClipStack.empty()) m_ClipStack.pop_back();
}

// Texture v runs from the top row of the picture, which is the top of the quad.
void Renderer::queue(const std::shared_ptr<Texture>& texture, const Rect& world, float u0, float v0,
                     float u1, float v1, Color color) {
    const int clip = m_ClipStack.empty() ? -1 : m_ClipStack.back();
    if (!texture) return;
    // Only the last batch is extended, never an earlier one with the same texture, as that would
    // change what covers what.
    if (m_Batches.empty() || m_Batches.back().texture != texture || m_Batches.back().clip != clip) {
        m_Batches.push_back({texture, clip, m_Vertices.size(), 0});
    }
    const float x0 = world.minX();
    const float y0 = world.minY();
    const float x1 = world.maxX();
    const float y1 = world.maxY();
    // Two triangles that share the diagonal from lower left to upper right. World y points up and
    // v down, so y0 takes v1.
    const Vertex corners[6] = {
        {x0, y0, u0, v1, color.r, color.g, color.b, color.a},
        {x1, y0, u1, v1, color.r, color.g, color.b, color.a},
        {x1, y1, u1, v0, color.r, color.g, color.b, color.a},
        {x0, y0, u0, v1, color.r, color.g, color.b, color.a},
        {x1, y1, u1, v0, color.r, color.g, color.b, color.a},
        {x0, y1, u0, v0, color.r, color.g, color.b, color.a},
    };
    m_Vertices.insert(m_Vertices.end(), std::begin(corners), std::end(corners));
    m_Batches.back().count += 6;
}

void Renderer::flush() {
    m_LastDrawCalls = 0;
    if (m_Batches.empty() || !m_Program) return;
    const VertexArrayGuard vertexArray;
    glViewport(0, 0, m_FrameWidth, m_FrameHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    // Straight alpha for the colours. Alpha itself is added with factor 1, so half-transparent
    // over opaque gives 0.5 + 0.5 = 1; the colour factors would give 0.75 and lower the frame's
    // alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glUseProgram(m_Program.get());
    const Affine& p = m_PointsToPixels;
    const auto w = static_cast<float>(m_FrameWidth);
    const auto h = static_cast<float>(m_FrameHeight);
    // Points to pixels to clip space in one step: with scale 2, no shift and a frame 800 wide,
    // point 200 is pixel 400 and lands at 0, the middle.
    glUniform4f(m_ToClip, 2.0F * p.sx / w, 2.0F * p.sy / h, 2.0F * p.tx / w - 1.0F,
                2.0F * p.ty / h - 1.0F);
    glUniform1i(m_Sampler, 0);
    glActiveTexture(GL_TEXTURE0);

    // Arrays the 3D engine left enabled would be read by this draw too.
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint i = 0; i < attributes; ++i) glDisableVertexAttribArray(static_cast<GLuint>(i));
    // Bound before the pointers below are set: their offsets count from the start of the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex)),
                 m_Vertices.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kUiPosition);
    glEnableVertexAttribArray(kUiTexCoord);
    glEnableVertexAttribArray(kUiColor);
    glVertexAttribPointer(kUiPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kUiTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kUiColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));

    for (const Batch& batch : m_Batches) {
        if (batch.clip < 0) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            const PixelRect& clip = m_Clips[batch.clip];
            // Nothing could show through an empty box, so the draw is saved and not counted.
            if (clip.width == 0 || clip.height == 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(clip.x, clip.y, clip.width, clip.height);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture->name());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(batch.count));
        ++m_LastDrawCalls;
    }

    glDisableVertexAttribArray(kUiPosition);
    glDisableVertexAttribArray(kUiTexCoord);
    glDisableVertexAttribArray(kUiColor);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Drops the batches' hold on their textures. The clips stay until beginFrame, so a clip still
    // pushed remains valid for quads queued later.
    m_Vertices.clear();
    m_Batches.clear();
}

}  // namespace platform
