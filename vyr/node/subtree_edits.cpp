/*
 * Edits the materials and textures of the meshes in a subtree. ForEachMesh does the walking; an
 * edit reads a mesh's present state into a local copy, computes or compares on that, and sets the
 * result on the mesh. The plain CVYRNode methods start at the node itself, while the InObject ones
 * start at the object above it and do nothing when there is none. No state is kept between calls,
 * so a repeated edit works on whatever the last one left.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "vyr/node/node.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"
#include "vyr/util/file_name.h"

namespace vyr {

namespace {

// Visits the subtree, this node first, children in list order, and hands each mesh to edit.
template <class Edit>
void ForEachMesh(CVYRNode& node, const Edit& edit) {
    // A mesh does not end the walk: its children are visited too, so meshes hanging below a mesh
    // are edited as well. An edit should leave the child lists alone, because the loop is
    // iterating over them.
    if (auto* mesh = dynamic_cast<CVYRShape*>(&node)) edit(*mesh);
    for (const auto& child : node.Children()) ForEachMesh(*child, edit);
}

// A material change of every mesh of the subtree, set back with its colour and a light report.
template <class Change>
void EditMaterials(CVYRNode& node, const Change& change) {
    ForEachMesh(node, [&change](CVYRShape& mesh) {
        D3DMATERIAL9 material;
        // The whole material is read first, so the fields that the change does not touch go back
        // as they were.
        mesh.GetMaterial(&material);
        change(material);
        mesh.SetMaterial(material, true);
    });
}

// Works from the present ambient, so repeated calls add up: 0.8 becomes 0.4, then 0.2. Alpha is
// left alone.
void HalveAmbient(D3DMATERIAL9& m) {
    m.Ambient.r /= 2.0f;
    m.Ambient.g /= 2.0f;
    m.Ambient.b /= 2.0f;
}

// Works from the diffuse colour, so a second call gives the same result: diffuse 0.6 yields
// ambient 0.3 whatever the ambient was.
void AmbientHalfDiffuse(D3DMATERIAL9& m) {
    m.Ambient.r = m.Diffuse.r / 2.0f;
    m.Ambient.g = m.Diffuse.g / 2.0f;
    m.Ambient.b = m.Diffuse.b / 2.0f;
}

// The cap applies to each channel alone, which can shift the hue: diffuse (0.8, 0.4, 0.2) gives
// specular (1.0, 0.8, 0.4).
void SpecularDoubleDiffuse(D3DMATERIAL9& m) {
    m.Specular.r = std::min(m.Diffuse.r * 2.0f, 1.0f);
    m.Specular.g = std::min(m.Diffuse.g * 2.0f, 1.0f);
    m.Specular.b = std::min(m.Diffuse.b * 2.0f, 1.0f);
}

// Colours compare as the 8-bit ARGB values they pack to; the power is not compared.
bool SameColours(const D3DMATERIAL9& a, const D3DMATERIAL9& b) {
    // Packing rounds to 8 bits, so tiny float differences still match: 0.501 and 0.502 both become
    // 128.
    const auto packed = [](const _D3DCOLORVALUE& c) { return uint32_t{D3DXCOLOR(c)}; };
    return packed(a.Diffuse) == packed(b.Diffuse) && packed(a.Ambient) == packed(b.Ambient) &&
           packed(a.Specular) == packed(b.Specular) && packed(a.Emissive) == packed(b.Emissive);
}

// A null match accepts every mesh. The whole block is set, so the power is replaced too, although
// it plays no part in the match.
void ReplaceMaterial(CVYRNode& node, const D3DMATERIAL9* newMaterial, const D3DMATERIAL9* match) {
    if (newMaterial == nullptr) return;
    ForEachMesh(node, [&](CVYRShape& mesh) {
        D3DMATERIAL9 current;
        mesh.GetMaterial(&current);
        if (match == nullptr || SameColours(current, *match)) mesh.SetMaterial(*newMaterial, true);
    });
}

// Whether a mesh's texture of the slot is to be replaced: always for an empty old name; else
// when the names are equal, compared as bare file names with nameOnly.
bool TextureMatches(CVYRShape& mesh, int slot, const std::string& oldName, bool nameOnly) {
    if (oldName.empty()) return true;
    const std::string current = mesh.GetTexture(slot, nullptr);
    // Both names are reduced, so an old name given with another folder still matches. The
    // comparison below is exact, letter case and folder included.
    if (nameOnly) return VYR_GetFileName(current) == VYR_GetFileName(oldName);
    return current == oldName;
}

// The edit runs before this returns, so the lambdas may capture the caller's arguments by
// reference.
template <class Edit>
void InObject(CVYRNode& node, const Edit& edit) {
    if (CVYRObj* object = node.FindFirstAncestorObject()) edit(*object);
}

}  // namespace

void CVYRNode::HalveMaterialAmbient() {
    EditMaterials(*this, HalveAmbient);
}

void CVYRNode::SetAmbientBeHalfDiffuse() {
    EditMaterials(*this, AmbientHalfDiffuse);
}

void CVYRNode::SetSpecularBeDoubleDiffuse() {
    EditMaterials(*this, SpecularDoubleDiffuse);
}

// The node itself counts: when it is a mesh, its own material is a candidate along with those
// below it.
void CVYRNode::ReplaceDescendantMaterial(D3DMATERIAL9* newMaterial, D3DMATERIAL9* match) {
    ReplaceMaterial(*this, newMaterial, match);
}

void CVYRNode::HalveMaterialAmbientInObject() {
    InObject(*this, [](CVYRNode& object) { object.HalveMaterialAmbient(); });
}

void CVYRNode::SetAmbientBeHalfDiffuseInObject() {
    InObject(*this, [](CVYRNode& object) { object.SetAmbientBeHalfDiffuse(); });
}

void CVYRNode::SetSpecularBeDoubleDiffuseInObject() {
    InObject(*this, [](CVYRNode& object) { object.SetSpecularBeDoubleDiffuse(); });
}

void CVYRNode::ReplaceMaterialInObject(D3DMATERIAL9* newMaterial, D3DMATERIAL9* match) {
    InObject(*this, [&](CVYRNode& object) { ReplaceMaterial(object, newMaterial, match); });
}

void CVYRNode::ReplaceDescendantTexture(const std::string& newName, long offset,
                                        const std::string& oldName, int slot, bool nameOnly) {
    ForEachMesh(*this, [&](CVYRShape& mesh) {
        if (TextureMatches(mesh, slot, oldName, nameOnly)) mesh.SetTexture(slot, newName, offset);
    });
}

// The same data pointer is handed to each matching mesh in turn, so the buffer must stay valid
// until the whole walk is done.
void CVYRNode::ReplaceDescendantTexture(const std::string& newName, const uint8_t* data,
                                        unsigned size, const std::string& oldName, int slot,
                                        bool nameOnly) {
    ForEachMesh(*this, [&](CVYRShape& mesh) {
        if (TextureMatches(mesh, slot, oldName, nameOnly)) {
            mesh.SetTexture(slot, newName, data, size);
        }
    });
}

void CVYRNode::ReplaceTextureInObject(const std::string& newName, long offset,
                                      const std::string& oldName, int slot, bool nameOnly) {
    InObject(*this, [&](CVYRNode& object) {
        object.ReplaceDescendantTexture(newName, offset, oldName, slot, nameOnly);
    });
}

void CVYRNode::ReplaceTextureInObject(const std::string& newName, const uint8_t* data,
                                      unsigned size, const std::string& oldName, int slot,
                                      bool nameOnly) {
    InObject(*this, [&](CVYRNode& object) {
        object.ReplaceDescendantTexture(newName, data, size, oldName, slot, nameOnly);
    });
}

}  // namespace vyr
