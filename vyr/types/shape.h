#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vyr/context/geometry_unit.h"
#include "vyr/gl/objects.h"
#include "vyr/math/types.h"
#include "vyr/node/node.h"
#include "vyr/types/light_block.h"
#include "vyr/types/light_map_bake.h"
#include "vyr/types/shape_desc.h"
#include "vyr/types/shape_render.h"
#include "vyr/util/bound_box.h"

namespace vyr {

// The mesh node: a leaf that draws one pooled mesh (a geometry unit of the context's pool) with a
// material, a colour, up to three texture slots and optional billboarding. Vertex and index data
// live in the pool, never in the shape. While m_bGeomRegistered the shape holds one reference on
// its geometry unit, and each slot in use one on its texture unit; DeleteDeviceObjects and the
// destructor give them back.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRShape : public virtual CVYRNode {
public:
    // ---- Life cycle and geometry: shape.cpp ----------------------------------------------------
    CVYRShape();
    // An empty mesh, then SetGeometry; a mesh whose arrays are refused stays empty.
    CVYRShape(const void* vertices, unsigned vertexCount, uint32_t fvf, const unsigned* indices,
              unsigned indexCount);
    ~CVYRShape() override;

    // Every member at its default; the node part becomes a leaf of type Shape.
    void SetInitValue();
    // Copies the arrays into a new geometry unit of the pool and holds it in place of the old
    // one. 32-bit indices from 65536 indices or more than 65536 vertices. Refused (false, the
    // old geometry kept) without a triangle, without vertices, for a format without a size, for
    // an index beyond the vertices, and without a geometry pool.
    bool SetGeometry(const void* vertices, unsigned vertexCount, uint32_t fvf,
                     const unsigned* indices, unsigned indexCount);
    // m_OrigBoundBox from the positions (the first 12 bytes of each vertex) under
    // m_OriGeomMatrix; marks the node's bound as changed.
    bool ComputeOrigBoundBox(const void* vertices, int vertexCount, int stride);
    D3DXMATRIX* GetOriGeomMatrix(D3DXMATRIX* out) const;
    // Keeps the matrix as the original geometry matrix and carries the geometry box by it.
    void SaveOriginalGeomMatrix(const D3DXMATRIX* matrix);

    bool DeleteDeviceObjects() override;
    // Drops the light map (made again on demand), then the node part's objects.
    bool InvalidateDeviceObjects() override;
    // The node part's names and the light map's; the light map is baked again when drawn.
    void AbandonGLObjects() override;
    void ReleaseGLObjects() override;

    // A new mesh node with this one's data; with geometry it shares the unit (one reference
    // more), without it draws nothing. Enters (this ID, new ID) into the context's node-ID table.
    CVYRNode* InternalClone(bool withGeometry) override;
    // This mesh's data into another mesh; references are added for what the target shares.
    void CloneData(CVYRShape* target, bool withGeometry) const;
    // False, appending the node, for a slot or geometry whose ID is negative or whose cached
    // index is below -1; the children are asked too.
    bool VerifyID(std::vector<CVYRNode*>& bad) override;

    // ---- Properties: shape.cpp -----------------------------------------------------------------
    D3DMATERIAL9* GetMaterial(D3DMATERIAL9* out) const;
    // alsoColor: the colour takes the diffuse red, green and blue and keeps its alpha.
    void SetMaterial(const D3DMATERIAL9& material, bool alsoColor);
    // The colour's red, green and blue; its alpha stays. alsoMaterial: the diffuse colour too.
    void SetDiffuseColor(uint32_t argb, bool alsoMaterial);
    // Clamped to [0, 1]; the colour's alpha becomes (1 - t) x 255.
    void SetTransparencyFactor(float transparency);
    float GetTransparencyFactor() const;
    void EnableAlphaTest(bool on, uint32_t compare, float reference);
    void EnableBillboard(bool on, int32_t type);
    void SetBillboardSymmetry(bool symmetric);
    void EnableTwoSides(bool twoSided);
    bool IsTwoSides() const { return m_RenderState[1] == kCullTwoSided; }
    // Clamped to [0, 1].
    void SetEnvMapFactor(float factor);
    float GetLampEmissiveFactor() const { return m_fLampEmissiveFactor; }
    bool IsPerviousToLight() const { return m_bPerviousToLight; }
    bool IsGeomCenterDummy() const { return m_bGeomCenterDummy; }
    bool HasTexture() const { return m_bHasTexture; }
    bool HasBumpMap() const { return m_bHasBumpMap; }
    bool HasEnvMap() const { return m_bHasEnvMap; }
    // Blended, or faded by the node's key alpha below 0.99.
    bool IsTransparencyInternal() const;

