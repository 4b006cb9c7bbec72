#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/gl_objects.h"

namespace platform {

class Texture;

// Draws the 2D layer's pictures. Nodes queue textured quads in world points while the scene is
// walked; flush() then draws them in order over whatever the walk drew itself (the 3D view),
// with batches of one texture and one clip. GL thread only.
class Renderer {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Window pixels (y up) = points * (sx, sy) + (tx, ty); the frame is the window in pixels.
    void beginFrame(int frameWidth, int frameHeight, const Affine& pointsToPixels);
    const Affine& pointsToPixels() const { return m_PointsToPixels; }

    // The whole texture over the rectangle given in the node's own points.
    void drawTexture(const std::shared_ptr<Texture>& texture, const Rect& local,
                     const Affine& toWorld, Color color = {});
    // Part of a texture, in its pixels from the top left, over the rectangle.
    void drawTextureRegion(const std::shared_ptr<Texture>& texture, const Rect& pixels,
                           const Rect& local, const Affine& toWorld, Color color = {});
    void fillRect(const Rect& world, Color color);

    // Quads queued until the matching pop show only inside the rectangle (world points).
    void pushClip(const Rect& world);
    void popClip();

    // Sets every GL state it needs: the 3D engine leaves culling, depth and more as it likes.
    void flush();
    int drawCallsOfLastFlush() const { return m_LastDrawCalls; }

    // After a lost context: forgets the old names and builds the program and buffer anew.
    void rebuild();

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct Batch {
        std::shared_ptr<Texture> texture;  // held until drawn: a label may change meanwhile
        int clip;                          // index into m_Clips, -1 for none
        size_t first;
        size_t count;
    };
    struct PixelRect {
        int x, y, width, height;
    };

    void build();
    void queue(const std::shared_ptr<Texture>& texture, const Rect& world, float u0, float v0,
               float u1, float v1, Color color);

    GlProgram m_Program;
    GlBuffer m_Buffer;
    GLint m_ToClip = -1;
    GLint m_Sampler = -1;
    int m_FrameWidth = 1;
    int m_FrameHeight = 1;
    Affine m_PointsToPixels;
    std::vector<Vertex> m_Vertices;
    std::vector<Batch> m_Batches;
    std::vector<PixelRect> m_Clips;
    std::vector<int> m_ClipStack;
    std::shared_ptr<Texture> m_White;
    int m_LastDrawCalls = 0;
};

}  // namespace platform
