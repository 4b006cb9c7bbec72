#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "vyr/context/enums.h"
#include "vyr/context/geometry_pool.h"
#include "vyr/context/gl_state_save.h"
#include "vyr/context/height_map_pool.h"
#include "vyr/context/hmap_occluder_sections.h"
#include "vyr/context/id_mapping.h"
#include "vyr/context/node_registry.h"
#include "vyr/context/occluders.h"
#include "vyr/context/pool_sections.h"
#include "vyr/context/program_set.h"
#include "vyr/context/reflection_target.h"
#include "vyr/context/scene_file_format.h"
#include "vyr/context/scene_sections.h"
#include "vyr/context/sound_registry.h"
#include "vyr/context/specular_maps.h"
#include "vyr/context/texture_pool.h"
#include "vyr/context/trans_shapes.h"
#include "vyr/context/water_lists.h"
#include "vyr/math/matrix_stack.h"
#include "vyr/math/types.h"
#include "vyr/node/enums.h"
#include "vyr/node/node.h"
#include "vyr/node/reflection_pass.h"
#include "vyr/util/rect.h"

namespace vyr {

class CVYRLight;
class CVYRShape;
class CVYRWater;
struct TEX_DESC;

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
    // Deletes the texture temporary file (after Init), its own temporary sound files (those of
    // other contexts in the folder stay) and the node tree; logs the error report. The current
    // context stays current unless it is this one.
    ~CVYR() override;

    // Readies the context on the current GL context; once, before loading or rendering, and
    // again after DeleteDeviceObjects. The geometry and texture pools and the height maps start
    // empty. tempPath is used as a prefix and so ends with a path separator.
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

    // ---- ID tables: id_tables.cpp ---------------------------------------------------------------
    // (old ID, new ID) tables, searched front to back: the first pair of an old ID wins.
    static void ResetIDMappingTable(std::vector<ID_MAPPING>& table) { table.clear(); }
    static void AddIDIntoMappingTable(std::vector<ID_MAPPING>& table, ID_MAPPING pair) {
        table.push_back(pair);
    }
    // The new ID of id, or id itself when the table has no pair for it.
    static int32_t RefreshID(const std::vector<ID_MAPPING>& table, int32_t id);
    // With a pair: the new ID, slot -1, true. Without: ref unchanged, false.
    static bool RefreshID(const std::vector<ID_MAPPING>& table, NODE_INFO& ref);
    // Every reference of the list that has a pair; always true.
    static bool RefreshIDForList(const std::vector<ID_MAPPING>& table,
                                 std::vector<NODE_INFO>& list);
    // The lights that reported a shadow change to their users this frame.
    bool IsReportedToUser(const CVYRLight* light) const;
    void AddLightNodeToReportedList(const CVYRLight* light);

    // ---- ID update and compaction: id_update.cpp ---------------------------------------------
    // The root's own references, the context's (below) and every child's subtree; always true.
    bool UpdateEntireNodeID() override;
    // The height-map lists and the occluders, through the node table. While a merge loads only
    // what this file brought, and a reference that names no node of the file is dropped.
    // Otherwise every one; an occluder mapped to a negative ID disables the root and gives false.
    bool UpdateNodeID() override;
    // Negative next pool IDs add the root to bad; then every descendant's pool references.
    bool VerifyID(std::vector<CVYRNode*>& bad) override;
    // After a merge load, on each node the file brought: the meshes' geometry and texture
    // references through the merge's tables. A reference the file does not map names no unit of
    // this scene (ID -1), with a warning, so that it can't take another scene's unit.
    void UpdateGeomIDForLoadingMerge(CVYRNode* node);
    void UpdateTexIDForLoadingMerge(CVYRNode* node);
    // The same over several subtrees, with one index of each table.
    void UpdateGeomIDForLoadingMerge(std::span<CVYRNode* const> nodes);
    void UpdateTexIDForLoadingMerge(std::span<CVYRNode* const> nodes);
    // Renumbers every registered node from the root's ID + 1 in slot order, every geometry and
    // texture unit by its pool index, and rewrites every reference; table receives the node
    // pairs (old, new), the root's first. A mesh whose unit is missing is marked invalid and
    // names none (-1). Refused, with table empty and nothing changed, when the numbers after the
    // root's ID would reach the end of the IDs (vyr/context/id_allocator.h).
    void SimplifyID(std::vector<ID_MAPPING>& table);
    // Nothing to reset: images are processed when they are registered.
    void ResetImageProcessStatus() {}

