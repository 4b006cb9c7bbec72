#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vyr/gl/objects.h"
#include "vyr/math/types.h"
#include "vyr/node/animation.h"
#include "vyr/node/enums.h"
#include "vyr/node/key_frame.h"
#include "vyr/node/node_info.h"
#include "vyr/node/node_type.h"
#include "vyr/node/screen_point.h"
#include "vyr/types/light_block.h"
#include "vyr/util/bound_box.h"

class CVYRMatrixStack;

namespace vyr {

namespace io {
class Reader;
class Writer;
}  // namespace io

class CVYRLamp;
class CVYRLight;
class CVYRObj;
class CVYRShape;
struct D3DMATERIAL9;
struct PLANE_COORD;
enum class HVYRRET : int32_t;

// A scene-graph node and the virtual base of every node class; the scene context is one too (its
// root). A parent owns its children: destroying a node destroys its subtree. Nodes outside one's
// own subtree are named by NODE_INFO, never by pointer.
//
// The groups below name the source file under vyr/node/ that holds them.
class CVYRNode : public AnimationState {
public:
    using ChildList = std::vector<std::unique_ptr<CVYRNode>>;

    // ---- Construction and identity: node.cpp ---------------------------------------------------
    // Takes the next ID and registers with the current context, if there is one.
    CVYRNode();
    // The same without registering; the scene context registers its root part itself.
    explicit CVYRNode(bool unregistered);
    virtual ~CVYRNode();

    CVYRNode(const CVYRNode&) = delete;
    CVYRNode& operator=(const CVYRNode&) = delete;

    uint32_t GetID() const { return m_ID; }
    // The only way to change a node's ID: it keeps the context's index by ID right.
    void SetID(uint32_t id);
    int32_t GetRegistryIdx() const { return m_RegistryIdx; }
    CVYRNode* GetParent() const { return m_pParent; }
    NodeType GetNodeType() const { return m_NodeType; }

    // The next node ID; a scene file that replaces the scene sets it.
    static inline uint32_t m_IDCount = 0;

    // ---- Hierarchy: hierarchy.cpp --------------------------------------------------------------
    // Refusals return false, hand their message to the context's error output and change nothing.
    // A child handed to AddChild, AddChildForLoading or InsertChild belongs to this node once the
    // call succeeds; after a refusal it still belongs to the caller.
    bool AddChild(CVYRNode* child);
    // For the scene-file loader alone: no refusal while loading, no notification, and the child
    // count stays what the file said.
    bool AddChildForLoading(CVYRNode* child);
    // where: 0 before the reference child, 1 after it.
    bool InsertChild(CVYRNode* child, CVYRNode* reference, int where);
    // The child is not destroyed: it belongs to the caller afterwards.
    bool RemoveChild(CVYRNode* child);
    bool Attach(CVYRNode* target);
    bool Detach();
    // Destroys every child and its subtree.
    bool RemoveAllChildren();

    const ChildList& Children() const { return m_Children; }
    CVYRNode* GetChild(size_t index) const { return m_Children[index].get(); }
    size_t GetChildListSize() const { return m_Children.size(); }
    // Destroys the subtree below this node, children in list order; no notification.
    void ReleaseChildren();
    // Destroys one child and its subtree; no notification.
    void ReleaseChild(CVYRNode* child);

    // Depth first, this node first.
    CVYRNode* FindNode(uint32_t id);
    int GetNumOfNodes() const;
    // all: the whole list; otherwise the visible children only.
    int GetNumberOfChildren(bool all) const;
    // Appends the nodes of the subtree, in pre-order, that are of the class code's kind
    // (VYR_VerifyClass: 0 root, 1 light, 2 any node, 3 object, 4 mesh, 5 smoke, 6 switch, 7 water,
    // 8 lamp).
    bool SearchNodes(std::vector<CVYRNode*>& out, int code);
    // Proper ancestry: a node is neither its own ancestor nor its own descendant.
    bool IsDescendantOf(const CVYRNode* node) const;
    bool IsAncestorOf(const CVYRNode* node) const;

    // ---- Local lights: lights.cpp --------------------------------------------------------------
    bool AddLight(CVYRLight* light);
    bool RemoveLight(CVYRLight* light);
    // A lamp as a bundle of lights: its own light and those of its lamps, recursively. Adding is
    // always true; removing is false for null alone.
    bool AddLight(CVYRLamp* lamp);
    bool RemoveLight(CVYRLamp* lamp);
    bool RemoveAllLights();
    // The IDs of the listed lights that still resolve by their cached slot.
    std::vector<uint32_t> GetLightList();
    // After a load: registers every node of the subtree with the lights of its list.
    bool ConnectNodeAndLight(CVYRNode* subtree);

