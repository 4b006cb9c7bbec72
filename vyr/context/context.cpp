#include "vyr/context/context.h"

#include <GLES2/gl2.h>

#include <array>
#include <cstdio>
#include <utility>

#include "platform/services/audio.h"
#include "vyr/gl/caps.h"
#include "vyr/util/log.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

CVYR::CVYR() : CVYRNode(true), m_InstanceIdx(++m_TempFileCount) {
    gpVYR = this;
    // The root is the first node registered: slot 0.
    Register();
    InitMatrices();
    m_NodeType = NodeType::Root;
}

CVYR::~CVYR() {
    VYR_LOG("~CVYR() called.");
    // The tree goes while the context is whole and current, so that the dying nodes let go of
    // this context's registry and pools, not another's.
    {
        const ScopedValue current(gpVYR, this);
        if (m_bInitialized) {
            VYR_LOG("deleting temp file.");
            if (std::remove(m_TempFileName.c_str()) != 0) {
                VYR_LOG("VYR ErrMsg: CVYR->~CVYR() => Delete temporary file failed.\n");
            } else {
                VYR_LOG("delete temp file complete.");
            }
            VYR_LOG("deleting all device objects.");
        }
        // The root's own keys go here too, with their sounds, while this context's sound pool is
        // current: the base destructor runs after the pool is gone.
        CVYRNode::DeleteDeviceObjects();
        ReleasePools();
        if (std::exchange(m_bInitialized, false)) {
            VYR_LOG("delete device objects complete.");
        }
    }
    ReportErrors();
    if (gpVYR == this) {
        gpVYR = nullptr;
    }
}

bool CVYR::Init(std::string shaderPath, std::string tempPath) {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    m_GLExtensions = extensions != nullptr ? extensions : "";
    // The GL layer finds the extension functions it will call.
    const gl::DeviceCaps& caps = gl::QueryDeviceCaps();
    m_bSupportVAO = CheckGLExtension("vertex_array_object") && caps.vertexArrayObjects;
    VYR_LOG("Support VAO = %d", m_bSupportVAO ? 1 : 0);
    m_bSupportUIntIndex = CheckGLExtension("GL_OES_element_index_uint");
    VYR_LOG("Support unsigned int index = %d", m_bSupportUIntIndex ? 1 : 0);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_MaxTexSize);
    VYR_LOG("Max texture size = %d", m_MaxTexSize);

    m_ShaderPath = std::move(shaderPath);
    m_TempPath = std::move(tempPath);
    m_ErrList.clear();
    m_ErrSeen.clear();
    m_ErrDropped = 0;

    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), "~vyr_%08X_%08X_%d.tmp", m_FileFormat, m_FileVersion,
                  m_InstanceIdx);
    m_TempFileName = m_TempPath + name.data();
    m_TexPool.TempFile().SetPath(m_TempFileName, m_FileFormat, m_FileVersion);
    m_SoundPool.SetTempFolder(m_TempPath, m_InstanceIdx);

    // A context readied again starts with empty pools: IDs restart at 0 and must not meet a
    // unit that kept one.
    m_GeomPool.Clear();
    m_TexPool.Clear();
    m_NextGeomID = 0;
    m_NextTexID = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_HostFrameBuffer);
    glGetIntegerv(GL_VIEWPORT, m_HostViewport);
    HMap_ClearHMapPool();
    m_HMapPool.IDMapping().clear();

    InitShaders();
    CreateReflectionResources();
    CreateTempFile();
    // The texture pool fits images with the program just built.
    InstallPoolSections();
    m_bInitialized = true;
    return true;
}

bool CVYR::CheckGLExtension(const std::string& name) const {
    return !m_GLExtensions.empty() && m_GLExtensions.find(name) != std::string::npos;
}

bool CVYR::CreateTempFile() {
    return m_TexPool.TempFile().Create();
}

void CVYR::ReleasePools() {
    // What the scene's sounds started stops with it; a context never readied started nothing.
    if (m_bInitialized) platform::GetAudio().StopAll();
    m_GeomPool.Clear();
    m_TexPool.Clear();
    m_SpecularMapPool.Clear();
    m_SoundPool.Reset(
        "VYR ErrMsg: CVYR->~DeleteDeviceObjects() => Delete temporary file failed.\n");
    m_NextGeomID = 0;
    m_NextTexID = 0;
}

void CVYR::MakeCurrent() {
    gpVYR = this;
}

void CVYR::SetTimer(float total, float delta) {
    m_TotalTime = total;
    m_DeltaTime = delta;
}

void CVYR::SetAmbient(D3DXCOLOR color) {
    m_Ambient = color;
    ResetNodeVisited();
    ReportLightChanged();
}

bool CVYR::EnableBumpEffect(bool on) {
    m_bBumpEffect = on;
    return true;
}

}  // namespace vyr
