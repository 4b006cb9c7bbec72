#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vyr/math/types.h"
#include "vyr/node/node_info.h"
#include "vyr/types/object.h"

namespace vyr {

class CVYRLight;

// A light fitting: an object node whose subtree holds a light node and a shape that the lamp
// switches together. Switching the lamp, or changing its colour or brightness, acts on its light
// and on every lamp among its direct children, then recolours the emissive material of the
// meshes below it that are pervious to light (a lampshade glows in the lamp's colour while it is
// on). The lamp stores only its two references; its state lives in its light and child lamps.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRLamp : public virtual CVYRObj {
public:
    // ---- Life cycle, child lists and references: lamp.cpp --------------------------------------
    // No light, no shape.
    CVYRLamp();
    ~CVYRLamp() override;

    // Each clears out first (but GetDescendantLightList, which appends); true when any.
    bool GetNonLampChildList(std::vector<CVYRNode*>& out) const;
    bool GetChildLampList(std::vector<CVYRLamp*>& out) const;
    // The lamp's own light, then its child lamps' lights, depth first in child order.
    bool GetDescendantLightList(std::vector<CVYRLight*>& out) const;

    // By ID. False without a light reference (*out untouched), or when the node is gone or no
    // light (*out null).
    bool GetLight(CVYRLight** out) const;
    // By ID; false without a reference or when the node is gone.
    bool GetShape(CVYRNode** out) const;
    // Deletes the old shape node (when it still lies below the lamp), adopts the new one as a
    // child and gives it the light's colour when it is pervious. The lamp's own shape again, or
    // null, changes nothing. False when the light reference no longer resolves.
    bool SetShape(CVYRNode* shape);

    // ---- The lamp family: lamp.cpp -------------------------------------------------------------
    // Each acts on the lamp's light and on its child lamps (recursively). A light reference that
    // no longer resolves is skipped by TurnON, TurnOFF, GenerateShadow and GetLightColor; the
    // other operations then stop with false and leave the child lamps alone.
    bool TurnON();
    bool TurnOFF();
    void GenerateShadow(bool on);
    // Diffuse = colour, ambient = colour x 0.5, specular opaque white.
    bool SetLightColor(uint32_t argb);
    bool SetIllumination(float illumination);
    bool SetAttenuation(float a0, float a1, float a2);
    bool IsON() const;
    bool DoesGenerateShadow() const;
    // Means over the lamp's light and the child lamps that answer. The colour is packed as ARGB,
    // each channel x 255 truncated and held to 0 .. 255. False when nothing answered.
    bool GetLightColor(uint32_t* argb) const;
    bool GetIllumination(float* illumination) const;
    bool GetAttenuation(float* a0, float* a1, float* a2) const;

    // The emissive colour of the pervious meshes below the non-lamp children: the mean colour
    // times the mean illumination while the lamp is on, black with alpha 0 when off. (Spelled as
    // the engine's interface has it.)
    bool SetPervoiusToLightShape();
    // Below `node`, through nodes that are no mesh: each pervious mesh's emissive colour becomes
    // its lamp emissive factor x colour.
    static bool SetLightShapeEmissive(CVYRNode* node, D3DXCOLOR color);

    // ---- Scene-file record, copy and ID update: lamp_records.cpp -------------------------------
    // The lamp's list: its references, each only when set.
    bool SaveLocalData(io::Writer& writer) override;
    bool LoadLocalData(io::Reader& reader) override;
    // The node's list, the object's, then the lamp's.
    bool SaveEntireData(io::Writer& writer) override;
    bool LoadEntireData(io::Reader& reader) override;

    // The copy's references still name the source's nodes until the ID update maps them.
    CVYRNode* InternalClone(bool withGeometry) override;
    void CloneData(CVYRLamp* target) const;
    // The node part, then the two references through the context's node table. A reference
    // without a pair there names a node outside the copy: the lamp is disabled and false.
    bool UpdateNodeID() override;

    // ---- Data ----------------------------------------------------------------------------------
    std::unique_ptr<NODE_INFO> m_pLightInfo;  // the lamp's light node; null for none
    std::unique_ptr<NODE_INFO> m_pShapeInfo;  // the lamp's shape node; null for none

private:
    // The light by ID alone; null when the reference is unset, gone or no light.
    CVYRLight* LightByID() const;
    // The light by the cached slot, then by ID.
    CVYRLight* LightBySlot() const;
};

}  // namespace vyr