    // ---- Clone and ID update: clone.cpp --------------------------------------------------------
    // A copy of the subtree: new IDs, registered, no parent, owned by the caller; its references
    // to nodes inside the subtree name the copies. Null while a scene file loads, and for the
    // scene root.
    CVYRNode* Clone(bool withGeometry);
    // Every node class but the root makes a node of its own class: BeginClone, then its own
    // data, then CloneChildren. withGeometry is passed on to the classes that use it.
    virtual CVYRNode* InternalClone(bool withGeometry);
    // The node part of a copy (nothing shared: lists, keys and user data are copies).
    void CloneData(CVYRNode* target) const;
    // Rewrites the node references of the subtree through the context's node table; references
    // to nodes outside the context's ID-update root are connected again. Always true.
    virtual bool UpdateEntireNodeID();
    // This node's references; a class holding more extends it. False, and the node disabled,
    // when a list can't be remapped.
    virtual bool UpdateNodeID();
    // The pool references of the subtree: appends the nodes whose references are stale.
    virtual bool VerifyID(std::vector<CVYRNode*>& bad);

    // ---- Change reports: notifications.cpp -----------------------------------------------------
    // Tells the subtree that the lights acting on it changed; each node once per visit-mark reset.
    virtual void ReportLightChanged();
    // 0 towards the ancestors, 1 towards the descendants, 2 both.
    virtual void ReportShadowChanged(int direction);

    // Visit marks of the light-change walk. Clearing them all is O(1): a mark is the number of
    // the walk that set it.
    bool IsVisited() const { return m_VisitMark == s_VisitEpoch; }
    void MarkVisited() { m_VisitMark = s_VisitEpoch; }
    static void ClearAllVisitMarks() { ++s_VisitEpoch; }

    // ---- Device objects: device_objects.cpp ----------------------------------------------------
    virtual bool DeleteDeviceObjects();
    virtual bool RestoreDeviceObjects();
    virtual bool InvalidateDeviceObjects();
    // This node's own GL names, not its children's. After the GL context was lost: forgets them
    // without deleting (they may name objects of the new context) and marks what they held to
    // be made again. While the context lives: deletes them.
    virtual void AbandonGLObjects();
    virtual void ReleaseGLObjects();

    // ---- Transforms: transforms.cpp ------------------------------------------------------------
    // The local matrix; animated and while the clock runs, the key pose times it, advancing a
    // playing animation once per frame (in key_frames.cpp).
    D3DXMATRIX* GetMatrix(D3DXMATRIX* out, bool animated);
    // This node's matrix times the animated matrices of its ancestors, nearest first.
    D3DXMATRIX* GetMatrixInWorldSpace(D3DXMATRIX* out, bool animated);
    void SetMatrix(D3DXMATRIX matrix);
    // Bakes the subtree's matrices (times matrix, when given) into its leaves: a mesh keeps the
    // product as its original geometry matrix, every matrix on the way becomes the identity. No
    // change reports.
    void TransferMatrixToIdentity(const D3DXMATRIX* matrix);

    virtual void RotateX(float angle);
    virtual void RotateY(float angle);
    virtual void RotateZ(float angle);
    virtual void Rotate(const D3DXVECTOR3& axis, float angle);
    virtual void Translate(D3DXVECTOR3 offset);
    virtual void Scale(D3DXVECTOR3 scale);
    // Axis in camera space, through the node's world-space centre.
    virtual void RotateInCameraSpace(const D3DXVECTOR3& axis, float angle);
    virtual void TranslateInCameraSpace(D3DXVECTOR3 offset);
    // Moves the node so that its centre lands on a camera-space point.
    virtual void SetPosInCameraSpace(const D3DXVECTOR3& position);
    // Rotation about the centre of the node's own box; rotation comes back pivoted.
    void Rotate(D3DXMATRIX& rotation);

