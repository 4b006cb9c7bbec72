/*
 * Uploads pictures into texture slots and draws them over a black window with one small shader
 * program. SetPicture fills or hides a slot, and Paint sets the GL state, works out where each
 * picture goes and has DrawRect turn that pixel rectangle into clip units. A slot's width doubles
 * as its visible flag: zero means nothing is drawn, even while the slot still owns a texture.
 */
#include "platform/desktop/preview_painter.h"

#include <algorithm>

namespace platform {
namespace {

// The rectangle comes as (x, y, width, height) in clip units; corners from the attribute.
constexpr const char* kVertex = R"(
attribute vec2 corner;
uniform vec4 rect;
varying vec2 uv;
void main() {
    uv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(rect.xy + corner * rect.zw, 0.0, 1.0);
})";
constexpr const char* kFragment = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 uv;
void main() { gl_FragColor = texture2D(picture, uv); })";

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

PreviewPainter::PreviewPainter() {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragment);
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    // Must come before linking, which is when the binding takes effect; Paint feeds the corners
    // through index 0.
    glBindAttribLocation(m_Program, 0, "corner");
    glLinkProgram(m_Program);
    // The program keeps its attached shaders alive, so these are really freed along with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    m_Rect = glGetUniformLocation(m_Program, "rect");
}

PreviewPainter::~PreviewPainter() {
    // A slot that was never filled holds texture 0, which GL ignores here.
    for (const Slot& slot : m_Slots) glDeleteTextures(1, &slot.texture);
    glDeleteProgram(m_Program);
}

void PreviewPainter::SetPicture(int slot, int width, int height, const std::vector<uint8_t>& rgba) {
    Slot& target = m_Slots[slot];
    // Four bytes a pixel: 2 by 2 needs exactly 16. Any other size hides the slot but keeps its
    // texture for the next picture.
    if (rgba.size() != static_cast<size_t>(width) * height * 4 || width <= 0 || height <= 0) {
        target.width = target.height = 0;
        return;
    }
    if (!target.texture) glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    // OpenGL ES 2.0 samples a texture whose sides are not powers of two only without mipmaps and
    // with clamped edges; the defaults would draw black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    target.width = width;
    target.height = height;
}

void PreviewPainter::DrawRect(const Slot& slot, float x, float y, float width, float height,
                              int windowWidth, int windowHeight) const {
    if (!slot.width) return;
    const auto w = static_cast<float>(windowWidth);
    const auto h = static_cast<float>(windowHeight);
    // Clip units run from -1 to 1 with y upwards, so the rectangle starts at its bottom edge, y +
    // height. In an 800 by 600 window, 400 by 300 at (100, 150) becomes (-0.75, -0.5, 1, 1).
    glUniform4f(m_Rect, x / w * 2.0F - 1.0F, 1.0F - (y + height) / h * 2.0F, width / w * 2.0F,
                height / h * 2.0F);
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void PreviewPainter::Paint(int windowWidth, int windowHeight) {
    glViewport(0, 0, windowWidth, windowHeight);
    // The scissor would also limit the clear below.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glUseProgram(m_Program);
    // With a buffer bound, GL would take kCorners for an offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Static because GL reads the array only when DrawRect draws.
    static constexpr float kCorners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
    glEnableVertexAttribArray(0);
    // The sampler uniform is never set and so keeps its initial value, unit 0.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const auto w = static_cast<float>(windowWidth);
    const auto h = static_cast<float>(windowHeight);
    if (const Slot& camera = m_Slots[kCamera]; camera.width) {
        // The smaller ratio fits both sides: 640 by 480 in an 800 by 800 window scales by 1.25 to
        // 800 by 600, with 100 pixels of black above and below.
        const float scale =
            std::min(w / static_cast<float>(camera.width), h / static_cast<float>(camera.height));
        const float cw = static_cast<float>(camera.width) * scale;
        const float ch = static_cast<float>(camera.height) * scale;
        DrawRect(camera, (w - cw) / 2, (h - ch) / 2, cw, ch, windowWidth, windowHeight);
    }
    if (const Slot& status = m_Slots[kStatus]; status.width) {
        const auto sw = static_cast<float>(status.width);
        const auto sh = static_cast<float>(status.height);
        // Text wider than the window starts at the left edge, so that its beginning stays visible.
        DrawRect(status, std::max(0.0F, (w - sw) / 2), h - sh - 10.0F, sw, sh, windowWidth,
                 windowHeight);
    }
    glDisableVertexAttribArray(0);
    glDisable(GL_BLEND);
}

}  // namespace platform