    // ---- Geometry pool: geometry_access.cpp -----------------------------------------------------
    // Thin forwards to m_GeomPool (geometry_pool.h) and the preparation (geometry_preparation.h).
    int32_t FindIdxFromGeomPool(int32_t id) const { return m_GeomPool.FindIdx(id); }
    int32_t GetIDFromGeomPool(int32_t index) const { return m_GeomPool.GetID(index); }
    GLuint GetVBFromGeomPool(int32_t index) const { return m_GeomPool.GetVB(index); }
    GLuint GetIBFromGeomPool(int32_t index) const { return m_GeomPool.GetIB(index); }
    // A copy sharing the unit's arrays; false outside the pool, with a warning unless a scene
    // file is being read.
    bool GetGeomUnitFromGeomPool(int32_t index, GEOMETRY_UNIT& out) const;
    bool SetGeomUnitToGeomPool(int32_t index, GEOMETRY_UNIT unit) {
        return m_GeomPool.SetUnit(index, std::move(unit));
    }
    bool AddGeomUnitRef(int32_t id) { return m_GeomPool.AddRef(id); }
    bool RemoveGeomUnit(int32_t id) { return m_GeomPool.Remove(id); }
    // Prepares and appends the unit: its pool index, -1 for an unsound unit.
    int32_t RegisterGeomUnit(GEOMETRY_UNIT unit) { return m_GeomPool.Register(std::move(unit)); }
    bool CreateGLGeomRes(GEOMETRY_UNIT& unit) const;
    static HVYRRET ProcessGeomForShadowVolume(GEOMETRY_UNIT& unit);
    static void BuildNormals(GEOMETRY_UNIT& unit);
    static void CalculatePlane(GEOMETRY_UNIT& unit);
    static bool SearchEdges(GEOMETRY_UNIT& unit);
    // The unit at the index subdivided to the level; when its level changed, every mesh of the
    // unit's ID takes the new level as its subdivide factor.
    HVYRRET ProcessGeomForSubdivide(int32_t index, int32_t level);
    // What the pool's GL work may use of this device.
    GeometryDevice GeomDevice() const { return {m_bSupportVAO, m_bSupportUIntIndex}; }

    // ---- Texture pool: texture_access.cpp -------------------------------------------------------
    // Thin forwards to m_TexPool (texture_pool.h) and its temporary file.
    int32_t FindIdxFromTexPool(int32_t id) const { return m_TexPool.FindIdx(id); }
    int32_t FindIdxFromTexPool(const std::string& name) const { return m_TexPool.FindIdx(name); }
    int32_t GetIDFromTexPool(int32_t index) const { return m_TexPool.GetID(index); }
    GLuint GetGLTexIDFromTexPool(int32_t index) const { return m_TexPool.GetGLTex(index); }
    std::string GetTexFileNameFromTexPool(int32_t index) const {
        return m_TexPool.GetFileName(index);
    }
    // -1, with a message, outside the pool.
    int32_t GetTexOffsetInTempFile(int32_t index) const;
    bool AddTexUnitRef(int32_t id) { return m_TexPool.AddRef(id); }
    bool RemoveTexUnit(int32_t id) { return m_TexPool.Remove(id); }
    // An image by name: from the file at the path (offset < 0) or from the temporary file's
    // record at the offset. The bytes form decodes the image given. Both add a unit with one
    // reference and point desc at it; false, desc untouched, when the image is refused.
    bool RegisterTexture(const std::string& name, TEX_DESC& desc, int32_t offset);
    bool RegisterTexture(const std::string& name, const uint8_t* data, uint32_t size,
                         TEX_DESC& desc);
    // Decodes the bytes by unit.FileType into unit.GLTex.
    bool LoadTextureFromMem(const uint8_t* data, int32_t length, TEX_UNIT& unit);
    // A record appended to the texture temporary file: its offset, -1 when it failed.
    int32_t AddOriginTextureFileIntoTmpFile(const std::string& path) const {
        return m_TexPool.TempFile().AppendFile(path);
    }
    int32_t AddOriginTextureFileIntoTmpFile(const uint8_t* data, int32_t length) const;
    // The record at the offset; false when there is none whole there.
    bool GetSourceTextureFromTmpFile(int64_t offset, std::vector<uint8_t>& bytes) const {
        return m_TexPool.TempFile().Read(offset, bytes);
    }
    // After the GL context was lost: every texture made again from the temporary file.
    bool ReloadTexture() { return m_TexPool.Reload(TexPixel()); }
    // The program and limit that fit images into textures.
    TexPixelProgram TexPixel();

    int32_t RegisterSpecularMap(float exponent) { return m_SpecularMapPool.Register(exponent); }
    GLuint GetTexIDFromSpecularMapPool(int32_t index) const {
        return m_SpecularMapPool.GetTexture(index);
    }
    static GLuint CreateSpecularMap(float exponent) {
        return SpecularMapPool::CreateSpecularMap(exponent);
    }

