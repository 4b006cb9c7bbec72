#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace platform {

// Draws the camera preview with GL directly: pictures as textured rectangles on black. Owns its
// program and textures. GL thread only; made and destroyed with the context current.
class PreviewPainter {
public:
    PreviewPainter();
    ~PreviewPainter();
    PreviewPainter(const PreviewPainter&) = delete;
    PreviewPainter& operator=(const PreviewPainter&) = delete;

    // Straight RGBA, top row first. Replaces what the slot held; an empty picture clears it.
    void SetPicture(int slot, int width, int height, const std::vector<uint8_t>& rgba);
    // Black, the camera's picture fitted into the window, the status line at the bottom.
    void Paint(int windowWidth, int windowHeight);

    static constexpr int kCamera = 0;
    static constexpr int kStatus = 1;

private:
    struct Slot {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };
    // Pixels from the window's top left.
    void DrawRect(const Slot& slot, float x, float y, float width, float height, int windowWidth,
                  int windowHeight) const;

    GLuint m_Program = 0;
    GLint m_Rect = -1;
    Slot m_Slots[2];
};

}  // namespace platform
