#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <vector>

#include "vyr/context/geometry_unit.h"
#include "vyr/gl/objects.h"
#include "vyr/math/types.h"
#include "vyr/node/node_info.h"
#include "vyr/node/reflection_pass.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace vyr {

// The texels of a ripple texture: side x side pairs of (luminance, alpha) bytes, row 0 first;
// 128 is no displacement. The side is 256, or 512 from a frequency of 900.
struct RIPPLE_TEXELS {
    int32_t side = 0;
    std::vector<uint8_t> texels;
};
// Three circular and straight waves about the centre (texture units), the circular one fading
// with the distance; each byte is the low byte of the terms' sum plus 128. A term that is not
// finite counts as no displacement.
RIPPLE_TEXELS VYR_MakeRippleTexels(float amplitude, float frequency, D3DXVECTOR2 center);

// A water surface: a flat mesh that mirrors the nodes of one list and shows those of another
// through itself. Each frame, in the deferred transparent pass, it draws the lists into two
// colour targets of its own (refraction, then reflection mirrored in its plane), both limited to
// the pixels the surface covers, blends the first into the second at the alpha of its colour and
// draws its mesh with a program that reads that image through a turning ripple texture.
//
// An object node and a mesh node at once, over the one virtual node part; the mesh part holds
// the geometry (its unit converted to positions with planar texture coordinates) and is always
// blended, so it is always queued with the transparent meshes. The lists hold NODE_INFO
// references to nodes of the scene, never pointers. The water owns its five GL objects.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRWater : public CVYRObj, public CVYRShape {
public:
    // ---- Life cycle and GL objects: water.cpp ---------------------------------------------------
    // An empty water: no geometry, no GL objects, no plane. The factory and clones use it.
    CVYRWater();
    // The mesh part from the arrays as a mesh node makes it, then converted. Without a geometry
    // unit the node is disabled and keeps its defaults.
    CVYRWater(const void* vertices, unsigned vertexCount, uint32_t fvf, const unsigned* indices,
              unsigned indexCount);
    // Shares the mesh node's geometry unit (one more reference) and converts it, which every
    // mesh showing that unit then draws.
    explicit CVYRWater(CVYRShape* source);
    ~CVYRWater() override;

    // The water's defaults; on the other parts type code 7, a leaf, no texture, no billboard,
    // no light map, blended.
    void SetInitValue();

    bool Init() { return RestoreDeviceObjects(); }
    // The node part's objects, then CreateGLResources; always true.
    bool RestoreDeviceObjects() override;
    // Makes the framebuffer, both colour targets, the ripple texture and the depth-stencil
    // renderbuffer again (the GL bindings are as before). False, without a renderbuffer, when
    // the ripple texture can't be made.
    bool CreateGLResources();
    // The water's GL objects, then the mesh part's light map.
    bool InvalidateDeviceObjects() override;
    // After the GL context was lost the names are forgotten; the next frame makes them again.
    void AbandonGLObjects() override;
    void ReleaseGLObjects() override;

    // The sides of the colour targets as made: the stored sides brought into 1 to
    // kMaxTargetSide and the device's texture and renderbuffer limits.
    static constexpr int32_t kMaxTargetSide = 2048;
    int32_t TargetWidth() const { return m_TargetSize[0]; }
    int32_t TargetHeight() const { return m_TargetSize[1]; }

    // Rewrites the unit's vertices as 20-byte (x, y, z, u, v) vertices of format 258, (u, v)
    // the position's planar coordinates in the frame of its first three vertices scaled into
    // [0, 1], makes its vertex buffer again and writes it back to the pool. False, the node
    // disabled, when the pool refuses it; false for a unit without three vertices.
    bool FillBumpTexCoord(GEOMETRY_UNIT& unit);
    // The ripple texture of m_fAmplitude, m_fFrequency and m_WaveCenter (VYR_MakeRippleTexels),
    // mipmapped and repeated. The new texture stays bound; the caller owns it.
    GLuint CreateSurafceBumpMap() const;
    // Stores the values and makes the ripple texture again; false when it could not be made.
    bool SetWaveValue(float amplitude, float frequency, D3DXVECTOR2 center);
    // The alpha byte of m_WaterColor: how much of the refraction image shows over the
    // reflection.
    void SetBlendFactor(uint8_t alpha);
    void GetBlendFactor(uint8_t& alpha) const;

    // Water takes no light map and casts or takes no shadow volume.
    HVYRRET GenerateLightMap() override { return HVYRRET::Failed; }
    void ReportLightChanged() override {}

    // ---- Node lists: water_lists.cpp ----------------------------------------------------------
    // Appends the node, replacing its listed descendants (the triangle counter follows). A node
    // already listed, or one below a listed node, is refused with a warning and changes nothing.
    void AddAboveWaterObj(CVYRNode* node);
    void AddUnderWaterObj(CVYRNode* node);
    // The first entry of the node's ID; false when there is none.
    bool RemoveAboveWaterObj(CVYRNode* node);
    bool RemoveUnderWaterObj(CVYRNode* node);
    void RemoveAllAboveWaterObj();
    void RemoveAllUnderWaterObj();
    // The IDs that resolve, in list order; the others are dropped (kept while a file loads).
    std::vector<unsigned> GetReflectionObjList();
    std::vector<unsigned> GetRefractionObjList();

    // ---- Scene-file records, clone and IDs: water_records.cpp ----------------------------------
    // The water's own list; its entire data is the node's, the mesh's, the object's list, then
    // this one. Reading finishes the node: blended, its GL objects made.
    bool SaveLocalData(io::Writer& writer) override;
    bool LoadLocalData(io::Reader& reader) override;
    bool SaveEntireData(io::Writer& writer) override;
    bool LoadEntireData(io::Reader& reader) override;
    // A new water with this one's data and its own GL objects; the lists name the same nodes
    // until the ID update. With geometry it shares the unit. A water has no children.
    CVYRNode* InternalClone(bool withGeometry) override;
    bool CloneData(CVYRWater* target) const;
    // The node part's references, then both lists through the context's node-ID table.
    bool UpdateNodeID() override;

    // ---- Rendering: water_render.cpp ----------------------------------------------------------
    // In the deferred transparent pass, with the water's world matrix on the stack top (the
    // caller restores it): the lists into the targets, the merge, then the surface. Nothing in
    // the shadow passes. Always true.
    bool RenderShape() override;
    // One list into its target, limited to the surface's pixels and clipped by its plane.
    bool RenderRefraction();
    bool RenderReflection();
    // The refraction image over the reflection target at the colour's alpha.
    bool MergeTexture();
    // Stencil value kSurfaceMark where the surface lies in the bound target.
    bool RenderWaterSurfaceIntoStencil();
    // The surface under the stack top, in the framebuffer found: its image when the passes
    // made one (showImage), else its tint with ripples.
    bool RenderWaterSurface(bool showImage);

    static constexpr GLint kSurfaceMark = 2;

    // ---- Data ----------------------------------------------------------------------------------
    gl::Texture m_ReflectionTex;  // after the merge: the reflection with the refraction over it
    gl::Texture m_RefractionTex;
    gl::Texture m_BumpTex;  // the ripple texture
    gl::Framebuffer m_FrameBuffer;
    gl::Renderbuffer m_DepthStencilRB;  // packed 24-bit depth and 8-bit stencil

    uint8_t m_bWaterFlag = 0;  // stored and copied; nothing reads it
    float m_fAmplitude = 32.0f;
    float m_fFrequency = 400.0f;
    D3DXVECTOR2 m_WaveCenter{0.75f, 0.75f};  // texture units
    // The passes; m_bReflection hides the node part's mirror switch, which a water never sets.
    bool m_bReflection = true;
    bool m_bRefraction = true;
    std::vector<NODE_INFO> m_AboveWaterObjs;  // mirrored in the surface
    std::vector<NODE_INFO> m_UnderWaterObjs;  // seen through it
    int32_t m_TexWidth = 256;                 // stored sides of the targets, texels
    int32_t m_TexHeight = 256;
    int32_t m_WaterOption = 0;  // stored and copied; nothing reads it
    // Turning scale of the ripple lookup: _11, _12, _21 and _22 are written each frame; the
    // record stores all sixteen.
    D3DXMATRIX m_WaterBumpMatrix = Identity();
    D3DXPLANE m_WaterPlane{0.0f, 1.0f, 0.0f, 0.0f};  // in the mesh's vertex space, normalised
    uint32_t m_WaterColor = 0x80FFFFFF;              // ARGB tint; alpha: refraction over reflection
    uint32_t m_TargetClearColor = 0xFF505050;        // ARGB

private:
    // The list's part of the record list for both directions (water_records.cpp).
    template <class Records>
    void DescribeRecords(Records& records);
    // The geometry conversion, plane and GL objects of a constructed water.
    void FinishConstruction(bool reportMissingUnit);

    // The lists that give the surface an image this frame.
    bool HasRefraction() const { return m_bRefraction && !m_UnderWaterObjs.empty(); }
    bool HasReflection() const { return m_bReflection && !m_AboveWaterObjs.empty(); }
    // Binds the framebuffer with the target attached and its viewport.
    void BindTarget(GLuint colour) const;
    // The list into the bound target, limited to the surface's mark.
    void DrawList(std::vector<NODE_INFO>& list, bool mirrored);

    std::array<int32_t, 2> m_TargetSize{0, 0};
    bool m_bTargetUsable = false;  // the framebuffer was complete when made
    SurfacePlane m_FramePlane{};   // this frame's plane: world and clip space
};

}  // namespace vyr