    // ---- Sounds: sound_registry.h ---------------------------------------------------------------
    bool RegisterSound(SOUND_DESC& desc, CVYRNode* node) {
        return vyr::RegisterSound(m_SoundPool, desc, node);
    }
    bool RemoveSound(SOUND_DESC& desc, CVYRNode* node) {
        return vyr::RemoveSound(m_SoundPool, desc, node);
    }
    static void PlaySoundEffect(SOUND_DESC& desc) { vyr::PlaySoundEffect(desc); }
    bool RegisterSoundFile(SOUND_DESC& desc) { return m_SoundPool.RegisterFile(desc); }
    bool RemoveSoundFile(const SOUND_DESC& desc) { return m_SoundPool.RemoveFile(desc); }

    // ---- Pool sections: geometry_access.cpp -----------------------------------------------------
    // Installs the scene file's pool section over this context's pools (Init does it).
    void InstallPoolSections();
    // The marks of the save in progress, one per pool index; null while other sections stand in.
    std::vector<uint8_t>* GeomSaveMarks() {
        return m_pPoolSections != nullptr ? &m_pPoolSections->m_bGeomSaved : nullptr;
    }
    std::vector<uint8_t>* TexSaveMarks() {
        return m_pPoolSections != nullptr ? &m_pPoolSections->m_bTexSaved : nullptr;
    }
    // The program that fits images into textures as Init found it; none before.
    TexPixelProgram TexPixelForMeshes() const {
        return m_pPoolSections != nullptr ? m_pPoolSections->m_TexPixel : TexPixelProgram{};
    }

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

    // ---- Scene-graph file: scene_file.cpp -------------------------------------------------------
    // Reads the header at the stream's start into m_FileHeader for the next load (and *header).
    // False for a file that cannot be opened or is not a scene file.
    bool GetFileInfo(const std::string& path, VYR_FILE_INFO& info, VYR_FILE_HEADER* header);
    // The file's position is the same afterwards.
    bool GetFileInfo(std::FILE* file, VYR_FILE_INFO& info, VYR_FILE_HEADER* header);
    bool GetFileInfo(io::Reader& reader, VYR_FILE_INFO& info, VYR_FILE_HEADER* header);
    // Reads the file whose header GetFileInfo kept: header, icon, node tree, pools. Without
    // merge the file replaces the scene (parent must be null or the root). With merge its nodes
    // join parent (the root when null) after its children, with new IDs, pool units of their own
    // and references mapped to them; the live root keeps its own values, and the lights of the
    // file's root go to parent. A replacing load that fails after the scene was emptied leaves
    // it empty and usable; a failed merge, and any load refused before it starts (another load
    // running, no header, no Init, a first node that is no root), leave the scene as it was.
    bool LoadSceneGraphFile(const std::string& path, bool merge, CVYRNode* parent, bool option,
                            bool keepOccluders);
    bool LoadSceneGraphFile(std::FILE* file, bool merge, CVYRNode* parent, bool option,
                            bool keepOccluders);
    // The stream stands at the header; a fuzz target reads bytes from memory this way.
    bool LoadSceneGraphFile(io::Reader& reader, bool merge, CVYRNode* parent, bool option,
                            bool keepOccluders);
    // Empties the scene before a load that replaces it.
    void ResetStatusForNonMergeLoading();
    // Percent of the header's file length read so far.
    int32_t ReportFileLoadProgress() const;
    // iconPath names a JPEG or BMP file stored as the scene's icon (empty: none); value is the
    // header's user value. The path form replaces its target only when everything was written.
    bool SaveSceneGraphFile(const std::string& path, const std::string& iconPath, float value,
                            _VYR_IMG_FILE_FORMAT iconFormat);
    bool SaveSceneGraphFile(io::Writer& writer, const std::string& iconPath, float value,
                            _VYR_IMG_FILE_FORMAT iconFormat);
    // The node and its subtree as a scene of its own, with this context's root records; the
    // node goes back to its place among its siblings.
    bool SaveSubSceneGraphFile(CVYRNode* node, const std::string& path, const std::string& iconPath,
                               float value, _VYR_IMG_FILE_FORMAT iconFormat);
    bool SaveSubSceneGraphFile(CVYRNode* node, io::Writer& writer, const std::string& iconPath,
                               float value, _VYR_IMG_FILE_FORMAT iconFormat);
    // What the file holds of the pools, height maps and occluders (SkippedSections until the
    // context's own are installed).
    SceneSections& Sections() { return *m_pSceneSections; }
    void SetSceneSections(std::unique_ptr<SceneSections> sections);