    // ---- Scene-file records: shape_records.cpp -------------------------------------------------
    // The mesh's own list; its entire data is the node's list, then this one.
    bool SaveLocalData(io::Writer& writer) override;
    bool LoadLocalData(io::Reader& reader) override;
    bool SaveEntireData(io::Writer& writer) override;
    bool LoadEntireData(io::Reader& reader) override;

    // ---- Texture slots and geometry edits: shape_textures.cpp ----------------------------------
    // By slot number (TextureSlot); false for any other number.
    bool SetTexture(int slot, const std::string& name, long offset);
    bool SetTexture(int slot, const std::string& name, const uint8_t* bytes, unsigned length);
    // The file name of the slot's texture unit; empty for another number, a slot not in use or
    // a unit no longer in the pool. *offset: where its source image lies in the temporary file.
    std::string GetTexture(int slot, long* offset);

    // Each setter drops the slot's old texture, then registers the image with the context's
    // texture pool (an empty name leaves the slot empty). From a temporary-file offset (a file
    // path when the offset is negative) or from image bytes. False when the image is refused.
    bool SetTexture(const std::string& name, long offset);
    bool SetTexture(const std::string& name, const uint8_t* bytes, unsigned length);
    bool SetBumpMap(const std::string& name, long offset);
    bool SetBumpMap(const std::string& name, float amplitude, long offset);
    bool SetBumpMap(const std::string& name, const uint8_t* bytes, unsigned length);
    bool SetBumpMap(const std::string& name, const uint8_t* bytes, unsigned length,
                    float amplitude);
    bool SetEnvMap(const std::string& name, long offset);
    bool SetEnvMap(const std::string& name, const uint8_t* bytes, unsigned length);
    std::string GetTexture(long* offset) { return GetTexture(0, offset); }
    std::string GetBumpMap(long* offset) { return GetTexture(1, offset); }
    std::string GetEnvMap(long* offset) { return GetTexture(2, offset); }
    // Sets the bump map again from its own image when the amplitude changes by more than 0.01.
    bool SetBumpAmplitude(float amplitude);

