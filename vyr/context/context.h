#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "vyr/context/node_registry.h"
#include "vyr/math/matrix_stack.h"
#include "vyr/math/types.h"
#include "vyr/node/node.h"
#include "vyr/util/rect.h"

namespace vyr {

class CVYRLight;

// The scene context: the root node of its scene and the owner of everything the nodes share
// (registry, pools, height maps, programs, matrices, the frame state). The newest context is the
// current one, gpVYR; nodes and helpers reach the context through it.
//
// The groups below name the source file under vyr/context/ that holds them.
class CVYR : public virtual CVYRNode {
public:
    // ---- Life cycle: context.cpp ---------------------------------------------------------------
    // Becomes the current context.
    CVYR();
    // Deletes the texture temporary file (after Init), the temporary sound files of the temporary
    // folder and the node tree; logs the error report. The current context stays current unless
    // it is this one.
    ~CVYR() override;

    // Readies the context on the current GL context; once, before loading or rendering.
    // tempPath is used as a prefix and so ends with a path separator.
    bool Init(std::string shaderPath, std::string tempPath);
    // Substring test against the extension string found by Init.
    bool CheckGLExtension(const std::string& name) const;
    // Creates or empties the texture temporary file and writes its 8-byte head.
    bool CreateTempFile();
    void MakeCurrent();
    CVYRNode* Root() { return this; }

    // ---- Error output: error_output.cpp --------------------------------------------------------
    // Logs each distinct message once and keeps the first ones for the destructor's report.
    void OutputErrMsg(std::string message);

    // ---- Clock, hooks and lights: context.cpp --------------------------------------------------
    using RenderHook = void (*)();
    void SetTimer(float total, float delta);
    void SetPreRender(RenderHook hook) { m_pfnPreRender = hook; }
    void SetPostRender(RenderHook hook) { m_pfnPostRender = hook; }
    // The world matrix in force at this point of the render walk.
    D3DXMATRIX GetWorldMat() const { return m_MatrixStack.GetTop(); }
    // Every node takes part in the light report that follows.
    void SetAmbient(D3DXCOLOR color);
    bool EnableBumpEffect(bool on);

    // ---- Node registry: registry.cpp -----------------------------------------------------------
    // The lowest slot wins wherever two nodes share an ID.
    int32_t RegisterNode(CVYRNode* node);
    bool UnRegisterNode(int32_t slot);
    // Empties the slot only if it holds this node.
    bool UnRegisterNode(int32_t slot, const CVYRNode* node);
    // The node in the slot changed its ID.
    void ReindexNode(int32_t slot, uint32_t oldID);
    void ResetNodeVisited();
    CVYRNode* GetNodePtrByID(uint32_t id) const;
    // Refreshes info.Idx: the slot found, or -1.
    CVYRNode* GetNodePtrByID(NODE_INFO& info) const;
    CVYRNode* GetNodePtrByIdx(int32_t slot) const;
    int32_t GetNodeIdxByID(uint32_t id) const;
    int32_t GetNodeRegistrySize() const { return static_cast<int32_t>(m_NodeRegistry.Size()); }
    // The last node, geometry and texture IDs handed out.
    int32_t GetMaxNodeID() const;
    int32_t GetMaxGeometryID() const { return m_NextGeomID - 1; }
    int32_t GetMaxTextureID() const { return m_NextTexID - 1; }

    // ---- Matrices and camera: camera.cpp -------------------------------------------------------
    void SetProjMat(D3DXMATRIX projection, bool flag);
    D3DXMATRIX GetProjMat() const { return m_ProjMat; }
    // type 0: one eye; 1 and 2: right and left eye of a stereo pair.
    void SetCameraMat(D3DXMATRIX camera, int type, float eyeDistance, float focusDistance);
    D3DXMATRIX GetCameraMat() const { return m_CameraMat; }
    D3DXMATRIX GetViewMat() const { return m_ViewMat; }
    D3DXMATRIX GetRotateMatForDevice() const;
    D3DXMATRIX GetViewMatInDevice() const;
    D3DXMATRIX GetCameraMatInDevice() const;

    // ---- Data ----------------------------------------------------------------------------------
    // Identity and life cycle.
    static inline int32_t m_TempFileCount = -1;  // contexts made so far, minus one
    uint32_t m_FileFormat = 0x01000399;
    uint32_t m_FileVersion = 0x0009002C;
    uint32_t m_KeyFrameFileVersion = 0x00090000;
    int32_t m_InstanceIdx = 0;  // part of the temporary file names
    bool m_bInitialized = false;
    std::string m_ShaderPath;
    std::string m_TempPath;
    std::string m_TempFileName;  // the texture temporary file
    std::vector<std::string> m_ErrList;
    int32_t m_SoundTempSerial = 2007;