    // ---- Point clouds: pcd_load.cpp ------------------------------------------------------------
    // A point-cloud node from an ASCII PCD file, added to parent when given (else the caller
    // owns it); the second argument has no effect. The whole file is read and judged first: a
    // refused file (unreadable, binary, no readable point) and a refused call (no Init, a load
    // running) return null and leave the scene as it was. Otherwise, unless merge, the scene is
    // replaced by the cloud.
    CVYRNode* LoadPCDFile(const std::string& path, bool option, bool merge, CVYRNode* parent);

    // ---- Scene-file icon: icon.cpp -------------------------------------------------------------
    // The icon's descriptor and bytes; the file's position is the same afterwards. False, with a
    // message for a file that is not a scene file, when the file has no icon or is cut short.
    bool GetIconImgDesc(std::FILE* file, VYR_ICON_IMAGE_DESC& desc);
    bool GetIconImgDesc(const std::string& path, VYR_ICON_IMAGE_DESC& desc);
    // The first data.size() bytes of the icon image.
    bool GetIconImgData(std::FILE* file, std::span<uint8_t> data);
    bool GetIconImgData(const std::string& path, std::span<uint8_t> data);

    // ---- Root record: root_record.cpp ----------------------------------------------------------
    // The root's entire data is its node record (type word 0) and then the root record.
    bool SaveLocalData(io::Writer& writer) override;
    bool LoadLocalData(io::Reader& reader) override;
    bool SaveEntireData(io::Writer& writer) override;
    bool LoadEntireData(io::Reader& reader) override;

    // ---- Shader programs: programs.cpp ---------------------------------------------------------
    // Builds the seventeen programs from the shader folder; a program that does not link is left
    // out and its index member keeps its value. Always true.
    bool InitShaders();
    // Reads and compiles one source file; 0 on failure, after the compiler's log.
    GLuint LoadShader(const std::string& path, GLenum type);
    // Each builds its program and gives it the next index; false when it did not link.
    bool InitNormalShader();
    bool InitTexShader();
    bool InitTexShader_p();
    bool InitBumpShader();
    bool InitNormalLmpShader();
    bool InitTexLmpShader();
    bool InitTexPixelShader();
    bool InitColorTexPixelShader();
    bool InitHMapShadowNormalShader();
    bool InitHMapShadowTexShader();
    bool InitHMapShadowShader();
    bool InitRenderToStencilShader();
    bool InitNoLightVtxShader();
    bool InitNoLightTexVtxShader();
    bool InitBumpWaterShader();
    bool InitPointsShader();
    bool InitColorPointsShader();
    // A renderer asks first and skips its draw when its program did not link: the index of the
    // program in this build, -1 when it is missing.
    int32_t GetProgramIndex(ProgramSlot slot) const { return m_Programs.Find(slot); }
    bool IsProgramUsable(int32_t index, ProgramSlot slot) const {
        return m_Programs.Holds(index, slot);
    }
    // False, with no GL call, for an index outside the program list.
    bool UseProgram(int32_t index) const;
    // Cached after the first call, absent uniforms too; -1 for a uniform the program lacks and
    // for an index outside the list.
    GLint GetUniformLocation(int32_t index, UniformId id);
    const ProgramSet& Programs() const { return m_Programs; }

    // ---- Frame: frame.cpp ----------------------------------------------------------------------
    // One frame over what the host has drawn: frame state, pre-render hook, RenderBegin, the
    // root's passes, GL check, post-render hook, RenderEnd. Always true.
    bool RenderEx();
    bool RenderVYR();
    // Keep the host's GL state around the context's own use of GL, one level deep.
    void SaveGLStates();
    void RestoreGLStates();
    void RenderBegin();
    void RenderEnd();
    // Queues a transparent mesh of the main pass with the current world matrix, lights and
    // water shading; water surfaces go to the front.
    void AddNodeToTransShapeList(CVYRShape* shape);
    // How a caller of the deferred transparent pass wants it run.
    struct TransPassStyle {
        bool bWaterFirst = true;       // the leading water entries keep their place
        bool bApplyWaterShade = true;  // each entry's water shading is in force while it draws
        void (*pfnAfterEach)(CVYR& context) = nullptr;
    };
    // Pass 1 over the queue: depth writes off, blended, sorted by depth.
    void RenderTransShapeList(const TransPassStyle& style);
    const TransShapeQueue& TransShapes() const { return m_TransShapes; }
    // What the passes of one nesting level set aside while they run: level 0 is the frame's
    // own walk, level n a surface pass n deep (m_SurfacePasses). Cleared, never freed, so that
    // the nested passes of a steady frame allocate nothing.
    struct NestedPassStore {
        TransShapeQueue transShapes;            // the outer level's queue, or the level's own
        std::vector<CVYRLight*> surfaceLights;  // current lights around a surface's list
        std::vector<CVYRLight*> transLights;    // current lights around the transparent pass
    };
    // The current level's store; a surface's list is drawn under its SurfacePass.
    NestedPassStore& NestedStore();

