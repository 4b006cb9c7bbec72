// Touch navigation of the 3D view: the two sticks, the pinch zoom, the drag rotation, the tap
// and the four quick taps; the zoom of a mouse wheel; and the camera walk of the sticks.

#include <cmath>
#include <cstdio>
#include <vector>

#include "Classes/vyr_view.h"
#include "platform/ui/director.h"
#include "platform/ui/sprite.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/screen_point.h"
#include "vyr/types/object.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace {

// Dead zones of the sticks, in points: an offset must exceed them to count.
constexpr float kStickDeadZoneY = 10.0f;
constexpr float kStickDeadZoneX = 15.0f;
constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 2.0f;
constexpr float kPi = 3.1415927f;
// Quick taps closer than this in seconds count towards the statistics toggle.
constexpr double kTapPeriod = 0.5;
constexpr int kTapsToToggle = 4;

float Distance(platform::Vec2 a, platform::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Offset of a stick's finger from where it landed, truncated to whole points as the sticks read
// it; y grows downwards.
platform::Vec2 StickOffset(const platform::Touch& touch, platform::Vec2 start) {
    const platform::Vec2 now = touch.getLocationInView();
    return {static_cast<float>(static_cast<int>(now.x - start.x)),
            static_cast<float>(static_cast<int>(now.y - start.y))};
}

}  // namespace

// The window's own pixels: under the no-border policy the design area may overflow the window,
// and only this form lands where the finger is.
platform::Vec2 VyrView::PixelsOf(const platform::Touch& touch) {
    return touch.getLocationInWindow();
}

bool VyrView::PtInSprite(const platform::Sprite* sprite, platform::Vec2 point) {
    if (sprite == nullptr) return false;
    return sprite->getBoundingBox().contains(point);
}

void VyrView::ClearPick() {
    m_PickTouch = -1;
    m_pPickedNode = nullptr;
    m_pTriggerNode = nullptr;
}

void VyrView::ReleaseSticks() {
    m_bLeftStickActive = m_bRightStickActive = false;
    m_LeftStickTouch = m_RightStickTouch = -1;
    for (bool& flag : m_bDirection) flag = false;
}

bool VyrView::ReleaseTouch(int touchId) {
    if (m_bLeftStickActive && touchId == m_LeftStickTouch) {
        m_bLeftStickActive = false;
        m_LeftStickTouch = -1;
        for (int flag = LeftUp; flag <= LeftRight; ++flag) m_bDirection[flag] = false;
        return true;
    }
    if (m_bRightStickActive && touchId == m_RightStickTouch) {
        m_bRightStickActive = false;
        m_RightStickTouch = -1;
        for (int flag = RightUp; flag <= RightRight; ++flag) m_bDirection[flag] = false;
        return true;
    }
    if (touchId == m_PickTouch) {
        ClearPick();
        return true;
    }
    return false;
}

void VyrView::OnTouchesBegan(const platform::Touches& touches) {
    if (!m_bEnabled) return;
    for (bool& flag : m_bDirection) flag = false;
    for (const platform::Touch* touch : touches) {
        const platform::Vec2 pixels = PixelsOf(*touch);
        m_TouchBeganPos = pixels;
        const platform::Vec2 point = convertToNodeSpace(touch->getLocation());
        // A finger that lands on a stick takes it over, also from a finger that holds it: the
        // stick then reads from where the new finger landed.
        if (m_pLeftStick != nullptr && m_pLeftStick->isVisible() &&
            PtInSprite(m_pLeftStick, point)) {
            std::printf("left stick\n");
            m_bLeftStickActive = true;
            m_LeftStickTouch = touch->getId();
            m_LeftStickStart = touch->getLocationInView();
        }
        if (m_pRightStick != nullptr && m_pRightStick->isVisible() &&
            PtInSprite(m_pRightStick, point)) {
            std::printf("Right stick\n");
            m_bRightStickActive = true;
            m_RightStickTouch = touch->getId();
            m_RightStickStart = touch->getLocationInView();
        }
        if (!m_bLeftStickActive && !m_bRightStickActive && PickObj(pixels)) {
            m_PickTouch = touch->getId();
            m_PickPrevPos = pixels;
        }
    }
    VYR_CHECK_GL_ERROR();
}