    // GL capabilities, filled by Init.
    std::string m_GLExtensions;
    bool m_bSupportVAO = false;
    bool m_bSupportUIntIndex = false;
    int32_t m_MaxTexSize = 0;
    int32_t m_HostFrameBuffer = 0;
    int32_t m_HostViewport[4] = {};

    // Clock (seconds), hooks and colours.
    float m_TotalTime = -1.0f;
    float m_DeltaTime = -1.0f;
    RenderHook m_pfnPreRender = nullptr;
    RenderHook m_pfnPostRender = nullptr;
    uint32_t m_BkColor = 0xFF097EB7;  // ARGB
    D3DXCOLOR m_Ambient{0.2f, 0.2f, 0.2f, 1.0f};

    // Engine-wide limits and switches.
    int32_t m_MaxShapeActiveLights = 32;
    int32_t m_MaxHMapShadowLights = 8;
    int32_t m_MaxShadowVolumeLights = 8;
    int32_t m_MaxReflectionLoopCount = 2;
    bool m_bBumpEffect = true;
    bool m_bStopRefreshLightmap = false;
    bool m_bStopGenerateAllLightMap = false;
    bool m_bStopRefreshHMapShadow = false;
    bool m_bStopRefreshBillboardMat = false;
    bool m_bStopImageProcess = false;
    bool m_bOccluderClip = true;
    bool m_bReflectionsOff = false;  // nothing sets it

    // Node registry.
    NodeRegistry m_NodeRegistry;

    // Matrices (row vectors). S below is the z flip Scaling(1, 1, -1).
    D3DXMATRIX m_ProjMat;     // as last given to SetProjMat
    D3DXMATRIX m_DevProjMat;  // S x the projection: used for drawing and picking
    D3DXMATRIX m_CameraMat;   // the camera's placement in world space
    D3DXMATRIX m_InvCameraMat;
    D3DXMATRIX m_ViewMat;  // inverse camera x S, times an eye matrix in stereo
    uint8_t m_bLastProjFlag = 0;
    bool m_bInfiniteProj = false;  // the device projection gets an infinite far plane
    float m_DevRotation = 0.0f;    // degrees about the screen's z axis; nothing changes it
    CVYRMatrixStack m_MatrixStack;

    // Bounds and scene files.
    bool m_bCalculatingBound = false;  // no change reports from GetMatrix meanwhile
    bool m_bLoading = false;           // a scene file is being read: editing is refused
    bool m_bMergeLoading = false;
    CVYRNode* m_pLoadTarget = nullptr;
    bool m_bKeepOccluders = true;
    bool m_bOpenedByPath = false;
    int32_t m_ReadCount = 0;  // bytes read by the current load
    int32_t m_NextGeomID = 0;
    int32_t m_NextTexID = 0;

    // Root record.
    uint8_t m_bClipPlane = 0;
    D3DXPLANE m_WorldClipPlane{0.0f, -1.0f, 0.0f, 0.0f};
    D3DXPLANE m_ClipSpaceClipPlane{0.0f, -1.0f, 0.0f, 0.0f};
    float m_RootParam32 = -5e-7f;

    // Per-frame render state.
    std::vector<CVYRLight*> m_CurLightList;
    std::vector<NODE_INFO> m_ReportedLights;
    D3DXMATRIX m_PrevCameraMat;
    bool m_bCameraChanged = true;
    uint8_t m_bWaterShading = 0;
    float m_WaterShadingFactor = 0.002f;
    int32_t m_TriangleCount = 0;
    CRect m_ClipRect{-1.0f, 1.0f, 1.0f, -1.0f};

private:
    static constexpr size_t kMaxReportedErrors = 256;

    // Starting values of the matrices and the matrix stack.
    void InitMatrices();
    static constexpr size_t kMaxDistinctErrors = 4096;

    void ReportErrors() const;
    void RemoveTempSoundFiles() const;

    std::unordered_set<std::string> m_ErrSeen;
    size_t m_ErrDropped = 0;  // distinct messages beyond what is kept
};

// The current context; null when there is none. It does not own the context.
inline CVYR* gpVYR = nullptr;

// Resolves a node reference against the current context: by its cached slot when the node there
// has its ID, else by ID (refreshing the slot). Null when the node is gone.
CVYRNode* VYR_GetSafeNodePtr(NODE_INFO& info);

// Hands a refusal or warning to the current context's error output; logs it without a context.
void VYR_OutputErrMsg(std::string message);

}  // namespace vyr