    void SetMaxShapeActiveLights(int32_t count) { m_MaxShapeActiveLights = count; }
    int32_t GetMaxShapeActiveLights() const { return m_MaxShapeActiveLights; }
    // At most 10, the shadow slots of a node.
    void SetMaxHMapShadowLights(int32_t count);
    int32_t GetMaxHMapShadowLights() const { return m_MaxHMapShadowLights; }
    void SetMaxShadowVolumeLights(int32_t count);
    int32_t GetMaxShadowvolumeLights() const { return m_MaxShadowVolumeLights; }
    // At least 2.
    void SetMaxReflectionLoopCount(int32_t count);
    int32_t GetMaxReflectionLoopCount() const { return m_MaxReflectionLoopCount; }
    void StopRefreshLightmap(bool stop) { m_bStopRefreshLightmap = stop; }
    // Stopping also drops every mesh's light map, rebuilt once generation is allowed again.
    void StopGenerateAllLightMap(bool stop);
    void StopRefreshHMapShadow(bool stop) { m_bStopRefreshHMapShadow = stop; }
    void StopRefreshBillboardMat(bool stop) { m_bStopRefreshBillboardMat = stop; }
    void StopImageProcess(bool stop) { m_bStopImageProcess = stop; }
    void EnableOccluderClip(bool on) { m_bOccluderClip = on; }
    // The nodes' shadow textures; pools, programs and the reflection target stay.
    bool InvalidateDeviceObjects() override;

    // ---- GL rebuild: gl_rebuild.cpp ------------------------------------------------------------
    // After the host made a new GL context, with it current and between frames: programs,
    // geometry buffers, textures (from the texture temporary file), specular maps and every
    // node's GL names again, inside SaveGLStates / RestoreGLStates. No name of the lost context
    // is deleted or kept. Always true; a step that fails has logged why and the others still run.
    bool ReloadGLResource();
    bool ReloadShader();
    bool ReloadGeometry();
    bool ReloadSpecularMaps();
    // The node and its subtree forget their GL names (the lost context's) and mark what is made
    // again when next drawn.
    bool ResetNodeGLResource(CVYRNode* node);
    // The node and its subtree delete their GL objects while the GL context lives.
    bool ReleaseGLResource(CVYRNode* node);

    // ---- Reflection target: reflection_target.cpp (the target: reflection_target.h) ----------
    // Made by Init unless reflections are off; false when the device can't render into it, and
    // the mirrors then draw without reflections.
    bool CreateReflectionResources();
    bool DestroyReflectionResources();
    // After the GL context was lost: the lost names are forgotten, new ones made.
    bool ReloadReflectionResources();
    // The mirror passes at depth 1 or less: rendering into the target and back.
    void SwitchRTtoReflectionRT() { m_ReflectionRT.Switch(); }
    void RestoreRTtoBackBuffer() { m_ReflectionRT.Restore(); }
    void ClearReflectionRT() { ReflectionTarget::Clear(); }
    void InvalidateReflectionTex() { m_ReflectionRT.Invalidate(); }
    // Before a mirror samples the target: the last image made readable.
    void ValidateReflectionTex();
    bool CopyReflectionTex();
    // The texture a mirror samples; 0 without a target.
    GLuint GetReflectionTex() const { return m_ReflectionRT.ReflectionTexture(); }

    ReflectionTarget m_ReflectionRT;
    bool m_bReflectionScissor = true;    // a mirror's pass is kept to its screen rectangle
    float m_CurReflectionFactor = 0.5f;  // alpha of what the current mirror shows, 0 .. 1
    // The mirrors' and waters' passes that run at this moment (reflection_pass.h).
    SurfacePassStack m_SurfacePasses;

    // ---- Device objects: device_objects.cpp ----------------------------------------------------
    // Everything Init and the loads built: the tree below the root, the background sound, the
    // pools, height maps and occluders, the programs; the audio engine's effects are stopped.
    // The context is left uninitialised.
    bool DeleteDeviceObjects() override;