    // The user matrix: the getters are false for a slot not in use or without one; the setters
    // are false for a slot not in use.
    bool GetSlotMatrix(TextureSlot slot, D3DXMATRIX* out) const;
    bool SetSlotMatrix(TextureSlot slot, const D3DXMATRIX& matrix);
    bool GetTextureMatrix(D3DXMATRIX* out) const { return GetSlotMatrix(TextureSlot::Base, out); }
    bool SetTextureMatrix(const D3DXMATRIX& m) { return SetSlotMatrix(TextureSlot::Base, m); }
    bool GetBumpMapMatrix(D3DXMATRIX* out) const { return GetSlotMatrix(TextureSlot::Bump, out); }
    bool SetBumpMapMatrix(const D3DXMATRIX& m) { return SetSlotMatrix(TextureSlot::Bump, m); }
    bool GetEnvMapMatrix(D3DXMATRIX* out) const { return GetSlotMatrix(TextureSlot::Env, out); }
    bool SetEnvMapMatrix(const D3DXMATRIX& m) { return SetSlotMatrix(TextureSlot::Env, m); }
    // Scale, rotation (radians about Z) and translation, in use or not; each setter marks the
    // slot's texture matrix for recomputation.
    D3DXVECTOR3 GetSlotScale(TextureSlot slot) const { return Slot(slot).Scale; }
    float GetSlotRotation(TextureSlot slot) const { return Slot(slot).Rotation; }
    D3DXVECTOR3 GetSlotTranslation(TextureSlot slot) const { return Slot(slot).Translation; }
    void SetSlotScale(TextureSlot slot, const D3DXVECTOR3& scale);
    void SetSlotRotation(TextureSlot slot, float rotation);
    void SetSlotTranslation(TextureSlot slot, const D3DXVECTOR3& translation);
    D3DXVECTOR3 GetTextureScale() const { return GetSlotScale(TextureSlot::Base); }
    void SetTextureScale(const D3DXVECTOR3& s) { SetSlotScale(TextureSlot::Base, s); }
    float GetTextureRotation() const { return GetSlotRotation(TextureSlot::Base); }
    void SetTextureRotation(float r) { SetSlotRotation(TextureSlot::Base, r); }
    D3DXVECTOR3 GetTextureTranslation() const { return GetSlotTranslation(TextureSlot::Base); }
    void SetTextureTranslation(const D3DXVECTOR3& t) { SetSlotTranslation(TextureSlot::Base, t); }
    D3DXVECTOR3 GetBumpMapScale() const { return GetSlotScale(TextureSlot::Bump); }
    void SetBumpMapScale(const D3DXVECTOR3& s) { SetSlotScale(TextureSlot::Bump, s); }
    float GetBumpMapRotation() const { return GetSlotRotation(TextureSlot::Bump); }
    void SetBumpMapRotation(float r) { SetSlotRotation(TextureSlot::Bump, r); }
    D3DXVECTOR3 GetBumpMapTranslation() const { return GetSlotTranslation(TextureSlot::Bump); }
    void SetBumpMapTranslation(const D3DXVECTOR3& t) { SetSlotTranslation(TextureSlot::Bump, t); }
    D3DXVECTOR3 GetEnvMapScale() const { return GetSlotScale(TextureSlot::Env); }
    void SetEnvMapScale(const D3DXVECTOR3& s) { SetSlotScale(TextureSlot::Env, s); }
    float GetEnvMapRotation() const { return GetSlotRotation(TextureSlot::Env); }
    void SetEnvMapRotation(float r) { SetSlotRotation(TextureSlot::Env, r); }
    D3DXVECTOR3 GetEnvMapTranslation() const { return GetSlotTranslation(TextureSlot::Env); }
    void SetEnvMapTranslation(const D3DXVECTOR3& t) { SetSlotTranslation(TextureSlot::Env, t); }

    // Writes the slot's source image, as it was given, to a new file. False for a slot not in
    // use, an image that cannot be read back, or a file that cannot be written whole.
    bool SaveTextureToFile(const std::string& path);
    bool SaveBumpMapToFile(const std::string& path);
    bool SaveEnvMapToFile(const std::string& path);
    // The source image at that offset of the texture temporary file; false as above.
    static bool SaveSrcTextureToFile(const std::string& path, long offset);

    // Applies m, given in the space above the ancestor `space` (the root's when null), to the
    // vertices; false when `space` is not an ancestor or the geometry cannot be read back.
    bool ApplyMatrix(const D3DXMATRIX& m, const CVYRNode* space);
    // A copy of the unit's vertices and its indices widened to 32 bits; false without a unit.
    bool GetGeometry(uint32_t& fvf, std::vector<uint8_t>& vertexBytes,
                     std::vector<unsigned>& indices);
    bool StopGenerateLightMap(bool stop) override;

    // ---- Geometry queries: shape_queries.cpp ---------------------------------------------------
    // The cached pool index, looked up again by ID when the entry there has another ID; -1 when
    // the unit is not in the pool (warned unless a file loads).
    int32_t& GetGeometryPoolIdx();
    // A copy of the pool entry sharing its arrays; false without one.
    bool GetGeomUnit(GEOMETRY_UNIT& unit);
    // Overwrites the pool entry, which every mesh sharing the unit reads.
    bool SetGeomUnit(const GEOMETRY_UNIT& unit);
    // The unit's format has at least one texture set.
    bool HasTextureCoord();
    bool IsTextureGeometry() { return HasTextureCoord(); }
    // Position, normal, a texture set and the tangent (262674, or 262930).
    bool IsBumpGeometry();
    bool ConvertToBumpGeometry() { return true; }
    // Below 1 sets 1.
    void SetSubdivideFactor(int32_t factor);
    bool IsPlane() override;
    // space 0: the mesh's own space after m_OriGeomMatrix; 1: the parent's; 2: world. False,
    // *plane untouched, for a unit that is missing or not flat.
    bool GetPlane(D3DXPLANE* plane, int space) override;
    // Appends the silhouette edges for a light (w = 0: a direction; else a position; world
    // space) as pairs of points. A flat billboard gives its box's 12 edges.
    bool GetSilhouette(std::vector<D3DXVECTOR3>& out, const D3DXVECTOR4& light, bool inWorld,
                       bool visibleOnly) override;

