#include "platform/ui/stats_display.h"

#include <cstdio>

#include "platform/ui/gl_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"

namespace platform {
namespace {

constexpr float kRefreshSeconds = 0.5F;
constexpr Color kBackground{0, 0, 0, 160};

}  // namespace

StatsDisplay::StatsDisplay() = default;
StatsDisplay::~StatsDisplay() = default;

void StatsDisplay::draw(Renderer& renderer, const GlView& view, float dt, int drawCalls) {
    m_Elapsed += dt;
    ++m_Frames;
    if (!m_Label || m_Elapsed >= kRefreshSeconds) {
        char text[64];
        const double fps = m_Elapsed > 0.0F ? m_Frames / m_Elapsed : 0.0;
        std::snprintf(text, sizeof text, "%.1f fps  %d draws", fps, drawCalls);
        if (m_Label) {
            m_Label->setString(text);
        } else {
            m_Label = Label::createWithSystemFont(text, "Sans", 16.0F);
        }
        m_Elapsed = 0.0F;
        m_Frames = 0;
    }
    const Vec2 origin = view.getVisibleOrigin();
    const Size size = m_Label->getContentSize();
    renderer.fillRect({origin, {size.width + 8.0F, size.height + 4.0F}}, kBackground);
    m_Label->draw(renderer, {1.0F, 1.0F, origin.x + 4.0F, origin.y + 2.0F});
}

}  // namespace platform
