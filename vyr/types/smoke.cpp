/*
 * Builds a smoke node's particle list and advances it by processor time. The constructors set the
 * node's flags first, and the two that take a size then let SetProperty make the particles. Update
 * moves each particle's phase on and derives its offset and size from that phase, the shared
 * direction, its own jitter and the height of the bounding box.
 */
#include "vyr/types/smoke.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace vyr {

namespace {

// Particles rise this much of the smoke's size per unit of their life.
constexpr float kRisePerSize = 0.4f;
constexpr int32_t kDefaultFrameCount = 30;
constexpr float kDefaultInterval = 25.0f;  // ms
constexpr float kPhaseStep = 0.003f;

}  // namespace

CVYRSmoke::CVYRSmoke() {
    SetInitValue();
}

CVYRSmoke::CVYRSmoke(float size, uint32_t color) {
    SetInitValue();
    m_fSize = size;
    m_SmokeColor = color & 0x00FFFFFFU;
    SetProperty(0.0f, kRisePerSize * size, 0.0f, kDefaultFrameCount, kDefaultInterval);
}

CVYRSmoke::CVYRSmoke(float size, const std::string& texture) {
    // SetInitValue clears m_TexName, so it has to run before the texture is set. If the texture
    // fails, the name stays empty and the particles are made all the same.
    SetInitValue();
    // A negative offset names an image file rather than the texture temporary file.
    if (SetTexture(texture, -1L) && HasTexture()) {
        m_TexName = texture;
    }
    m_fSize = size;
    SetProperty(0.0f, kRisePerSize * size, 0.0f, kDefaultFrameCount, kDefaultInterval);
    m_bGeomRegistered = true;
}

CVYRSmoke::~CVYRSmoke() = default;

void CVYRSmoke::SetInitValue() {
    m_NodeType = NodeType::Smoke;
    m_bLeaf = true;
    m_bGeomRegistered = false;
    m_bBillboard = true;
    m_bBlend = true;
    m_bAlphaTest = true;
    m_bMaterial = true;
    m_TexName.clear();
    m_SmokeColor = 0x00FFFFFF;
    m_bFirstUpdate = true;
    m_LastUpdateTime = 0;
}

bool CVYRSmoke::InvalidateDeviceObjects() {
    return CVYRNode::InvalidateDeviceObjects();  // NOLINT(bugprone-parent-virtual-call)
}

bool CVYRSmoke::SetProperty(float dx, float dy, float dz, int32_t count, float interval) {
    m_Frames.clear();
    m_Direction = D3DXVECTOR3(dx, dy, dz);
    m_fInterval = interval;
    m_fStartSize = 0.01f;
    m_fGrowRate = 1.0f;
    const int32_t frames = count > 0 ? count : 0;
    m_Frames.reserve(static_cast<size_t>(frames));
    // Phases are i / frames, so 30 particles start at 0, 0.033 and so on up to 0.967, spread over
    // the whole life. With no frames the loop body, and its division by zero, is never reached.
    for (int32_t i = 0; i < frames; ++i) {
        smoke_frame frame;
        frame.Phase = static_cast<float>(i) / static_cast<float>(frames);
        // The process-wide generators: an odd draw spreads to one side, an even one to the other.
        const long side = lrand48();
        const double spread = drand48() * 2.5;
        frame.Jitter.x = static_cast<float>((side % 2) != 0 ? spread : -spread);
        frame.Jitter.y = static_cast<float>(drand48() * 1.5);
        frame.Jitter.z = static_cast<float>(drand48() * 1.5);
        m_Frames.push_back(frame);
    }
    m_FrameCount = frames;
    return true;
}

void CVYRSmoke::Update() {
    const auto now = static_cast<int32_t>(static_cast<double>(std::clock()) /
                                          static_cast<double>(CLOCKS_PER_SEC) * 1000.0);
    if (m_bFirstUpdate) {
        m_bFirstUpdate = false;
        m_LastUpdateTime = now;
        return;
    }
    // Unsigned: a clock that wrapped still counts forward.
    const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(m_LastUpdateTime);
    if (!(static_cast<float>(elapsed) > m_fInterval)) {
        return;
    }
    // A late call still makes a single step; the time beyond the interval is dropped. At 0.003 a
    // step, a life takes about 334 steps, a little over 8 seconds at the default interval.
    m_LastUpdateTime = now;
    // With corner 0 lying 16 above corner 6 the scale is 2, and a particle at phase 0.5 is offset
    // by exactly direction plus jitter.
    const float scale = (m_BoundBox.m_Corner[0].y - m_BoundBox.m_Corner[6].y) / 8.0f;
    for (smoke_frame& frame : m_Frames) {
        frame.Phase += kPhaseStep;
        if (frame.Phase > 1.0f) {
            frame.Phase = 0.0f;
        }
        const float t = frame.Phase * scale;
        frame.Offset = (m_Direction + frame.Jitter) * t;
        frame.Size = (m_fStartSize * (1.0f - frame.Jitter.y) + frame.Phase * m_fGrowRate) * scale;
    }
}

}  // namespace vyr