bool VyrView::PickObj(platform::Vec2 point) {
    std::vector<vyr::CVYRNode*> path;
    vyr::D3DXVECTOR3 hitPoint;
    // The view covers the window, so its pixels are the window's; the pick ray is built for the
    // view's own size, never from the viewport the host left.
    if (!m_pVYR ||
        !m_pVYR->Pick(vyr::tagPOINT{static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)},
                      m_Viewport[2], m_Viewport[3], path, hitPoint, false) ||
        path.empty()) {
        m_pPickedNode = nullptr;
        return false;
    }
    vyr::VYR_LOG("Pick got!");
    vyr::CVYRNode* hit = path.front();
    // The outermost group object on the path turns; else the first switch; else the node hit.
    vyr::CVYRNode* turned = nullptr;
    for (vyr::CVYRNode* node : path) {
        if (dynamic_cast<vyr::CVYRObj*>(node) != nullptr) turned = node;
    }
    if (turned == nullptr) {
        for (vyr::CVYRNode* node : path) {
            if (node->GetNodeType() == vyr::NodeType::Switch) {
                turned = node;
                break;
            }
        }
    }
    if (turned == nullptr) turned = hit;
    m_pTriggerNode = nullptr;
    for (vyr::CVYRNode* node : path) {
        if (node->IsTriggerSet(false)) {
            m_pTriggerNode = node;
            break;
        }
    }
    if (m_Ext == "kwb") turned = m_pVYR.get();
    m_pPickedNode = turned;
    return true;
}

void VyrView::OnTouchesMoved(const platform::Touches& touches) {
    if (!m_bEnabled || !m_pVYR) return;
    if (touches.size() >= 2 && !m_bLeftStickActive && !m_bRightStickActive) {
        // Points serve as well as pixels here: only the ratio of the two distances counts.
        const platform::Touch& a = *touches[0];
        const platform::Touch& b = *touches[1];
        const float previous =
            Distance(a.getPreviousLocationInView(), b.getPreviousLocationInView());
        const float current = Distance(a.getLocationInView(), b.getLocationInView());
        if (previous > 0.0f) SetZoom(m_fZoom * current / previous);
        return;
    }
    const bool sticksShown = (m_pLeftStick != nullptr && m_pLeftStick->isVisible()) ||
                             (m_pRightStick != nullptr && m_pRightStick->isVisible());
    for (const platform::Touch* touch : touches) {
        m_TouchMovedPos = PixelsOf(*touch);
        const platform::Vec2 raw = touch->getLocationInView();
        vyr::VYR_LOG("Touch Move(%d, %d)", static_cast<int>(raw.x), static_cast<int>(raw.y));
        if (m_pLeftStick != nullptr && m_pLeftStick->isVisible() && m_bLeftStickActive &&
            touch->getId() == m_LeftStickTouch) {
            const platform::Vec2 offset = StickOffset(*touch, m_LeftStickStart);
            vyr::VYR_LOG("LStick_x_offset = %d", static_cast<int>(offset.x));
            vyr::VYR_LOG("LStick_y_offset = %d", static_cast<int>(offset.y));
            m_bDirection[LeftUp] = offset.y < -kStickDeadZoneY;
            m_bDirection[LeftDown] = offset.y > kStickDeadZoneY;
            m_bDirection[LeftLeft] = offset.x < -kStickDeadZoneX;
            m_bDirection[LeftRight] = offset.x > kStickDeadZoneX;
        }
        if (m_pRightStick != nullptr && m_pRightStick->isVisible() && m_bRightStickActive &&
            touch->getId() == m_RightStickTouch) {
            const platform::Vec2 offset = StickOffset(*touch, m_RightStickStart);
            vyr::VYR_LOG("RStick_x_offset = %d", static_cast<int>(offset.x));
            vyr::VYR_LOG("RStick_y_offset = %d", static_cast<int>(offset.y));
            m_bDirection[RightUp] = offset.y < -kStickDeadZoneY;
            m_bDirection[RightDown] = offset.y > kStickDeadZoneY;
            m_bDirection[RightLeft] = offset.x < -kStickDeadZoneX;
            m_bDirection[RightRight] = offset.x > kStickDeadZoneX;
        }
        if (!sticksShown && touch->getId() == m_PickTouch) {
            m_PickCurPos = m_TouchMovedPos;
            SetObjStatus();
        }
    }
}

void VyrView::OnZoomed(float ratio) {
    if (!m_bEnabled || !m_pVYR || !(ratio > 0.0f)) return;
    SetZoom(m_fZoom * ratio);
}

void VyrView::SetZoom(float zoom) {
    m_fZoom = std::fmin(std::fmax(zoom, kMinZoom), kMaxZoom);
    vyr::D3DXMATRIX scaling;
    vyr::D3DXMatrixScaling(&scaling, m_fZoom, m_fZoom, m_fZoom);
    vyr::D3DXMATRIX zoomed;
    vyr::D3DXMatrixMultiply(&zoomed, &scaling, &m_MatAtLoad);
    m_pVYR->SetMatrix(zoomed);
}

