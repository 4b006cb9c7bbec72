/*
 * Carries out lamp operations on the referenced light and then, recursively, on the lamps among
 * the direct children. Those that change the light's state, colour or brightness finish by
 * recolouring the shapes, which reads the new values back through IsON, GetLightColor and
 * GetIllumination, so the lights have to be changed first. The reading operations combine the
 * lamp's own light with the answers of the child lamps. A lamp nested under a child that is no
 * lamp is not reached by this recursion.
 */
#include "vyr/types/lamp.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"

namespace vyr {

namespace {

// A mean channel packed as the lamp reports it: x 255, truncated, held to a byte (a light brighter
// than 1 stays at full strength instead of wrapping around to a dim value).
uint32_t PackMeanChannel(float mean) {
    // For example, 0.5 gives 127.5 and is reported as 127, while 1.5 gives 382.5 and is held to
    // 255.
    const float scaled = mean * 255.0f;
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0 and never
    // reaches the cast.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= 255.0f ? 255U : static_cast<uint32_t>(scaled);
}

}  // namespace

CVYRLamp::CVYRLamp() {
    m_NodeType = NodeType::Lamp;
}

// The nodes the references name are children: the node base deletes them with the subtree.
CVYRLamp::~CVYRLamp() = default;

// ---- Child lists and references ------------------------------------------------------------

bool CVYRLamp::GetNonLampChildList(std::vector<CVYRNode*>& out) const {
    out.clear();
    for (const auto& child : Children()) {
        // The list only borrows the pointers; the nodes stay owned by the tree, so the list is
        // good only until the children change.
        if (dynamic_cast<const CVYRLamp*>(child.get()) == nullptr) {
            out.push_back(child.get());
        }
    }
    return !out.empty();
}

bool CVYRLamp::GetChildLampList(std::vector<CVYRLamp*>& out) const {
    out.clear();
    for (const auto& child : Children()) {
        if (auto* lamp = dynamic_cast<CVYRLamp*>(child.get())) {
            out.push_back(lamp);
        }
    }
    return !out.empty();
}

bool CVYRLamp::GetDescendantLightList(std::vector<CVYRLight*>& out) const {
    // The recursion appends to the same list, so success is judged by growth: 3 entries on entry
    // and 5 at the end mean true, while 3 and 3 mean false.
    const size_t before = out.size();
    CVYRLight* light = nullptr;
    if (GetLight(&light) && light != nullptr) {
        out.push_back(light);
    }
    for (const auto& child : Children()) {
        if (const auto* lamp = dynamic_cast<const CVYRLamp*>(child.get())) {
            lamp->GetDescendantLightList(out);
        }
    }
    return out.size() > before;
}

// The cast also turns a node of another kind into null, so callers need just one test.
CVYRLight* CVYRLamp::LightByID() const {
    if (m_pLightInfo == nullptr || gpVYR == nullptr) {
        return nullptr;
    }
    return dynamic_cast<CVYRLight*>(gpVYR->GetNodePtrByID(m_pLightInfo->ID));
}

CVYRLight* CVYRLamp::LightBySlot() const {
    return m_pLightInfo != nullptr ? dynamic_cast<CVYRLight*>(VYR_GetSafeNodePtr(*m_pLightInfo))
                                   : nullptr;
}

bool CVYRLamp::GetLight(CVYRLight** out) const {
    if (m_pLightInfo == nullptr) {
        return false;
    }
    *out = LightByID();
    return *out != nullptr;
}

// The node is returned without a cast to a mesh, since the shape may be a group with its meshes
// below it.
bool CVYRLamp::GetShape(CVYRNode** out) const {
    if (m_pShapeInfo == nullptr) {
        return false;
    }
    *out = gpVYR != nullptr ? gpVYR->GetNodePtrByID(m_pShapeInfo->ID) : nullptr;
    return *out != nullptr;
}

bool CVYRLamp::SetShape(CVYRNode* shape) {
    if (shape == nullptr || gpVYR == nullptr) {
        return true;
    }
    // The old node has to be looked up before the reference is overwritten further down.
    CVYRNode* old = m_pShapeInfo != nullptr ? VYR_GetSafeNodePtr(*m_pShapeInfo) : nullptr;
    if (old == shape) {
        return true;  // deleting it would leave the lamp with a destroyed shape
    }
    // Only a node of the lamp's own subtree is the lamp's to delete, and never one holding the
    // new shape.
    if (old != nullptr && old->IsDescendantOf(this) && !shape->IsDescendantOf(old) &&
        old->GetParent()->RemoveChild(old)) {
        // Reached only after RemoveChild has succeeded, so the parent no longer holds the node
        // when it is deleted here. If any test in the condition fails, the old node is left alive
        // and only the reference moves on.
        const std::unique_ptr<CVYRNode> dropped(old);  // destroyed here, with its subtree
    }
    m_pShapeInfo = std::make_unique<NODE_INFO>(
        NODE_INFO{shape->GetID(), gpVYR->GetNodeIdxByID(shape->GetID())});
    AddChild(shape);
    if (m_pLightInfo == nullptr) {
        return true;
    }
    CVYRLight* light = LightBySlot();
    if (light == nullptr) {
        // The new shape is already referenced and adopted by now; false only tells that it could
        // not be given the light's colour.
        return false;
    }
    float illumination = 0.0f;
    light->GetIllumination(&illumination);
    // Uses the lamp's own light alone and does not ask whether it is on. The next switch, colour
    // or brightness change works the colour out again from the means.
    SetLightShapeEmissive(shape, D3DXCOLOR(light->m_D3DLight.Diffuse) * illumination);
    return true;
}

// ---- The lamp family -------------------------------------------------------------------------

bool CVYRLamp::TurnON() {
    bool result = false;
    if (CVYRLight* light = LightByID()) {
        light->TurnON();
        result = true;
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    for (CVYRLamp* lamp : lamps) {
        // The call stands to the left of the || on purpose: the other way round, a result that is
        // already true would skip the remaining child lamps.
        result = lamp->TurnON() || result;
    }
    // Comes after the child lamps, because the shape colour depends on their state as well. Each
    // child lamp has by then recoloured its own shapes.
    SetPervoiusToLightShape();
    return result;
}

bool CVYRLamp::TurnOFF() {
    bool result = false;
    if (CVYRLight* light = LightByID()) {
        light->TurnOFF();
        result = true;
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    for (CVYRLamp* lamp : lamps) {
        result = lamp->TurnOFF() || result;
    }
    // With the lights switched, IsON decides the colour: if it reports nothing lit, the shapes go
    // black.
    SetPervoiusToLightShape();
    return result;
}

// The shapes are not recoloured here, since their emissive colour does not depend on shadows.
void CVYRLamp::GenerateShadow(bool on) {
    if (CVYRLight* light = LightByID()) {
        light->GenerateShadow(on);
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    for (CVYRLamp* lamp : lamps) {
        lamp->GenerateShadow(on);
    }
}

bool CVYRLamp::SetLightColor(uint32_t argb) {
    bool result = false;
    if (m_pLightInfo != nullptr) {
        CVYRLight* light = LightBySlot();
        if (light == nullptr) {
            VYR_OutputErrMsg("VYR ErrMsg: CVYRLamp->SetLightColor() => Light ID error!\n");
            return false;
        }
        _D3DLIGHT9 block;
        // The block is read, changed in its three colours and written back, so that the other
        // light settings survive.
        light->GetD3DLight(&block, false);
        const D3DXCOLOR color(argb);
        block.Diffuse = color;
        // The factor applies to alpha too: for 0xFF804020 the diffuse red is about 0.502 and alpha
        // 1, the ambient red about 0.251 and alpha 0.5.
        block.Ambient = color * 0.5f;
        block.Specular = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
        light->SetD3DLight(block);
        result = true;
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    for (CVYRLamp* lamp : lamps) {
        result = lamp->SetLightColor(argb) || result;
    }
    SetPervoiusToLightShape();
    return result;
}

bool CVYRLamp::SetIllumination(float illumination) {
    bool result = false;
    if (m_pLightInfo != nullptr) {
        CVYRLight* light = LightBySlot();
        if (light == nullptr) {
            return false;
        }
        light->SetIllumination(illumination);
        result = true;
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    for (CVYRLamp* lamp : lamps) {
        lamp->SetIllumination(illumination);
    }
    SetPervoiusToLightShape();
    // The child lamps' own answers are not consulted: having at least one child lamp is enough for
    // true.
    return result || !lamps.empty();
}

// No recolouring at the end: the emissive colour is made from colour and illumination, and
// attenuation enters neither.
bool CVYRLamp::SetAttenuation(float a0, float a1, float a2) {
    bool result = false;
    if (m_pLightInfo != nullptr) {
        CVYRLight* light = LightBySlot();
        if (light == nullptr) {
            VYR_OutputErrMsg("VYR ErrMsg: CVYRLamp->SetAttenuation() => Light ID error!\n");
            return false;
        }
        light->SetAttenuation(a0, a1, a2);
        result = true;
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    for (CVYRLamp* lamp : lamps) {
        result = lamp->SetAttenuation(a0, a1, a2) || result;
    }
    return result;
}

bool CVYRLamp::IsON() const {
    if (m_pLightInfo != nullptr) {
        const CVYRLight* light = LightBySlot();
        if (light == nullptr) {
            return false;
        }
        // One lit light is enough; the child lamps are asked only when the lamp's own light is off
        // or there is no light reference.
        if (light->IsON()) {
            return true;
        }
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    // any_of is false for an empty list, so a lamp with neither a light nor child lamps counts as
    // off.
    return std::any_of(lamps.begin(), lamps.end(),
                       [](const CVYRLamp* lamp) { return lamp->IsON(); });
}

bool CVYRLamp::DoesGenerateShadow() const {
    if (m_pLightInfo != nullptr) {
        const CVYRLight* light = LightBySlot();
        if (light == nullptr) {
            return false;
        }
        if (light->DoesGenerateShadow()) {
            return true;
        }
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    return std::any_of(lamps.begin(), lamps.end(),
                       [](const CVYRLamp* lamp) { return lamp->DoesGenerateShadow(); });
}

// On false, argb is left untouched, so a caller that ignores the result must initialise it.
bool CVYRLamp::GetLightColor(uint32_t* argb) const {
    D3DXCOLOR sum(0.0f, 0.0f, 0.0f, 0.0f);
    int count = 0;
    const auto add = [&sum, &count](const D3DXCOLOR& color) {
        sum.r += color.r;
        sum.g += color.g;
        sum.b += color.b;
        sum.a += color.a;
        ++count;
    };
    if (const CVYRLight* light = m_pLightInfo != nullptr ? LightBySlot() : nullptr) {
        // Taken as stored, without asking whether the light is on, so lights that are off count
        // towards the mean.
        add(D3DXCOLOR(light->m_D3DLight.Diffuse));
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    for (const CVYRLamp* lamp : lamps) {
        uint32_t color = 0;
        if (lamp->GetLightColor(&color)) {
            // A child lamp's colour arrives already packed, so it is truncated and capped once per
            // level: a diffuse of 0.5 comes up as 127/255, about 0.498, and one of 2.0 as 1.0,
            // while the lamp's own light enters the sum unrounded.
            add(D3DXCOLOR(color));
        }
    }
    if (count == 0) {
        return false;
    }
    const auto n = static_cast<float>(count);
    *argb = PackMeanChannel(sum.a / n) << 24 | PackMeanChannel(sum.r / n) << 16 |
            PackMeanChannel(sum.g / n) << 8 | PackMeanChannel(sum.b / n);
    return true;
}

// This is a mean of means: a child lamp counts once, however many lights it holds. An own light of
// 1.0 and a child lamp that answers 0.3 for its lights of 0.2 and 0.4 give 0.65, not the 0.53 of a
// plain mean over three lights.
bool CVYRLamp::GetIllumination(float* illumination) const {
    float sum = 0.0f;
    int count = 0;
    if (m_pLightInfo != nullptr) {
        const CVYRLight* light = LightBySlot();
        if (light == nullptr) {
            return false;
        }
        float own = 0.0f;
        light->GetIllumination(&own);
        sum += own;
        ++count;
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    for (const CVYRLamp* lamp : lamps) {
        float value = 0.0f;
        if (lamp->GetIllumination(&value)) {
            sum += value;
            ++count;
        }
    }
    if (count == 0) {
        return false;
    }
    *illumination = sum / static_cast<float>(count);
    return true;
}

// Weighs the child lamps as GetIllumination does, with the three coefficients averaged separately.
// The outputs are written only on success.
bool CVYRLamp::GetAttenuation(float* a0, float* a1, float* a2) const {
    float sums[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
    if (m_pLightInfo != nullptr) {
        const CVYRLight* light = LightBySlot();
        if (light == nullptr) {
            return false;
        }
        float own[3] = {0.0f, 0.0f, 0.0f};
        light->GetAttenuation(&own[0], &own[1], &own[2]);
        for (int i = 0; i < 3; ++i) {
            sums[i] += own[i];
        }
        ++count;
    }
    std::vector<CVYRLamp*> lamps;
    GetChildLampList(lamps);
    for (const CVYRLamp* lamp : lamps) {
        float value[3] = {0.0f, 0.0f, 0.0f};
        if (lamp->GetAttenuation(&value[0], &value[1], &value[2])) {
            for (int i = 0; i < 3; ++i) {
                sums[i] += value[i];
            }
            ++count;
        }
    }
    if (count == 0) {
        return false;
    }
    const auto n = static_cast<float>(count);
    *a0 = sums[0] / n;
    *a1 = sums[1] / n;
    *a2 = sums[2] / n;
    return true;
}

// ---- Emissive colour of pervious meshes --------------------------------------------------------

bool CVYRLamp::SetPervoiusToLightShape() {
    std::vector<CVYRNode*> children;
    if (!GetNonLampChildList(children)) {
        // Without a non-lamp child there is nothing to colour, which counts as success.
        return true;
    }
    uint32_t argb = 0;
    float illumination = 0.0f;
    // The results may be ignored: on failure the zeros set above remain, and IsON chooses black
    // anyway when nothing is lit.
    GetLightColor(&argb);
    GetIllumination(&illumination);
    // The product is not capped, so a channel can exceed 1: a packed red of 128 with illumination
    // 3 gives about 1.5.
    const D3DXCOLOR color =
        IsON() ? D3DXCOLOR(argb) * illumination : D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    for (CVYRNode* child : children) {
        SetLightShapeEmissive(child, color);
    }
    return true;
}

bool CVYRLamp::SetLightShapeEmissive(CVYRNode* node, D3DXCOLOR color) {
    if (node == nullptr) {
        return true;
    }
    if (auto* shape = dynamic_cast<CVYRShape*>(node)) {
        // Meshes that are not pervious keep their emissive colour; they are no error.
        if (shape->IsPerviousToLight()) {
            D3DMATERIAL9 material;
            shape->GetMaterial(&material);
            // Each mesh scales the colour by its own factor, alpha included, so the same lamp can
            // make its shapes glow with different strength.
            material.Emissive = color * shape->GetLampEmissiveFactor();
            shape->SetMaterial(material, true);
        }
        // The descent ends at a mesh, pervious or not: nodes below it are not recoloured, unlike
        // the walk in ForEachMesh.
        return true;
    }
    // Lamps are not told apart here, so the meshes of a lamp nested inside a group take this
    // colour too.
    for (const auto& child : node->Children()) {
        SetLightShapeEmissive(child.get(), color);
    }
    return true;
}

}  // namespace vyr
