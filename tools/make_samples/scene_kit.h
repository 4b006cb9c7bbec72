#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make_samples/mesh.h"
#include "vyr/math/types.h"
#include "vyr/node/key_frame.h"
#include "vyr/types/shape_desc.h"

namespace vyr {
class CVYR;
class CVYRNode;
class CVYRObj;
class CVYRShape;
}  // namespace vyr

namespace samples {

// A colour given as 0..1 red, green, blue, and how it answers light.
struct Finish {
    float r, g, b;
    float specular = 0.3f;  // strength of the white highlight
    float power = 20.0f;    // sharpness of the highlight
    float glow = 0.0f;      // part of the colour that shines without light
};

vyr::D3DMATERIAL9 Material(const Finish& finish);

// Adds the builder's triangles as a mesh child of `parent` with the finish; null when there were
// none or the engine refused them. The parent owns the mesh.
vyr::CVYRShape* AddMesh(vyr::CVYRNode& parent, const MeshBuilder& mesh, const Finish& finish,
                        const std::string& name);

// A new group object, a child of `parent`; null when the parent refuses it. The parent owns it.
vyr::CVYRObj* AddGroup(vyr::CVYRNode& parent, const std::string& name);

// A directional light from `toward` the scene (the way the light travels), of that brightness,
// lighting the whole scene. Only a light that casts makes shadows: each one costs every caster
// a shadow texture, so a scene keeps it to its key light.
void AddSun(vyr::CVYR& scene, const D3DXVECTOR3& toward, float brightness, float ambient,
            bool casts = false);

// How a caster's shadow looks on its ground.
struct ShadowLook {
    float darkness = 0.5f;      // of the ground under it, 0 .. 1
    int32_t textureSide = 128;  // texels across: fewer give a softer edge
};

// Makes height map `hmapID` from the grounds (its heights sampled every `spacing` world units)
// and lets `caster` cast its shadow onto them along every light that casts. The heights are found
// by pick rays, so a ground must stay pickable: one that is not gets none, and the shadow falls
// far below it. False, with nothing cast, when the engine refuses either.
bool CastShadow(vyr::CVYR& scene, vyr::CVYRNode& caster, const std::vector<vyr::CVYRNode*>& grounds,
                int32_t hmapID, float spacing, const ShadowLook& look);

// Makes the flat mesh a mirror of the nodes, showing them at `strength` (0 .. 1) over its own
// colour. False when the mesh is not flat or refuses one of them.
bool MakeMirror(vyr::CVYRShape& mirror, const std::vector<vyr::CVYRNode*>& reflected,
                float strength);

// Where the stored camera stands and what it looks at, in world units.
struct CameraSpot {
    D3DXVECTOR3 eye;
    D3DXVECTOR3 target;
};

// The camera matrix the viewer reads back as yaw and pitch: a turn without roll, then the eye.
vyr::D3DXMATRIX CameraMatrix(const CameraSpot& spot);

// A key at `time` ms that turns by `degrees` about `axis`.
vyr::CKeyFrame TurnKey(int32_t time, const D3DXVECTOR3& axis, float degrees);
// A key at `time` ms that moves to `offset`.
vyr::CKeyFrame MoveKey(int32_t time, const D3DXVECTOR3& offset);

// A matrix that only moves.
vyr::D3DXMATRIX Translation(const D3DXVECTOR3& offset);

}  // namespace samples
