// Loading models into the 3D view, and the camera and projection that follow a load.

#include <cmath>
#include <cstdio>

#include "Classes/kwb_parser.h"
#include "Classes/sample_copy.h"
#include "Classes/vyr_view.h"
#include "platform/services/message_box.h"
#include "platform/ui/sprite.h"
#include "vyr/context/context.h"
#include "vyr/io/file.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/util/angles.h"
#include "vyr/util/file_name.h"
#include "vyr/util/log.h"
#include "vyr/util/projection.h"

namespace {

constexpr float kFieldOfView = 45.0f;  // degrees, vertical
constexpr float kMoveSpeedPerRadius = 0.25f;
constexpr float kRotateSpeed = 0.5f;

// The scene's centre and radius. A scene without a bound, or whose radius is 0 or not finite,
// is framed as if its radius were 1 about its centre (the origin when it has none either).
void SceneBound(vyr::CVYRNode& root, vyr::D3DXVECTOR3& centre, float& radius) {
    if (!root.GetCenter(centre, false) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(centre.z)) {
        centre = {0.0f, 0.0f, 0.0f};
    }
    if (!root.GetRadius(radius) || !std::isfinite(radius) || radius <= 0.0f) radius = 1.0f;
}

}  // namespace

std::string VyrView::GetLoadFileName() const {
    return m_LoadedPath.empty() ? std::string() : vyr::VYR_GetFileName(m_LoadedPath);
}

bool VyrView::LoadVYR(const std::string& path) {
    vyr::VYR_LOG("%s\n", path.c_str());
    // The nodes these point at may not outlive the load.
    ClearPick();
    m_Ext = vyr::VYR_GetFileExt(path);
    if (!m_pVYR) return false;

    vyr::CVYR& context = *m_pVYR;
    bool loaded = false;
    if (m_Ext == "vyr" || m_Ext == "vexm") {
        vyr::VYR_FILE_INFO info;
        loaded = context.GetFileInfo(path, info, nullptr) &&
                 context.LoadSceneGraphFile(path, false, nullptr, false, true);
    } else if (m_Ext == "kwb") {
        CKWBParser parser(&context);
        std::FILE* file = nullptr;
        loaded = parser.LoadKWB(file, path);
        if (file != nullptr) std::fclose(file);  // handed over by LoadKWB
    } else {
        vyr::VYR_LOG("Not support this file\n");
        return false;
    }

    if (!loaded) {
        // A load that failed after emptying the scene leaves nothing of the old model.
        if (context.GetChildListSize() == 0) m_LoadedPath.clear();
        platform::ShowMessageBox(
            "Load file failed!(wrong file type): " + vyr::VYR_GetFileName(path), "Orbelviewer");
        return false;
    }

    const bool kwb = m_Ext == "kwb";
    if (m_pLeftStick != nullptr) m_pLeftStick->setVisible(kwb);
    if (m_pRightStick != nullptr) m_pRightStick->setVisible(kwb);
    SetCameraFromScene(true);
    m_LoadedPath = path;
    return true;
}

bool VyrView::LoadPCD(const std::string& path) {
    ClearPick();
    if (!m_pVYR) return false;
    // Not merging: the cloud replaces the scene and goes under the root below.
    vyr::CVYRNode* cloud = m_pVYR->LoadPCDFile(path, true, false, nullptr);
    if (cloud == nullptr) {
        // A refused file changes nothing; one that failed after the scene was emptied leaves
        // no name of the old model behind.
        if (m_pVYR->GetChildListSize() == 0) m_LoadedPath.clear();
        platform::ShowMessageBox(
            "Load file failed!(wrong file type): " + vyr::VYR_GetFileName(path), "Orbelviewer");
        return false;
    }
    m_pVYR->AddChild(cloud);
    SetCameraFromScene(false);
    m_LoadedPath = path;
    return true;
}

void VyrView::SetCameraFromScene(bool storedCamera) {
    vyr::CVYR& context = *m_pVYR;
    vyr::D3DXVECTOR3 centre;
    float radius = 1.0f;
    SceneBound(context, centre, radius);
    m_fMoveSpeed = kMoveSpeedPerRadius * radius;
    m_fRotateSpeed = kRotateSpeed;

    float distance = 0.0f;
    if (storedCamera) {
        m_CameraMat = context.GetCameraMat();
        m_CameraPos = {m_CameraMat._41, m_CameraMat._42, m_CameraMat._43};
        if (!vyr::VYR_GetYawPitchRollFromMatrix(m_CameraMat, m_fYaw, m_fPitch, m_fRoll)) {
            m_fRoll = 0.0f;
        }
        const vyr::D3DXVECTOR3 toCamera = m_CameraPos - centre;
        distance = vyr::D3DXVec3Length(&toCamera);
        if (!std::isfinite(distance)) distance = 0.0f;
    } else {
        m_fYaw = m_fPitch = m_fRoll = 0.0f;
        m_CameraPos = centre + vyr::D3DXVECTOR3(0.0f, 0.0f, 2.0f * radius);
        vyr::D3DXMatrixIdentity(&m_CameraMat);
        m_CameraMat._41 = m_CameraPos.x;
        m_CameraMat._42 = m_CameraPos.y;
        m_CameraMat._43 = m_CameraPos.z;
        context.SetCameraMat(m_CameraMat, 0, 15.0f, 105.0f);
    }

    const float farPlane = 6.0f * radius + distance;
    const float nearPlane = farPlane / 1000.0f;
    const float aspect = m_Viewport[3] > 0
                             ? static_cast<float>(m_Viewport[2]) / static_cast<float>(m_Viewport[3])
                             : 1.0f;
    vyr::VYR_GenGLPerspProjMat(&m_ProjMat._11, kFieldOfView, aspect, nearPlane, farPlane);
    context.SetProjMat(m_ProjMat, false);
    context.GetMatrix(&m_MatAtLoad, false);
}

void VyrView::LoadDefaultScene(const std::string& name) {
    if (CopyPackagedFile(name, m_StoragePath)) LoadVYR(m_StoragePath + name);
}
