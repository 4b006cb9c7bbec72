#include <GLES2/gl2.h>

#include <algorithm>

#include "platform/ui/director.h"
#include "platform/ui/message_overlay.h"
#include "platform/ui/renderer.h"
#include "platform/ui/stats_display.h"

namespace platform {
namespace {

// Dark neutral grey: a model of any colour stands out against it.
constexpr float kClearGrey = 0.18F;

}  // namespace

void Director::drawFrame(double seconds) {
    if (m_bEnded || !m_bAnimating || !m_View) return;
    const auto dt =
        static_cast<float>(m_LastFrame < 0.0 ? 0.0 : std::max(0.0, seconds - m_LastFrame));
    m_LastFrame = seconds;

    // Actions and scrolling first, for the hidden too; what they remove goes after the frame.
    m_Walk.clear();
    if (m_Scene) m_Scene->collectInDrawOrder(m_Walk, true);
    for (Node* node : m_Walk) {
        if (node->isRunning()) node->update(dt);
    }

    const Size frame = m_View->getFrameSize();
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(kClearGrey, kClearGrey, kClearGrey, 1.0F);
    glClearDepthf(1.0F);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Nodes that draw GL themselves start from these.
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);

    Renderer& pictures = renderer();
    pictures.beginFrame(width, height, m_View->pointsToPixels());
    if (m_Scene) m_Scene->visit(pictures, Affine{});
    pictures.flush();
    const int drawCalls = pictures.drawCallsOfLastFlush();
    if (m_bDisplayStats) {
        m_Stats->draw(pictures, *m_View, dt, drawCalls);
        pictures.flush();
    }
    m_Message->draw(pictures, *m_View);
    pictures.flush();
    afterEvent();
}

}  // namespace platform