    // ---- Height maps: context_height_maps.cpp (the pool: height_map_pool.h) ------------------
    // Refusals while a scene file loads, and unknown IDs of the field accessors, are reported on
    // standard output; other unknown IDs answer false silently.
    // 128 default height maps with IDs 0 to 127.
    bool HMap_ClearHMapPool();
    int32_t HMap_GetIdxByID(int32_t id) const;
    // The lowest empty height map, reset to the defaults; -1 when none is empty.
    int32_t HMap_FindEmptyHMap();
    bool HMap_ClearHMap(int32_t id);
    // The ID the last merge load gave to the file's height map, or -1.
    int32_t HMap_GetNewHMapID(int32_t fileID) const;
    bool HMap_IsPoolEmpty() const;
    // Some height map has members; false while loading.
    bool HMap_IncludeValidData() const;
    // Appends the node list to desc's.
    bool HMap_GetDesc(int32_t id, HMAP_DESC* desc) const;
    bool HMap_GetAllDesc(std::vector<HMAP_DESC>& out) const;
    // Takes bShown, GridColor and GridUpOffset.
    bool HMap_SetDesc(int32_t id, const HMAP_DESC& desc);
    bool HMap_Show(int32_t id, bool show, float upOffset, D3DXCOLOR color);
    // The grid is never drawn.
    bool HMap_Render() { return true; }
    // A node joins at most one height map, and none while an ancestor is in one; it replaces its
    // listed descendants. The heights are discarded.
    bool HMap_AddNode(int32_t id, CVYRNode* node);
    // Every node is tried; true when all joined.
    bool HMap_AddNode(int32_t id, const std::vector<CVYRNode*>& nodes);
    bool HMap_RemoveNode(CVYRNode* node);
    bool HMap_RemoveNode(const std::vector<CVYRNode*>& nodes);
    // *id: the last height map in slot order that lists the node.
    bool HMap_IsNodeInHMapPool(const CVYRNode* node, int32_t* id) const;
    bool HMap_IsNodeInHMap(int32_t id, const CVYRNode* node) const;
    // Appends the member IDs.
    bool HMap_GetNodeList(int32_t id, std::vector<uint32_t>& ids) const;
    // Members and heights go; the members keep their m_InsideHMapID.
    bool HMap_ClearData(int32_t id);
    // Bilinear, world units; false outside the grid and without heights that fill it.
    bool HMap_GetHeight(int32_t id, float& height, float x, float z) const;
    // Drops the members that no longer resolve; nothing while loading.
    void HMap_VerifyNodeList(int32_t slot);

    // ---- Height generation: height_generation.cpp ---------------------------------------------
    // The grid over the members' box (world units), one spacing beyond it on each side, its
    // heights found by vertical rays from 100 units above the box; cells no ray hit take the
    // nearest hit cell's height along the axes and diagonals. Refused while loading, for
    // spacings that are not positive or counts below 4, and for a grid above kMaxHMapSamples;
    // false for an unknown ID, no members or none that resolves, after which the height map has
    // no heights. Reports a shadow change to the whole scene.
    static constexpr int64_t kMaxHMapSamples = int64_t{1} << 22;
    bool HMap_CreateDataByLength(int32_t id, float hUnit, float vUnit);
    bool HMap_CreateDataByVertice(int32_t id, int32_t hCount, int32_t vCount);
    // One field each; the setters leave generated heights in place.
    bool HMap_GetStartPoint(int32_t id, D3DXVECTOR3* out);
    bool HMap_GetHorizontalUnitLength(int32_t id, float* out);
    bool HMap_SetHorizontalUnitLength(int32_t id, float value);
    bool HMap_GetVerticalUnitLength(int32_t id, float* out);
    bool HMap_SetVerticalUnitLength(int32_t id, float value);
    bool HMap_GetHorizontalVertices(int32_t id, int32_t* out);
    bool HMap_SetHorizontalVertices(int32_t id, int32_t value);
    bool HMap_GetVerticalVertices(int32_t id, int32_t* out);
    bool HMap_SetVerticalVertices(int32_t id, int32_t value);
    bool HMap_GetListSize(int32_t id, int32_t* out);
    bool HMap_SetGridUpOffset(int32_t id, float value);
    bool HMap_GetGridUpOffset(int32_t id, float* out);
    bool HMap_SetGridColor(int32_t id, D3DXCOLOR color);
    bool HMap_GetGridColor(int32_t id, D3DXCOLOR* out);
    // Generated heights that fill the grid.
    bool HMap_IsDataGenerated(int32_t id);
    bool HMap_IsShown(int32_t id);
    bool HMap_IsHMapEmpty(int32_t id);
    // filter 0 all, 1 the empty, 2 the occupied height maps; appends their IDs.
    void HMap_GetHMapIDList(std::vector<int32_t>& out, int32_t filter) const;