    // ---- Fence selection: shape_fence.cpp -------------------------------------------------------
    // Under the selection volume that the context's projection, view and matrix stack make:
    // appends the mesh and returns true when it is selected. A mesh whose box crosses the
    // volume is decided by its triangles: partial, any triangle reaching inside selects it;
    // otherwise every triangle must lie wholly inside. A hidden mesh returns !partial and is not
    // appended. The node walk (the four-argument form) never reaches it: it tests boxes alone.
    using CVYRNode::FenceSelect;
    virtual bool FenceSelect(std::vector<CVYRNode*>& selected, bool unused, bool partial);

    // ---- Rendering: shape_render.cpp, shape_render_draw.cpp ----------------------------------
    // Per pass: opaque meshes draw in the main pass, transparent ones (blended, or with key
    // alpha) and those without geometry are queued for the deferred pass; pass 4 draws casters
    // flat, leaving out meshes with a shadow of their own, a lamp's shapes under the lamp's own
    // lights and the ground the shadow falls on. Always true.
    bool InternalRender() override;
    // Refreshes the cached pool indices and the validity flags (true for slots not in use).
    virtual void VerifyRenderSource();
    // The GL buffers of the unit, or of its subdivided set at that level (made on demand). False,
    // nothing written, without a unit; false, written, when subdivision failed or there is no
    // vertex buffer.
    virtual bool GetGeomInfo(unsigned& vao, unsigned& vbo, unsigned& ibo, int& fvf,
                             int& glIndexType, int& triCount, bool subdivided, int factor);
    bool GetGeomInfo(GEOM_DRAW_INFO& out, bool subdivided, int factor);
    // The draw in the current pass, under the node's world matrix on the stack top: lights,
    // billboard and mirror matrices, the stencil marks of height-map areas and highlights.
    bool RenderShape() override;
    // m_BillboardMatrix for the current camera; false for a mesh that is no billboard.
    bool CalculateBillboard();
    // The turn about the world box's centre that faces the mesh toward the shadow's light.
    D3DXMATRIX GenerateFaceToLightMat();
    // Matrix x Scaling x RotationZ x Translation of the slot; texture2D moves the translation
    // into the third row, for (u, v, 1). Clears the slot's dirty mark.
    static D3DXMATRIX& GetTexMatrix(TEX_DESC& desc, D3DXMATRIX& out, bool texture2D);
    // The draw step of RenderShape outside pass 4: RenderNormalShapeForDx9 for a mesh.
    virtual bool RenderNormalShape();
    // One of the five mesh programs, by the sources that are usable; a program that did not
    // link draws nothing.
    bool RenderNormalShapeForDx9();
    // Pass 4: the mesh in the shadow colour into its caster's shadow texture.
    bool RenderHMapShadowShape();
    bool RenderBumpShape() { return true; }
    void SetBumpEffectRenderState() {}

    // ---- Active lights: shape_lights.cpp --------------------------------------------------------
    // m_ActiveLights from the context's current-light list under the stack top (the mesh's world
    // matrix): point and spot lights within range, strongest first, then directional ones in
    // order of meeting; a flat mesh only from its front. False, the list empty, without lights.
    bool BuildActiveLightList();
    // Rebuilds the list when marked; the number of entries up to the context's limit.
    int ActivateLight();
    int InactivateLight() const;
    std::vector<unsigned int> GetActiveLightsList() const;
    // Drops the light map and marks it and the active lights for rebuilding.
    void ReportLightChanged() override;

    // ---- Planar reflection: shape_reflection.cpp ----------------------------------------------
    // Before the mesh draws (the stack top is its world matrix): its light map is baked when
    // marked (RefreshLightMap; a failed baking is the result), then a mirror makes its image.
    // The mirror pass of a flat mesh lies in its own plane (the node's steps, reflection.cpp).
    // The stencil marks draw the mesh's triangles under the stack top (its full world matrix)
    // with the program in use, two-sided meshes without culling.
    HVYRRET PreRenderShape() override;
    bool GenerateReflectionTex() override;
    void RenderShapeToStencilBuffer(int program) override;
    // The plane of the first triangle of the unit's shadow data, against its winding, in the
    // mesh's own space; false without a unit or a sound triangle.
    bool GetMirrorPlane(D3DXPLANE& plane);