void VyrView::SetObjStatus() {
    if (m_pPickedNode == nullptr || m_Viewport[2] <= 0 || m_Viewport[3] <= 0) return;
    const float dx = m_PickCurPos.x - m_PickPrevPos.x;
    const float dy = m_PickCurPos.y - m_PickPrevPos.y;
    const float aboutY = -(dx / static_cast<float>(m_Viewport[2])) * 2.0f * kPi;
    const float aboutX = -(dy / static_cast<float>(m_Viewport[3])) * 2.0f * kPi;
    m_pPickedNode->RotateInCameraSpace(vyr::D3DXVECTOR3(0.0f, 1.0f, 0.0f), aboutY);
    m_pPickedNode->RotateInCameraSpace(vyr::D3DXVECTOR3(1.0f, 0.0f, 0.0f), aboutX);
    m_PickPrevPos = m_PickCurPos;
}

void VyrView::OnTouchesEnded(const platform::Touches& touches) {
    for (const platform::Touch* touch : touches) {
        const int id = touch->getId();
        const bool stick = (m_bLeftStickActive && id == m_LeftStickTouch) ||
                           (m_bRightStickActive && id == m_RightStickTouch);
        // A finger that ends while the view is disabled only lets go of what it held.
        if (stick || !m_bEnabled) {
            ReleaseTouch(id);
            continue;
        }
        // Whole pixels where the finger left, against the exact point where the last finger
        // landed; the distance is truncated again.
        const platform::Vec2 pixels = PixelsOf(*touch);
        const int adx = static_cast<int>(std::fabs(std::trunc(pixels.x) - m_TouchBeganPos.x));
        const int ady = static_cast<int>(std::fabs(std::trunc(pixels.y) - m_TouchBeganPos.y));
        if (id == m_PickTouch) {
            if (adx < m_nTapThreshold && ady < m_nTapThreshold) {
                std::printf("1 tap\n");
                if (m_pTriggerNode != nullptr) m_pTriggerNode->Trigger(true);
            }
            ClearPick();
        }
        if (adx < 2 * m_nTapThreshold && ady < 2 * m_nTapThreshold) CountTap();
    }
    if (m_bEnabled) VYR_CHECK_GL_ERROR();
}

void VyrView::OnTouchesCancelled(const platform::Touches& touches) {
    // Whatever the finger held lets go; a cancelled touch is never a tap.
    for (const platform::Touch* touch : touches) ReleaseTouch(touch->getId());
}

void VyrView::CountTap() {
    const double now = m_Clock;
    if (m_LastTapTime < 0.0) m_LastTapTime = now;
    const double period = now - m_LastTapTime;
    vyr::VYR_LOG("period = %.2f", period);
    if (period > kTapPeriod) m_TapCount = 0;
    ++m_TapCount;
    if (m_TapCount >= kTapsToToggle) {
        vyr::VYR_LOG("tap cout = %d", m_TapCount);
        m_bShowStats = !m_bShowStats;
        if (platform::Director* director = platform::Director::current()) {
            director->setDisplayStats(m_bShowStats);
        }
        m_TapCount = 0;
    }
    m_LastTapTime = now;
    vyr::VYR_LOG("tap cout = %d\n", m_TapCount);
}

void VyrView::SetCameraStatus() {
    const float turn = m_fFrameTime * m_fRotateSpeed * 0.5f;
    const float step = m_fFrameTime * m_fMoveSpeed;
    if (m_bDirection[LeftUp] != m_bDirection[LeftDown])
        m_fMoveZ = m_bDirection[LeftUp] ? -step : step;
    if (m_bDirection[LeftLeft] != m_bDirection[LeftRight]) {
        m_fYaw += m_bDirection[LeftLeft] ? turn : -turn;
    }
    if (m_bDirection[RightUp] != m_bDirection[RightDown]) {
        m_fPitch += m_bDirection[RightUp] ? turn : -turn;
    }
    if (m_bDirection[RightLeft] != m_bDirection[RightRight]) {
        m_fMoveX = m_bDirection[RightLeft] ? -step : step;
    }

    vyr::D3DXMATRIX rotation;
    vyr::D3DXMatrixRotationYawPitchRoll(&rotation, m_fYaw, m_fPitch, m_fRoll);
    // Sideways along the camera's right axis and straight across it, never vertically.
    vyr::D3DXVECTOR3 right(rotation._11, rotation._12, rotation._13);
    vyr::D3DXVec3Normalize(&right, &right);
    const vyr::D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    vyr::D3DXVECTOR3 across;
    vyr::D3DXVec3Cross(&across, &right, &up);
    m_CameraPos += right * m_fMoveX + across * m_fMoveZ;
    rotation._41 = m_CameraPos.x;
    rotation._42 = m_CameraPos.y;
    rotation._43 = m_CameraPos.z;
    m_CameraMat = rotation;
    if (m_pVYR) m_pVYR->SetCameraMat(m_CameraMat, 0, 15.0f, 105.0f);
    m_fMoveX = m_fMoveZ = 0.0f;
}