    // ---- Occluders: context_occluders.cpp (the list: occluders.h) ------------------------------
    // The frame's list: the units of shown, opaque nodes with the camera in front of their plane
    // and their box in view, nearest first. Its size.
    uint32_t BuildOccluderList();
    // Drops the units whose node is gone; nothing while loading.
    void VerifyOccluderList();
    // Occluders come from scene files alone: adding does nothing.
    bool AddOccluder(CVYRNode* /*node*/) { return true; }
    bool AddOccluder(int32_t /*nodeID*/) { return true; }
    bool AddOccluder(CVYRNode* /*node*/, std::vector<D3DXVECTOR3>& /*outline*/,
                     std::vector<std::vector<D3DXVECTOR3>>& /*inner*/) {
        return true;
    }
    bool AddOccluder(int32_t /*nodeID*/, std::vector<D3DXVECTOR3>& /*outline*/,
                     std::vector<std::vector<D3DXVECTOR3>>& /*inner*/) {
        return true;
    }
    // The node's first unit goes and its m_bOccluder is cleared.
    bool RemoveOccluder(CVYRNode* node);
    // False for an ID that resolves to no node.
    bool RemoveOccluder(int32_t nodeID);
    bool RemoveAllOccluders();
    // The first unit goes and is added again, which adds nothing; false without a unit.
    bool UpdateOccluder(int32_t nodeID);
    bool UpdateOccluder(CVYRNode* node);

    // ---- Pick ray: pick_ray.cpp ----------------------------------------------------------------
    // The world-space ray through a point of the view, given in pixels from the view's top-left
    // corner, with the view's size in pixels (the host's viewport may be another). The origin
    // lies on the near plane; the direction has length 1. False for an empty view or a
    // projection that is not a perspective one.
    bool ComputePickRay(tagPOINT point, int32_t viewWidth, int32_t viewHeight, D3DXVECTOR3& origin,
                        D3DXVECTOR3& direction) const;

    // ---- Water lists: water_lists.cpp ----------------------------------------------------------
    // Nodes filed by name to be mirrored in, or seen through, the water surfaces registered under
    // that name; ProcessWater hands them over. The lists hold pointers and are never emptied:
    // ProcessWater is for while every filed node and water still exists.
    // False, with a message, for a name already registered.
    bool AddToWaterList(CVYRWater* water, std::string name);
    // names: comma-separated, taken as they are; an empty name between commas counts.
    bool AddToAboveWaterList(CVYRNode* node, std::string names);
    bool AddToUnderWaterList(CVYRNode* node, std::string names);
    // Each filed node to the first water of its name; names without a water are passed over.
    bool ProcessWater();

    std::vector<WATER_INFO> m_WaterList;
    std::vector<WATER_NODE_INFO> m_AboveWaterList;
    std::vector<WATER_NODE_INFO> m_UnderWaterList;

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

    // Pools. GL names in them are deleted with the device objects, while GL is current.
    GeometryPool m_GeomPool;
    TexturePool m_TexPool;
    SpecularMapPool m_SpecularMapPool;
    // The sound files of key sounds and the registrations that use them.
    SoundPool m_SoundPool;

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

    VYR_FILE_HEADER m_FileHeader;  // kept by GetFileInfo for the next load
    // (stored or old ID, new ID) of the nodes of the last merge load, clone or renumbering, and
    // of the geometry and texture units of the last merge load.
    std::vector<ID_MAPPING> m_NodeIDMapping;
    std::vector<ID_MAPPING> m_GeomIDMapping;
    std::vector<ID_MAPPING> m_TexIDMapping;
    // The top of the subtree whose references an ID update is rewriting; null otherwise.
    CVYRNode* m_IDUpdateRoot = nullptr;
    // While a merge loads: the first occluder that the file brought.
    size_t m_MergeOccluderStart = 0;
    bool m_bLoadOption = false;  // kept, no effect