    // ---- Light maps: light_map.cpp -------------------------------------------------------------
    // A flat mesh can carry its lighting baked into a texture, sampled through per-vertex
    // coordinates. A billboard turns away from the plane its map was baked for: it draws with
    // its lights.
    bool UsesLightMap() const { return m_bLightMap && !m_bBillboard; }
    // The light-map step before a draw, in place of the active lights: bakes the map when it is
    // marked, the mesh is lit and shown, colour is written and the context's switches allow it.
    HVYRRET RefreshLightMap();
    virtual HVYRRET GenerateLightMap();
    // Bakes the map under the node's world matrix: the active lights, in batches of up to 8,
    // drawn additively onto a lit quad in the mesh's plane into a new texture, and the mesh's
    // light-map coordinates. Failed without a geometry unit (the mark stays). No active light,
    // or a mesh with no area across its normal, leaves no map and clears the mark. GL state,
    // framebuffer binding and matrix stack are as before.
    HVYRRET GenerateLightMapForDx9();
    // Makes the auxiliary quad of a light-mapped mesh once; always true.
    bool InitLightMapShape();
    // The record alone switches the light map on.
    void EnableLightMap(bool /*on*/) {}
    // False without active lights.
    bool ActivateLightForLightMap(int first, int last) const;
    void InactivateLightForLightMap() {}

    // ---- Lamp emission: shape_lamp_emissive.cpp ------------------------------------------------
    // A mesh pervious to light glows in its nearest lamp ancestor's colour: the emissive colour
    // (all four channels) becomes that colour times the lamp's illumination times the lamp
    // emissive factor. The lamp keeps it up to date while its light changes.
    // Switching it on takes the colour now; off leaves the emissive colour as it is.
    void EnablePerviousToLight(bool on);
    // Takes the colour again with the new factor; nothing when the factor is unchanged.
    void SetLampEmissiveFactor(float factor);

    // ---- Data ----------------------------------------------------------------------------------
    int32_t m_SpecularMapID = -1;   // specular lookup texture made for this material's power
    float m_fSpecularPower = 0.0f;  // the power it was made for
    std::vector<D3DXVECTOR3> m_SilhouetteVtx;  // cached silhouette edge end points
    D3DXVECTOR4 m_SilhouetteLight{0.0f, 0.0f, 0.0f, 0.0f};
    D3DXMATRIX m_SilhouetteMatrix = Identity();
    bool m_bSilhouetteInWorld = true;
    gl::Texture m_LightMapTex;
    gl::Buffer m_LightMapCoordVB;    // one (u, v) per vertex
    bool m_bGeomRegistered = false;  // holds a reference on its unit; drawn only while true
    bool m_bGeomValid = false;       // results of the last render-source check
    bool m_bTexValid = false;
    bool m_bBumpValid = false;
    bool m_bEnvValid = false;
    bool m_bLightMapDirty = true;
    bool m_bActiveLightsDirty = true;
    D3DXVECTOR3 m_LightMapNormal{0.0f, 1.0f, 0.0f};
    // Strongest first. It hides CVYRNode::m_ActiveLights, the node's shadow-casting lights:
    // through a CVYRNode pointer or reference that list is the one reached.
    std::vector<ACTIVE_LIGHT> m_ActiveLights;
    std::unique_ptr<CVYRShape> m_pLightMapShape;  // renders the light map
    bool m_bStopLightMap = false;
    D3DXMATRIX m_TexMatrix = Identity();   // cached, of the base slot
    D3DXMATRIX m_BumpMatrix = Identity();  // cached, of the bump slot

    bool m_bHasTexture = false;
    TEX_DESC m_TexDesc;
    bool m_bHasBumpMap = false;
    TEX_DESC m_BumpDesc;
    bool m_bHasEnvMap = false;
    TEX_DESC m_EnvDesc;
    float m_fEnvMapFactor = 0.5f;  // in [0, 1]

