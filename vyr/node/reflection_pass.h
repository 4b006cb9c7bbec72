#pragma once

// What the surfaces that draw other nodes into a target of their own share: planar mirrors and
// water. A surface draws the nodes of one of its lists, mirrored or not, clipped by its plane,
// in private passes of the render walk; the context's render state is put back afterwards.
//
// How a surface calls it, inside its own render step (GL thread, inside the frame):
//
//     const SurfacePass pass(*this);   // refused: draw the surface without its image
//     if (!pass.Entered()) { ...; return; }
//     ... bind the target, mark the surface's pixels in the stencil buffer ...
//     const ScopedSurfaceClip clip(plane);                    // world and clip space
//     const ScopedMirroring mirror(plane.world, true, 0.5f);  // for a reflection only
//     ScopedStackLevel level(stack);
//     stack.LoadMatrix(context.m_BaseMatrix);
//     VYR_RenderSurfaceList(list, style);
//
// A file can make surfaces list themselves, their ancestors or each other; the pass guard keeps
// such scenes finite: a surface is not entered again while its own pass runs, passes nest at
// most kMaxSurfaceNesting deep, and the passes nested inside one outermost pass are at most
// kMaxNestedSurfacePasses.

#include <cstdint>
#include <optional>
#include <vector>

#include "vyr/math/types.h"
#include "vyr/node/node_info.h"

namespace vyr {

class CVYR;
class CVYRNode;

// The surfaces whose passes run at this moment, outermost first; the context holds one.
struct SurfacePassStack {
    std::vector<const CVYRNode*> active;
    int32_t nestedPasses = 0;  // passes begun below the outermost one
};

// Three mirror levels fit the two stencil bits of the mirror marks.
inline constexpr int kMaxSurfaceNesting = 3;
inline constexpr int32_t kMaxNestedSurfacePasses = 32;

// One surface's pass, entered for the scope's lifetime when Entered().
class [[nodiscard]] SurfacePass {
public:
    explicit SurfacePass(const CVYRNode& surface);
    ~SurfacePass();
    SurfacePass(const SurfacePass&) = delete;
    SurfacePass& operator=(const SurfacePass&) = delete;

    // False for a surface whose pass runs already, below the nesting bound, or past the budget
    // of nested passes: it is to be drawn without its image.
    bool Entered() const { return m_bEntered; }
    // Whether the surface's pass runs at this moment.
    static bool IsActive(const CVYRNode& surface);

private:
    bool m_bEntered = false;
};

// A surface's plane in world space and in clip space (normalised).
struct SurfacePlane {
    D3DXPLANE world;
    D3DXPLANE clip;
};

// The context's clip plane switched on with this plane; switch and both planes come back.
class [[nodiscard]] ScopedSurfaceClip {
public:
    explicit ScopedSurfaceClip(const SurfacePlane& plane);
    ~ScopedSurfaceClip();
    ScopedSurfaceClip(const ScopedSurfaceClip&) = delete;
    ScopedSurfaceClip& operator=(const ScopedSurfaceClip&) = delete;

private:
    uint8_t m_SavedSwitch = 0;
    D3DXPLANE m_SavedWorld;
    D3DXPLANE m_SavedClip;
};

// Mirroring about a world-space plane for the scope's lifetime: the mirror matrix becomes the
// reflection about the plane (composed after the current mirror matrix when compose is set, so
// that a mirror seen in a mirror stays right), the mirroring flag is set, the culled face is
// flipped (a reflection reverses the winding) and, when given, the reflection factor (0 .. 1,
// the alpha of what the mirror shows) is set. All of it comes back.
class [[nodiscard]] ScopedMirroring {
public:
    ScopedMirroring(const D3DXPLANE& worldPlane, bool compose, std::optional<float> factor);
    ~ScopedMirroring();
    ScopedMirroring(const ScopedMirroring&) = delete;
    ScopedMirroring& operator=(const ScopedMirroring&) = delete;

private:
    D3DXMATRIX m_SavedMatrix;
    bool m_SavedFlag = false;
    float m_SavedFactor = 1.0f;
    int32_t m_SavedCullFace = 0;
};

// How a surface's list is drawn.
struct SurfaceListStyle {
    // The blended height-map shadow pass between the opaque and the transparent one.
    bool bShadowPass = true;
    // Height-map areas are not marked in the stencil buffer while the list draws.
    bool bNoHMapData = false;
    // No light map is refreshed while the opaque pass of the list runs.
    bool bFreezeLightMaps = false;
    // Called after each node of each pass and after each queued transparent mesh.
    void (*pfnAfterEach)(CVYR& context) = nullptr;
};

// Draws the nodes of the list, each with the matrices and lights of its ancestors up to the
// render walk's root (VYR_RenderSurfaceNode), in a private opaque pass, the shadow pass if the
// style asks for it, then the transparent meshes they queued, sorted by depth. The stack top is
// the matrix the nodes' ancestors are placed under (the walk's base matrix). Entries that no
// longer resolve are dropped from the list (kept while a scene file loads). The context's pass,
// transparent-shape queue, current-light list and what the style changes come back; depth
// writes and blending are as before. Called under the surface's SurfacePass: what it sets
// aside goes to the store of that nesting level (CVYR::NestedStore). Always true.
bool VYR_RenderSurfaceList(std::vector<NODE_INFO>& list, const SurfaceListStyle& style);

// One listed node in its place: its ancestors' animated matrices are multiplied onto the stack
// top from the local side and their lights that are on make the current-light list, then the
// node's own walk runs. A node outside the render walk's tree is not drawn. Always true.
bool VYR_RenderSurfaceNode(CVYRNode* node);

}  // namespace vyr