    // Root record. The carried values are stored and read back, and nothing else uses them.
    uint8_t m_bClipPlane = 0;
    D3DXPLANE m_WorldClipPlane{0.0f, -1.0f, 0.0f, 0.0f};
    D3DXPLANE m_ClipSpaceClipPlane{0.0f, -1.0f, 0.0f, 0.0f};
    float m_RootParam32 = -5e-7f;
    uint8_t m_RootParam18 = 0;
    uint32_t m_RootParam19 = 0;
    uint32_t m_RootParam20 = 0;
    D3DXCOLOR m_RootColor21{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_RootParam31 = 0;
    float m_RootParam55 = 0.0f;
    float m_RootParam56 = 0.0f;
    uint32_t m_RootParam47 = 0;
    uint32_t m_RootParam48 = 0;
    uint32_t m_RootParam49 = 0;
    int32_t m_RootParam53 = 0;
    int32_t m_RootParam54 = 0;
    std::unique_ptr<SOUND_DESC> m_pBkSound;  // the background sound
    // The height map that receives an older file's height-map records (tags 22 to 30).
    int32_t m_LegacyHMapID = -1;

    // Height maps and occluders.
    HeightMapPool m_HMapPool;
    bool m_bHMapDataValid = false;  // some height map has members, asked once per frame
    OccluderList m_OccluderList;
    std::vector<OCCLUDER_UNIT> m_FrameOccluderList;  // copies, rebuilt at each frame start
    // What the scene file holds of them; the pool sections hand these parts to it.
    HMapOccluderSections m_HMapSections{*this};

    // Per-frame render state.
    std::vector<CVYRLight*> m_CurLightList;
    std::vector<NODE_INFO> m_ReportedLights;
    D3DXMATRIX m_PrevCameraMat;
    bool m_bCameraChanged = true;
    uint8_t m_bWaterShading = 0;
    float m_WaterShadingFactor = 0.002f;
    int32_t m_TriangleCount = 0;
    CRect m_ClipRect{-1.0f, 1.0f, 1.0f, -1.0f};

    // Shader programs: each member holds its program's index in m_Programs (-1 until it first
    // links). A member keeps its value when its program fails to link in a later build.
    ProgramSet m_Programs;
    int32_t m_NormalProg = -1;
    int32_t m_TexProg = -1;
    int32_t m_TexProg_p = -1;
    int32_t m_BumpProg = -1;
    int32_t m_NormalLmpProg = -1;
    int32_t m_TexLmpProg = -1;
    int32_t m_TexPixelProg = -1;
    int32_t m_ColorTexPixelProg = -1;
    int32_t m_HMapShadowNormalProg = -1;
    int32_t m_HMapShadowTexProg = -1;
    int32_t m_HMapShadowProg = -1;
    int32_t m_RenderToStencilProg = -1;
    int32_t m_NoLightVtxProg = -1;
    int32_t m_NoLightTexVtxProg = -1;
    int32_t m_BumpWaterProg = -1;
    int32_t m_PointsProg = -1;
    int32_t m_ColorPointsProg = -1;

    // The frame and its walk.
    GL_STATE_SAVE m_GLSave;
    bool m_bGLStateSaved = false;
    RenderPass m_Pass = RenderPass::Normal;  // Normal between frames
    D3DXMATRIX m_BaseMatrix = Identity();    // the stack top when the walk started
    CVYRNode* m_pRenderRoot = nullptr;       // the node the walk started from
    TransShapeQueue m_TransShapes;
    std::array<NestedPassStore, kMaxSurfaceNesting + 1> m_NestedPassStores;
    // Nodes with outlined bounds or show mode 2 met so far this frame; bit 7 of the mesh
    // renderers' stencil reference.
    int32_t m_OutlineCount = 0;
    int32_t m_ReflectionCount = 0;  // reflections drawn this frame
    // While a reflection renders: the mirror matrix (identity otherwise) and its nesting level.
    bool m_bMirroring = false;
    D3DXMATRIX m_MirrorMat = Identity();
    int32_t m_ReflectionLevel = 0;
    // While a caster's shadow texture is made (pass 4): the light it is made for, or the light
    // direction of a virtual-plane shadow, and the colour the meshes draw in, whose alpha they
    // invert for shadow type 3. The generation puts each back afterwards.
    CVYRLight* m_pCurShadowLight = nullptr;
    bool m_bVirtualShadow = false;
    D3DXVECTOR3 m_CurVirtualShadowDir{0.0f, -1.0f, 0.0f};
    D3DXCOLOR m_ShadowCasterColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_bInvertShadowAlpha = false;
    // Picking: the nearest accepted hit of the pick in progress, and whether triangles wholly
    // outside the view are skipped.
    double m_PickNearestDist = 1.7e308;
    D3DXVECTOR3 m_PickHitPoint{0.0f, 0.0f, 0.0f};
    D3DXPLANE m_PickHitPlane{0.0f, 0.0f, 1.0f, 0.0f};
    bool m_bPickViewTest = false;

private:
    // Prints the refusal of an operation while a scene file loads (context_height_maps.cpp).
    bool RefusedWhileLoading(const char* operation) const;

    // Starting values of the matrices and the matrix stack.
    void InitMatrices();

    void ReportErrors() const;
    // One builder of the program set (programs.cpp).
    bool BuildProgram(ProgramSlot slot);
    // Stops the audio engine's effects and empties every pool with its GL objects, while GL is
    // current (context.cpp).
    void ReleasePools();

    std::unique_ptr<SceneSections> m_pSceneSections = std::make_unique<SkippedSections>();
    PoolSections* m_pPoolSections = nullptr;  // the installed sections when they are these

    // The error output keeps the first messages for the report and remembers a bounded number
    // of distinct ones, so that a file repeating a refusal for each node logs it once.
    static constexpr size_t kMaxReportedErrors = 256;
    static constexpr size_t kMaxDistinctErrors = 4096;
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