    int32_t m_TriCount = 0;      // index count / 3
    int32_t m_GeomID = -1;       // ID of the unit in the context's geometry pool
    int32_t m_GeomPoolIdx = -1;  // cached pool index, looked up again by ID when stale
    // The transform folded into the mesh from its former ancestors, applied before the node's
    // own matrix.
    D3DXMATRIX m_OriGeomMatrix = Identity();
    // Box of the vertex positions under m_OriGeomMatrix: the mesh's own geometry box.
    BOUNDBOX m_OrigBoundBox = ZeroBox();
    bool m_bGeomCenterDummy = false;

    bool m_bBillboard = false;
    D3DXMATRIX m_BillboardMatrix = Identity();  // rotation about the box's centre
    float m_fBillboardAngle = 0.0f;             // radians, type 0
    int32_t m_BillboardType = 0;                // 0 about the Y axis, 1 facing the camera
    bool m_bBillboardSymmetry = false;

    StateBlock m_RenderState = {kFillSolid, kCullOneSided};
    bool m_bBlend = false;  // transparent: drawn in the deferred pass
    StateBlock m_BlendState = {kBlendSrcAlpha, kBlendInvSrcAlpha};
    bool m_bAlphaTest = false;
    StateBlock m_AlphaTestState = {kCompareGreater, 0};  // word 1: the reference's float bits
    bool m_bMaterial = false;
    D3DMATERIAL9 m_Material;
    bool m_bColor = false;
    uint32_t m_Color = 0xFFFFFFFF;  // ARGB; alpha is (1 - transparency factor) x 255
    bool m_bLightEffect = true;
    bool m_bSubdivide = false;
    int32_t m_SubdivideFactor = 1;
    bool m_bLightMap = false;
    int32_t m_LightMapOption = 4;  // subdivision factor of the light-map geometry
    int32_t m_LightMapWidth = 128;
    int32_t m_LightMapHeight = 128;
    float m_fLampEmissiveFactor = 0.0f;
    bool m_bPerviousToLight = false;

protected:
    // The GL texture of a slot in use at its cached pool index (refreshed by VerifyRenderSource);
    // 0 when the slot is not in use, or its unit is gone or has none.
    GLuint SlotTexture(TextureSlot slot) const;
    // The specular lookup texture of the material's power from the context's pool, made again
    // when the power moved by more than 0.01.
    GLuint SpecularMapTexture();
    // The mirror image this draw samples: made valid for reading when the node (or the mirror
    // group it lies in) has one this frame; 0 otherwise.
    GLuint ReflectionImage();

    TEX_DESC& Slot(TextureSlot slot);
    const TEX_DESC& Slot(TextureSlot slot) const;
    bool IsSlotInUse(TextureSlot slot) const;
    bool& SlotInUse(TextureSlot slot);
    bool& SlotValid(TextureSlot slot);

private:
    // A subdivision request that a limit of the device or the scene stopped short: the unit, the
    // factor asked for and the level the unit stood at. The same request is not made again (and
    // warned about) every frame; the factor, which files store, keeps the author's level. Not
    // stored.
    struct SubdivisionStop {
        int32_t geomID = -1;
        int32_t factor = 0;
        int32_t level = 0;
        bool operator==(const SubdivisionStop&) const = default;
    };
    SubdivisionStop m_SubdivStop;

    // The shape's list in stored order, for both directions (shape_records.cpp).
    template <class Records>
    void DescribeRecords(Records& records);

    // Drops the slot's texture reference, then registers the image (bytes, or else the offset)
    // for it; an empty name leaves it empty.
    bool SetSlotImage(TextureSlot slot, const std::string& name, const uint8_t* bytes,
                      unsigned length, long offset);
    void ReleaseSlot(TextureSlot slot, bool& result);
    bool SaveSlotToFile(TextureSlot slot, const std::string& path);
    void ClearSilhouetteCache();
    // The lamp's colour into the emissive colour, as above; nothing without a lamp ancestor or
    // when it reports no colour.
    void TakeLampEmission();
    // Draws the active lights onto the quad into the bound light-map target (light_map.cpp).
    void BakeLights(const LIGHT_MAP_CAMERA& camera);
};

}  // namespace vyr
