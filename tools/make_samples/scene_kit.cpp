/*
 * Small helpers from which a sample scene is put together: finished meshes, groups, lights,
 * shadows, mirrors, camera and animation keys. They keep no state of their own; what they make
 * lives in the scene tree. Build and place the grounds before calling CastShadow, because it
 * samples their heights during the call.
 */
#include "tools/make_samples/scene_kit.h"

#include <cmath>
#include <memory>

#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace samples {

// Ambient repeats the diffuse colour, so a surface keeps its hue where only ambient light reaches
// it. Glow scales that colour: red 0.8 with glow 0.5 emits 0.4.
vyr::D3DMATERIAL9 Material(const Finish& finish) {
    vyr::D3DMATERIAL9 material;
    material.Diffuse = {finish.r, finish.g, finish.b, 1.0f};
    material.Ambient = {finish.r, finish.g, finish.b, 1.0f};
    material.Specular = {finish.specular, finish.specular, finish.specular, 1.0f};
    material.Emissive = {finish.r * finish.glow, finish.g * finish.glow, finish.b * finish.glow,
                         1.0f};
    material.Power = finish.power;
    return material;
}

vyr::CVYRShape* AddMesh(vyr::CVYRNode& parent, const MeshBuilder& mesh, const Finish& finish,
                        const std::string& name) {
    if (mesh.Empty()) return nullptr;
    std::unique_ptr<vyr::CVYRShape> shape = mesh.Build();
    if (!shape) return nullptr;
    // The loader derives a mesh's shadow data again when the file has none; stored, it would
    // take twice the room of the mesh itself.
    vyr::GEOMETRY_UNIT unit;
    // `unit` is a local value, so clearing its flag has no effect on the shape until SetGeomUnit
    // hands it back.
    if (shape->GetGeomUnit(unit)) {
        unit.bShadowReady = 0;
        shape->SetGeomUnit(unit);
    }
    shape->SetName(name);
    shape->SetMaterial(Material(finish), true);
    vyr::CVYRShape* raw = shape.get();
    if (!parent.AddChild(shape.release())) return nullptr;
    return raw;
}

vyr::CVYRObj* AddGroup(vyr::CVYRNode& parent, const std::string& name) {
    auto group = std::make_unique<vyr::CVYRObj>(name);
    // Ownership is given up only after the parent accepts; on a refusal the unique_ptr deletes the
    // group.
    if (!parent.AddChild(group.get())) return nullptr;
    return group.release();
}

void AddSun(vyr::CVYR& scene, const D3DXVECTOR3& toward, float brightness, float ambient,
            bool casts) {
    auto owned = std::make_unique<vyr::CVYRLight>(vyr::_VYRLIGHTTYPE::Directional,
                                                  D3DXVECTOR3(0.0f, 0.0f, 0.0f), toward);
    vyr::CVYRLight* light = owned.get();
    vyr::_D3DLIGHT9 block;
    // The block is read before it is changed, so that replacing the three colours leaves the
    // light's other settings, such as its direction, as constructed.
    light->GetD3DLight(&block, false);
    block.Diffuse = {brightness, brightness, brightness, 1.0f};
    block.Specular = {brightness, brightness, brightness, 1.0f};
    block.Ambient = {ambient, ambient, ambient, 1.0f};
    light->SetD3DLight(block);
    light->GenerateShadow(casts);
    if (!scene.AddChild(light)) return;  // still ours after a refusal
    static_cast<void>(owned.release());  // the scene's now
    // AddChild gives the light its owner; registering it with the root as well is what makes it
    // light the whole scene.
    scene.AddLight(light);
}

bool CastShadow(vyr::CVYR& scene, vyr::CVYRNode& caster, const std::vector<vyr::CVYRNode*>& grounds,
                int32_t hmapID, float spacing, const ShadowLook& look) {
    // The grounds join first, since joining discards a height map's heights. A node can belong to
    // one height map only, so casters on the same ground can't use different IDs for it. A grid
    // above 4,194,304 samples is refused: a 40 by 40 ground takes about 640,000 at spacing 0.05,
    // but some 16 million at 0.01.
    if (!scene.HMap_AddNode(hmapID, grounds) ||
        !scene.HMap_CreateDataByLength(hmapID, spacing, spacing)) {
        return false;
    }
    // The shadow mesh lies on the ground (the shadow pass pulls it toward the eye); the default
    // lift suits a scene in metres far larger than these.
    caster.m_ShadowMeshLift = 0.002f;
    caster.m_ShadowIntensity = look.darkness;
    caster.m_ShadowTexWidth = look.textureSide;
    caster.m_ShadowTexHeight = look.textureSide;
    return caster.EnableShadow(true, 0, false, static_cast<unsigned>(hmapID), false);
}

bool MakeMirror(vyr::CVYRShape& mirror, const std::vector<vyr::CVYRNode*>& reflected,
                float strength) {
    if (!mirror.EnableReflection(true)) return false;
    mirror.SetReflectionFactor(strength);
    for (vyr::CVYRNode* node : reflected) {
        // Results up to 1 count as accepted. A higher one stops the loop with reflection still on
        // and the earlier nodes still listed.
        if (mirror.AddReflectionObj(node) > 1) return false;
    }
    return true;
}

// The eye and the target must differ, or there is no direction to normalise.
vyr::D3DXMATRIX CameraMatrix(const CameraSpot& spot) {
    D3DXVECTOR3 look = spot.target - spot.eye;
    vyr::D3DXVec3Normalize(&look, &look);
    // The camera looks along its -z axis; yaw turns it about y, pitch raises it.
    const float pitch = std::asin(look.y);
    // Both signs are turned because yaw 0 faces -z. From eye (5, 0, 0) toward the origin, look is
    // (-1, 0, 0) and yaw is atan2(1, 0), a quarter turn.
    const float yaw = std::atan2(-look.x, -look.z);
    vyr::D3DXMATRIX camera;
    vyr::D3DXMatrixRotationYawPitchRoll(&camera, yaw, pitch, 0.0f);
    // With row vectors the position sits in the fourth row. It is written last because the
    // rotation call fills the whole matrix.
    camera._41 = spot.eye.x;
    camera._42 = spot.eye.y;
    camera._43 = spot.eye.z;
    return camera;
}

// The angle stays in degrees. Only the rotation and its flag are set; the key's other parts keep
// their defaults.
vyr::CKeyFrame TurnKey(int32_t time, const D3DXVECTOR3& axis, float degrees) {
    vyr::CKeyFrame key;
    key.m_Time = time;
    key.m_bRotate = true;
    key.m_RotAxis = axis;
    key.m_RotAngle = degrees;
    return key;
}

// The counterpart of TurnKey: the flag marks the translation as the part this key carries, and no
// rotation is set.
vyr::CKeyFrame MoveKey(int32_t time, const D3DXVECTOR3& offset) {
    vyr::CKeyFrame key;
    key.m_Time = time;
    key.m_bTranslate = true;
    key.m_Translation = offset;
    return key;
}

vyr::D3DXMATRIX Translation(const D3DXVECTOR3& offset) {
    vyr::D3DXMATRIX m;
    vyr::D3DXMatrixTranslation(&m, offset.x, offset.y, offset.z);
    return m;
}

}  // namespace samples
