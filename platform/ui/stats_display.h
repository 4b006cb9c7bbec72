#pragma once

#include <memory>

namespace platform {

class GlView;
class Label;
class Renderer;

// Frames a second and the 2D layer's draw calls, at the lower left of the visible area,
// refreshed twice a second.
class StatsDisplay {
public:
    StatsDisplay();
    ~StatsDisplay();
    void draw(Renderer& renderer, const GlView& view, float dt, int drawCalls);

private:
    float m_Elapsed = 0.0F;
    int m_Frames = 0;
    std::unique_ptr<Label> m_Label;
};

}  // namespace platform