    // ---- Attributes: attributes.cpp ------------------------------------------------------------
    void ShowNode(bool show, bool recursive);
    // recursive: also every ancestor must be shown.
    bool IsShowNode(bool recursive) const;
    void EnablePick(bool pickable) { m_bPickable = pickable; }
    bool IsPickable() const { return m_bPickable; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& GetName() const { return m_Name; }
    void SetShowMode(int mode, uint32_t color, float width);
    // Subtree queries: this node first, then the children depth first.
    bool IncludeBillboard();
    bool IncludeAsymmetryBillboard();
    bool IncludeTransparency();
    CVYRShape* FindGeomCenterDummy();
    // This node when it is an object node, else the nearest ancestor that is one; null if none.
    CVYRObj* FindFirstAncestorObject();

    // ---- Material and texture edits: subtree_edits.cpp -----------------------------------------
    // Every mesh of the subtree, this node first; each material change goes through the mesh's
    // SetMaterial with its colour. The InObject forms work on the subtree of
    // FindFirstAncestorObject, and do nothing without one.
    void HalveMaterialAmbient();
    void SetAmbientBeHalfDiffuse();
    // Each channel at most 1.
    void SetSpecularBeDoubleDiffuse();
    // match null: every mesh; else the meshes whose four colours pack to match's ARGB values.
    void ReplaceDescendantMaterial(D3DMATERIAL9* newMaterial, D3DMATERIAL9* match);
    void HalveMaterialAmbientInObject();
    void SetAmbientBeHalfDiffuseInObject();
    void SetSpecularBeDoubleDiffuseInObject();
    void ReplaceMaterialInObject(D3DMATERIAL9* newMaterial, D3DMATERIAL9* match);
    // The slot's texture of each mesh whose texture is oldName (compared as bare file names with
    // nameOnly; every mesh for an empty oldName) becomes newName, from a file and offset or from
    // an image in memory.
    void ReplaceDescendantTexture(const std::string& newName, long offset,
                                  const std::string& oldName, int slot, bool nameOnly);
    void ReplaceDescendantTexture(const std::string& newName, const uint8_t* data, unsigned size,
                                  const std::string& oldName, int slot, bool nameOnly);
    void ReplaceTextureInObject(const std::string& newName, long offset, const std::string& oldName,
                                int slot, bool nameOnly);
    void ReplaceTextureInObject(const std::string& newName, const uint8_t* data, unsigned size,
                                const std::string& oldName, int slot, bool nameOnly);

    // ---- Bounds: bounds.cpp --------------------------------------------------------------------
    // Boxes are in the node's own frame, before its own matrix.
    virtual bool ReportBoundChangedAndRecalculate();
    virtual bool ReportBoundChanged();
    virtual bool RecalculateBound();
    virtual bool ReportChildrenBoundChanged();
    // Refreshes m_bBoundValid; the number of visible children that carry geometry.
    virtual int JudgeBound();
    virtual bool CalculateBound(bool force, bool skipOwnMatrix);
    virtual bool GetRadius(float& radius);
    virtual bool GetCenter(D3DXVECTOR3& center, bool local);
    virtual bool GetCenterInWorldSpace(D3DXVECTOR3& center, bool animated);
    // local false: in the parent's frame.
    virtual bool GetBoundBox(BOUNDBOX& box, bool local);
    virtual bool GetBoundBoxInWorldSpace(BOUNDBOX& box);
    // The maximum comes first.
    virtual bool GetBoundMaxMinVtx(D3DXVECTOR3& maximum, D3DXVECTOR3& minimum, bool local);
    virtual bool GetBoundMaxMinVtxInWorldSpace(D3DXVECTOR3& maximum, D3DXVECTOR3& minimum);
    // The triangles of the subtree's meshes; hidden nodes only when asked, disabled ones never.
    int32_t GetTotalTriangles(bool includeHidden);
    void SetShowBound(bool show, bool show2, int32_t type, float value);
    void GetBoundInfo(bool& show, bool& show2, uint32_t& color, int32_t& type, float& value) const;

    // ---- Scene-file record: record.cpp ---------------------------------------------------------
    // SaveLocalData writes the type word and the node's base record list; LoadLocalData reads the
    // base list up to its end record (the loader has read the type word). Each class overrides
    // the pair with its own list, and the Entire pair with every list from the node part down.
    // False for a failed write, or for a cut or damaged list, after which the node is partly read
    // and is to be dropped.
    virtual bool SaveLocalData(io::Writer& writer);
    virtual bool LoadLocalData(io::Reader& reader);
    virtual bool SaveEntireData(io::Writer& writer);
    virtual bool LoadEntireData(io::Reader& reader);
    // For the sub-scene saver, which lends a node to the root for one save: exchanges the child
    // lists, leaving every child's parent as it was.
    void ExchangeChildList(ChildList& list) { m_Children.swap(list); }

    // ---- Rendering: render.cpp ------------------------------------------------------------------
    // One frame's passes over the subtree: opaque (0), shadows (2), the queued transparent
    // meshes (1). The context calls it on the root; always true.
    virtual bool Render();
    // Draws the node in the context's current pass and walks its children; false when a
    // descendant failed, after every level has undone what it set.
    virtual bool InternalRender();
    // The start of every kind's walk: true, with nothing drawn, for a hidden or disabled node;
    // true in the height-map shadow pass, after drawing the node's shadow if it is shown
    // normally. False when the kind's own walk goes on.
    bool EndsWalkEarly();
    // Whether the walk in `pass` counts the node toward the outline pass: a highlighted node, or
    // one whose box is shown highlighted in the main pass.
    bool IsOutlined(RenderPass pass) const;
    // The node's box under the matrix-stack top against the view volume: 0 outside (or no valid
    // box), 1 inside, 2 crossing.
    virtual int Clip();
    // The drawing of the mesh kinds, also called for each queued transparent mesh; a plain node
    // draws nothing.
    virtual bool RenderShape();
    // Pushes the node's lights that are on onto the context's current-light list, dropping the
    // entries that no longer resolve (kept while a file loads); the pop takes as many.
    virtual void AddLocalLightInRender();
    virtual void RemoveLocalLightInRender();
    // The lights of `lights` that reach the node, point and spot lights nearest first; false,
    // out empty, for an empty input.
    bool BuildActiveLightList(const std::vector<CVYRLight*>& lights,
                              std::vector<ACTIVE_LIGHT>& out);
    // Per-frame marks of the subtree; a switch keeps its children's.
    void ResetSceneGraphInitState();
    // Narrows the context's clip rectangle (normalised device coordinates) to the node's screen
    // extent.
    void ComputeClipRect();
    // Switching on never touches the descendants: the walk passes the flag down.
    void EnableWaterShade(bool on, bool recursive);
    void SetWaterShadeScale(float scale, bool recursive);

    // ---- Height-map and virtual-plane shadows: shadow_pass.cpp, shadow_textures.cpp,
    // shadow_meshes.cpp ---------------------------------------------------------------------------
    // Shadow types: 0 and 3 fall on height map m_ShadowHMapID (3 in m_ShadowColorAlt, with the
    // casters' alpha inverted), 2 on m_VirtualShadowPlane, 1 is stored and never drawn. A slot
    // per shadow-casting light (m_ActiveLights, nearest first), made again only after a shadow
    // change report, or after a camera move for an asymmetric billboard.
    // Refused while loading, for an unknown height map (types 0 and 3) and for the root, lights
    // and waters; otherwise drops the slots' textures and meshes. extra has no effect.
    bool EnableShadow(bool on, int type, bool recursive, unsigned int hmapID, bool extra);
    // Switching off reaches the descendants when recursive; switching on never does.
    void SwitchShadowState(bool on, bool recursive, bool extra);
    // Seen at the next regeneration; nothing is reported.
    bool SetShadowType(int type);
    // Pass 2 over the subtree: the node's shadows, then each child's. Always true.
    virtual bool RenderHMapShadow();
    // The slot's texture and mesh for one light: the caster flattened onto the ground along the
    // light, seen from above. A light out of reach or not shining downwards leaves the slot
    // without a texture, and its mesh is not made. False for a slot outside 0 to 9 and for
    // failed allocations, which leave the slot without that mesh buffer.
    bool GenerateHMapShadowTexture(int slot, ACTIVE_LIGHT light);
    bool GenerateHMapShadowMesh(int slot, ACTIVE_LIGHT light);
    // Slot 0 for shadow type 2.
    bool GenerateVirtualShadowTexture();
    bool GenerateVirtualShadowMesh();
    // The slot's mesh with its texture, blended, under the stack top; nothing without a texture.
    bool RenderHMapShadowMesh_ByShader(int slot);
    // Shadow volumes are never built: these only walk or answer true.
    virtual bool FreeShadowVolumeVB();
    virtual bool RenderShadowVolume() { return true; }
    virtual bool RenderLightPortal() { return true; }
    bool RenderHMapShadowMesh(int /*slot*/) { return true; }
    bool BlurHMapShadow_PS_2_0(int /*slot*/) { return true; }

    // ---- Planes: planes.cpp -------------------------------------------------------------------
    // A group is flat when every child is and the children's planes agree (within 0.01 in each
    // coefficient; children without a normal count as agreeing). The plane is given in the
    // parent's frame, normalised; mode is used by the mesh kinds alone. A query walks the subtree
    // once, at any depth: within it each group is answered once and kept, so that every other
    // node is asked each of the two questions once.
    virtual bool IsPlane();
    virtual bool GetPlane(D3DXPLANE* plane, int mode);

    // ---- Fence selection: fence.cpp -----------------------------------------------------------
    // The volume is the context's projection under the matrix stack. A node wholly inside is
    // listed, its descendants not; one crossing it is decided by its children: with any, by one
    // that answers true (a crossing leaf does), else by all (a crossing leaf fails). collectAll
    // walks every child even once decided. Hidden and empty nodes answer !any and list nothing.
    // local: under the stack top, else from the node's world matrix. Every class is walked by
    // this one, a switch with all its children.
    virtual bool FenceSelect(std::vector<CVYRNode*>& list, bool collectAll, bool any, bool local);
    // Lists the nodes of the subtree wholly inside fence (a projection-like matrix), from the
    // stack top: an ancestor's matrices are not applied. The projection is restored.
    void FenceSelect(const D3DXMATRIX& fence, std::vector<CVYRNode*>& list);
    // any: whether some visible part meets the fence; else whether all of it lies inside.
    bool HasIntersection(const D3DXMATRIX& fence, bool any, bool local);

    // ---- Box mapping: box_mapping.cpp ---------------------------------------------------------
    // Hands the frames of the world box's faces (those with both edges over 0.1) to the subtree;
    // false, mapping nothing, without a world box.
    bool ApplyBoxMapping();
    // A group hands the list to every child. True.
    virtual bool ApplyBoxMapping(std::vector<PLANE_COORD>& faces);

    // ---- Subtree forwards: subtree_forwards.cpp -------------------------------------------------
    // Appends the outline edges of the subtree's meshes for a light (w = 0: a direction, else a
    // position) as pairs of points. A group asks every child; visibleOnly: a hidden node adds
    // nothing. True.
    virtual bool GetSilhouette(std::vector<D3DXVECTOR3>& out, const D3DXVECTOR4& light,
                               bool inWorld, bool visibleOnly);
    // Stops (or lets go on) light-map generation in the subtree's meshes. True.
    virtual bool StopGenerateLightMap(bool stop);

    // ---- Planar reflections: reflection.cpp (the shared passes: reflection_pass.h) ----------
    // A flat node mirrors the nodes of its list: each frame, reached in the walk, it draws them
    // reflected in its plane into the context's reflection target, kept by the stencil buffer to
    // its own pixels, and its meshes show that image. Mirrors nest three levels deep.
    // Refused, with a warning, for a node that is not flat. On: the node is the mirror and its
    // subtree is covered by it (down to the first meshes); off: the subtree mirrors nothing.
    bool EnableReflection(bool on);
    // Clamped to 0 .. 1; stored only when it changes the byte value (x 255, truncated).
    void SetReflectionFactor(float factor);
    void RemoveDescendantReflectionAndCheckEnvmapAbility();
    void DisableDescendantReflection();
    // 0 added; 1 added in place of listed descendants of node; refused: 2 node is this node, 3
    // an ancestor of it, 6 mirrors would see each other, 4 already listed, 5 an ancestor listed.
    int32_t AddReflectionObj(CVYRNode* node);
    bool RemoveReflectionObj(CVYRNode* node);
    void RemoveAllReflectionObjs();
    // The IDs of the entries that resolve; the others are dropped (kept while a file loads).
    std::vector<uint32_t> GetReflectionObjList();
    // After a load, over the subtree: keeps the entries under the root that are neither this
    // node nor one of its ancestors.
    void CheckReflectionObjList();
    // The list names node or an ancestor of it; recursive: or a descendant's list does.
    bool DoesReflectionListIncludeSpecificNode(CVYRNode* node, bool recursive);
    // Either of the two sees the other.
    bool DoesReflectionRecursiveOccured(CVYRNode* node, bool recursive);

    // Work before the node's own drawing: a mirror renders its reflection here (a mesh also
    // bakes its light map); the stack top is the node's world matrix. Ok but for a failed
    // light-map baking.
    virtual HVYRRET PreRenderShape();
    // The mirror pass at the context's reflection level (raised by PreRenderShape); true.
    virtual bool GenerateReflectionTex();
    // Draws the subtree's meshes, each under its full world matrix, with the program in use.
    virtual void RenderShapeToStencilBuffer(int program);
    // ref: the stencil value that is marked (the marking op GL_INCR takes ref 0 to 2); alpha:
    // alpha is written. Depth writes off.
    virtual void SetStateForRenderToStencil(int program, int ref, unsigned int op, bool alpha);
    virtual void RestoreStateForRenderToStencil(unsigned int op);
    // The reflected nodes in a private opaque, shadow and transparent pass; true.
    virtual bool RenderReflectObjects(std::vector<NODE_INFO>& list);
    virtual bool RenderReflectSubObj(CVYRNode* node);
    void SaveStencilState();
    void RestoreStencilState();
    // Reflects the geometry of the subtree's meshes in the plane (in the meshes' own space).
    void Mirror(const D3DXPLANE& plane);
    // The image of the mirror that covers this node was made for the draw that follows.
    bool IsReflectionImageReady() const;

    // The stencil state that SaveStencilState keeps (front faces).
    struct StencilState {
        bool enabled = false;
        GLint function = GL_ALWAYS;
        GLint reference = 0;
        GLint valueMask = 0xFF;
        GLint fail = GL_KEEP;
        GLint depthFail = GL_KEEP;
        GLint pass = GL_KEEP;
        GLint writeMask = 0xFF;
    };
    // What SetStateForRenderToStencil changes of the rest.
    struct StencilPassState {
        GLboolean depthWrite = GL_TRUE;
        std::array<GLboolean, 4> colourMask{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    };
    StencilState m_SavedStencil;
    StencilPassState m_StencilPassState;
    bool m_bReflectionImage = false;  // this mirror's pass made its image this time

    // ---- Occluder role: occluder.cpp -----------------------------------------------------------
    // recursive: also true when a descendant is an occluder.
    bool IsOccluder(bool recursive) const;
    // Switching off drops the node's occluder; switching on is refused for a node that is not
    // flat. Refused while a scene file loads.
    bool EnableOccluder(bool on);
    // The context refreshes the occluder of every occluder node of the subtree.
    void RefreshOccluder();

    // ---- Picking: picking.cpp -------------------------------------------------------------------
    // The nearest triangle of the subtree that a ray hits. `hits` receives the hit node, then,
    // unless onlyHit, its ancestors up to this node; it is appended to, never cleared. False,
    // nothing written, for a miss or a disabled node.
    // Through a point of the view (pixels from its top-left corner) of the given size; triangles
    // wholly outside the view are skipped.
    bool Pick(tagPOINT point, int32_t viewWidth, int32_t viewHeight, std::vector<CVYRNode*>& hits,
              D3DXVECTOR3& hitPoint, bool onlyHit);
    // Along a world-space ray (unit direction); distance along it to the hit.
    bool Pick(D3DXVECTOR3 origin, D3DXVECTOR3 direction, float& distance,
              std::vector<CVYRNode*>& hits, D3DXVECTOR3& hitPoint, bool onlyHit, bool inViewOnly);
    // The same, and the plane of the hit triangle.
    bool Pick(D3DXVECTOR3 origin, D3DXVECTOR3 direction, float& distance,
              std::vector<CVYRNode*>& hits, D3DXVECTOR3& hitPoint, D3DXPLANE& plane, bool onlyHit,
              bool inViewOnly);
    // The node of the nearest hit in the subtree so far; null when the subtree improved nothing.
    CVYRNode* Pick_VYR(D3DXVECTOR3 origin, D3DXVECTOR3 direction, bool inViewOnly);
    // The ray meets the box carried through the matrix-stack top.
    bool PickBound(D3DXVECTOR3 origin, D3DXVECTOR3 direction, const BOUNDBOX& box);
    // Ray and triangle; t is the distance along the ray in units of |direction|, never negative.
    // One-sided: only a triangle whose front (the side of (b - a) x (c - a)) faces the origin.
    static bool IntersectTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction,
                                  const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                                  float* t, float* u, float* v, bool twoSided);

    // ---- Key frames and animation: key_frames.cpp ----------------------------------------------
    // The machinery is in animation.h, key_editing.h and key_frame_file.h; these walk the subtree.
    // true: the first argument extends an operation to the descendants.
    bool PlayAnimation(bool recursive, _VYR_ANIMATION_START_POS start);
    void StopAnimation(bool recursive, bool force);
    void ResetAnimationState(bool recursive);
    void ResetAnimation(bool recursive);
    // t: clock in ms. The key transparency reaches the subtree.
    D3DXMATRIX ComputeAniMatrix(int32_t t);
    bool ComputeCurKeyFrame(int32_t t, CKeyFrame& out);
    void SetKeyFrameTransparency(bool on, float alpha);
    // scope: 0 the node, 1 and its descendants, 2 and its ancestors, 3 both, 4 the whole scene.
    bool StopAtSpecificKeyFrameTime(int32_t time, int32_t scope);
    bool DoesAnimationExist(bool recursive);
    bool DoesAnimationPlay(bool recursive, bool countLooping);
    void SetTrigger(bool on) { m_bTrigger = on; }
    bool IsTriggerSet(bool recursive);
    // The tap: starts the subtree's animation, or stops what plays that is not a loop.
    bool Trigger(bool recursive);
    CVYRNode* FindFirstAncestorTriggerNode();

    bool SetKeyFrame(CKeyFrame key);
    bool GetKeyFrame(CKeyFrame& key) const;
    bool DelKeyFrame(int32_t time);
    bool DoesKeyFrameExist(int32_t time) const;
    bool RemoveAllKeyFrames(bool recursive);
    bool CopyKeyFrameToNode(CVYRNode* target);
    void DoubleKeyFrameSpeed(bool recursive);
    void HalfKeyFrameSpeed(bool recursive);
    bool SetInitFrameTime(int32_t time);
    // Registers the key sounds of node and its subtree; after a scene file is loaded.
    static bool CreateSoundObj(CVYRNode* node);
    // The key-frame list file.
    bool SaveKeyFrameList(const std::string& path);
    bool LoadKeyFrameList(const std::string& path);

    // ---- Data ----------------------------------------------------------------------------------
    // Shadows (height-map and virtual-plane shadows), one of each per shadow slot.
    static constexpr int kShadowSlots = 10;
    struct HMAP_SHADOW_MESH_DESC {
        int32_t Columns = 0;
        int32_t Rows = 0;
        D3DXVECTOR3 MaxCorner{0.0f, 0.0f, 0.0f};  // the larger x and z
        D3DXVECTOR3 MinCorner{0.0f, 0.0f, 0.0f};
        float Height = 0.0f;
    };
    gl::Texture m_ShadowTex[kShadowSlots];
    gl::Buffer m_ShadowVB[kShadowSlots];  // shadow-mesh vertices
    gl::Buffer m_ShadowIB[kShadowSlots];  // shadow-mesh indices
    gl::VertexArray m_ShadowVAO[kShadowSlots];
    HMAP_SHADOW_MESH_DESC m_HMapShadowMesh[kShadowSlots];
    bool m_bShadowChanged = true;
    bool m_bShadowReportedUp = false;  // this frame
    bool m_bShadowReportedDown = false;
    D3DXMATRIX m_VirtualShadowMatrix = Identity();  // the virtual plane's frame to the world
    // The shadow-casting lights of the slots; a mesh keeps the lights that shade it apart.
    std::vector<ACTIVE_LIGHT> m_ActiveLights;

    // Run-time state.
    bool m_bDisabled = false;  // a failed ID update: left out of rendering, bounds and picking
    int32_t m_BoundType = 0;   // bound style, read only while m_bShowBound
    float m_BoundWidth = 0.0f;
    bool m_bReflectionDirty = true;
    int32_t m_LocalLightsInRender = 0;

    // Stored state of the node record.
    std::string m_Name;
    D3DXMATRIX m_LocalMatrix = Identity();  // relative to the parent
    bool m_bLeaf = false;                   // takes no children
    std::vector<NODE_INFO> m_LightList;     // lights acting on the subtree
    int32_t m_ReflectTriCount = 0;
    bool m_bBoundValid = true;
    bool m_bBoundDirty = true;
    BOUNDBOX m_BoundBox = ZeroBox();
    bool m_bShowBound = false;
    bool m_bShowBound2 = false;
    uint32_t m_BoundColor = 0xFFFFFF40;  // ARGB
    int32_t m_Param14 = 0;
    std::vector<uint8_t> m_UserData;  // opaque to the engine
    // The child count the file announced while loading; the list's size otherwise.
    int32_t m_ChildCount = 0;
    int32_t m_InsideHMapID = -1;  // height map whose node list holds this node
    bool m_bShadow = false;
    int32_t m_ShadowType = 0;
    int32_t m_ShadowTexWidth = 64;
    int32_t m_ShadowTexHeight = 64;
    float m_ShadowProjScale = 1.05f;
    float m_ShadowMeshLift = 1.5f;
    float m_ShadowIntensity = 0.5f;
    bool m_bShadowParam21 = true;
    int32_t m_ShadowParam22 = 1;
    bool m_bShadowFlatGrid = false;
    bool m_bShadowFade = true;
    int32_t m_ShadowHMapID = -1;  // height map receiving the shadow
    D3DXVECTOR3 m_ShadowVector53{1.0f, -1.0f, -1.0f};
    D3DXVECTOR3 m_VirtualShadowLightDir{0.0f, -1.0f, 0.0f};
    D3DXPLANE m_VirtualShadowPlane{0.0f, 1.0f, 0.0f, 0.0f};
    uint32_t m_ShadowColor = 0xFF000000;     // ARGB, shadow types 0 and 2
    uint32_t m_ShadowColorAlt = 0x00FFFFFF;  // ARGB, shadow type 3
    bool m_bVisible = true;
    bool m_bPickable = true;
    int32_t m_ShowMode = 0;
    uint32_t m_ShowColor = 0xFFFFFF40;  // ARGB
    float m_ShowWidth = 1.0f;
    bool m_bReflection = false;
    std::vector<NODE_INFO> m_ReflectList;  // nodes mirrored in this one
    float m_ReflectionFactor = 0.5f;
    bool m_bReflectionInherited = false;
    bool m_bOccluder = false;
    bool m_bWaterShade = false;
    float m_WaterShadeScale = 0.002f;

protected:
    // Starting values of members.
    static D3DXMATRIX Identity();
    static BOUNDBOX ZeroBox();

    // A scene file is being read: editing is refused.
    bool IsLoading() const;
    // Registers with the current context, if there is one, and keeps the slot.
    void Register();

    // The steps of the bound queries after their availability test (bounds.cpp): the stored box
    // in this node's frame (local) or its parent's, or in the world's. The bound walk keeps its
    // transform on the context's matrix stack, or on a stack of its own without a context.
    void StoredBoundBox(BOUNDBOX& box, bool local);
    void StoredBoundBoxInWorldSpace(BOUNDBOX& box);
    static CVYRMatrixStack& BoundStack();

    // The mirror's steps shared by the node kinds (reflection.cpp): the guarded pass with its
    // scissor box and level, and the pass proper under the mirror's full world matrix with the
    // mirror plane in that frame. False when no image could be made.
    void RunReflectionPass();
    bool DrawMirrorPass(const D3DXPLANE& plane);

    // The steps of InternalClone around a class's own data (clone.cpp): the (old ID, new ID)
    // pair and the node part; then each child's copy, added to copy in list order.
    void BeginClone(CVYRNode* copy) const;
    void CloneChildren(CVYRNode* copy, bool withGeometry) const;

    // Each node class sets its own code in its constructor.
    NodeType m_NodeType = NodeType::Node;

private:
    // The base record list, in stored order, for both directions (record.cpp).
    template <class Records>
    void DescribeRecords(Records& records);

    // Whether the bound queries may answer: while loading always, else a valid and shown box
    // that has geometry below it.
    bool IsBoundAvailable() const;
    // The add and remove sequences of change notifications.
    void NotifyChildAdded(CVYRNode* child);
    // The sequence after a change of the node's own matrix.
    void NotifyTransformed();
    // The sequence after a light of the list was added or removed.
    void NotifyLightsChanged();
    // Drops the light entries that no longer resolve, keeping the others' order.
    void PruneLightList();
    // The four change reports of a new animation pose (key_frames.cpp).
    void ReportAnimationChange();

    CVYRNode* m_pParent = nullptr;
    ChildList m_Children;
    uint32_t m_ID = 0;
    int32_t m_RegistryIdx = -1;  // slot in the current context's registry, -1 for none
    uint64_t m_VisitMark = 0;

    static inline uint64_t s_VisitEpoch = 1;
};

// Destroys a node and its subtree, children first; a node with a parent leaves its list first.
void VYR_ReleaseNode(CVYRNode* node);

}  // namespace vyr
