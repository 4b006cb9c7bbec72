#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/gl/state.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/value_forms.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/render_scope.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"
#include "vyr/types/mesh_pools.h"
#include "vyr/types/shape.h"
#include "vyr/types/shape_render.h"
#include "vyr/util/angles.h"
#include "vyr/util/bound_box.h"
#include "vyr/util/log.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

constexpr float kDegreesToRadians = 0.0174533f;

// The stencil marks of a mesh: bit 7 for a highlight; the height-map area ID + 1 in bits 0 to 6,
// or in bits 2 to 6 inside a mirror, where bits 0 and 1 count the mirror levels.
constexpr GLuint kHighlightMark = 0x80;
constexpr GLuint kAreaBits = 0x7F;
constexpr GLuint kAreaBitsInMirror = 0x7C;
constexpr int kMirrorLevelBits = 2;

// Translation(-centre) x rotation x Translation(centre): a turn about an axis through centre.
D3DXMATRIX RotationAbout(const D3DXVECTOR3& centre, const D3DXMATRIX& rotation) {
    D3DXMATRIX to;
    D3DXMATRIX back;
    D3DXMatrixTranslation(&to, -centre.x, -centre.y, -centre.z);
    D3DXMatrixTranslation(&back, centre.x, centre.y, centre.z);
    return Product(Product(to, rotation), back);
}

// The turn that carries the unit vector from onto the unit vector to. Vectors that already agree
// give the identity; opposite ones a half turn about an axis across them.
D3DXMATRIX TurnOnto(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
    const float cosine = std::clamp(D3DXVec3Dot(&from, &to), -1.0f, 1.0f);
    D3DXVECTOR3 axis = Cross(from, to);
    D3DXMATRIX rotation;
    D3DXMatrixIdentity(&rotation);
    if (D3DXVec3Length(&axis) > 1e-6f) {
        D3DXMatrixRotationAxis(&rotation, &axis, std::acos(cosine));
    } else if (cosine < 0.0f) {
        const D3DXVECTOR3 other = std::fabs(from.y) < 0.9f ? D3DXVECTOR3(0.0f, 1.0f, 0.0f)
                                                           : D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        axis = Cross(from, other);
        D3DXMatrixRotationAxis(&rotation, &axis, std::numbers::pi_v<float>);
    }
    return rotation;
}

D3DXVECTOR3 BoxCentre(const BOUNDBOX& box) {
    return (box.m_Corner[0] + box.m_Corner[6]) * 0.5f;
}

// The stencil bits a mesh marks under its pixels: the height-map area it lies in (the nearest
// area ID on the way up from the mesh) while the height maps hold data, and a highlight (the
// nearest highlighted node on the way up) outside mirrors. Nothing when neither applies.
struct StencilMark {
    GLint bits = 0;
    GLuint writeMask = 0;
};
std::optional<StencilMark> MeshStencilMark(const CVYRShape& mesh, const CVYR& context) {
    int32_t area = -1;
    bool highlighted = false;
    for (const CVYRNode* node = &mesh; node != nullptr; node = node->GetParent()) {
        if (area == -1 && node->m_InsideHMapID != -1) {
            area = node->m_InsideHMapID;
        }
        if ((node->m_bShowBound && node->m_BoundType == kBoundStyleHighlight) ||
            node->m_ShowMode == kShowHighlighted) {
            highlighted = true;
        }
    }
    // Only a damaged file gives an area below -1; it is taken as no area.
    if (area < -1) {
        VYR_LOG_ERR("Shape %u: height-map area %d is no area", mesh.GetID(), area);
        area = -1;
    }
    const bool inReflection = context.m_ReflectionLevel > 0;
    highlighted = highlighted && !inReflection;
    const bool inArea = area >= 0 && context.m_bHMapDataValid;
    if (!highlighted && !inArea) {
        return std::nullopt;
    }
    StencilMark mark;
    if (inArea) {
        mark.bits = (area + 1) << (inReflection ? kMirrorLevelBits : 0);
        mark.writeMask = inReflection ? kAreaBitsInMirror : kAreaBits;
    }
    if (highlighted) {
        mark.bits |= static_cast<GLint>(kHighlightMark);
        mark.writeMask |= kHighlightMark;
    }
    return mark;
}

// Whether the outermost lamp above the node holds the light, its own or a child lamp's: a lamp's
// shape casts no shadow for the lamp's own light.
bool LampAboveHoldsLight(const CVYRNode& node, const CVYRLight* light) {
    const CVYRLamp* outermost = nullptr;
    for (const CVYRNode* above = node.GetParent(); above != nullptr; above = above->GetParent()) {
        if (const auto* lamp = dynamic_cast<const CVYRLamp*>(above)) {
            outermost = lamp;
        }
    }
    if (outermost == nullptr || light == nullptr) {
        return false;
    }
    std::vector<CVYRLight*> lights;
    outermost->GetDescendantLightList(lights);
    return std::find(lights.begin(), lights.end(), light) != lights.end();
}

}  // namespace

// ---- The walk ------------------------------------------------------------------------------

bool CVYRShape::InternalRender() {
    if (EndsWalkEarly()) {
        return true;
    }
    CVYR& context = *gpVYR;
    const RenderPass pass = context.m_Pass;
    if (pass == RenderPass::ShadowVolume) {
        return RenderShadowVolume();
    }
    if (pass == RenderPass::LightPortal) {
        return RenderLightPortal();
    }
    // A caster with a shadow of its own draws it itself, a lamp's shape throws no shadow of its
    // own light, and the ground the shadow falls on stays out.
    if (pass == RenderPass::ShadowTexture &&
        (m_bShadow || LampAboveHoldsLight(*this, context.m_pCurShadowLight) ||
         context.Sections().IsNodeInHMap(m_ShadowHMapID, GetID()))) {
        return true;
    }
    if (!m_bGeomRegistered) {
        return true;
    }

    CVYRMatrixStack& stack = context.m_MatrixStack;
    const NodeRenderScope visit(*this);
    if (!visit.InView()) {
        return true;
    }
    if (IsOutlined(pass)) {
        ++context.m_OutlineCount;
    }
    {
        const ScopedStackLevel own(stack);
        VerifyRenderSource();
        if (m_ShowMode != kShowHidden) {
            const bool transparent = m_bBlend || m_bKeyAlpha;
            if (pass != RenderPass::ShadowTexture && (transparent || !m_bGeomValid)) {
                context.AddNodeToTransShapeList(this);
            } else {
                const ScopedValue clipRect(context.m_ClipRect);
                if (m_bReflection && !m_bReflectionInherited && m_bReflectionDirty &&
                    pass != RenderPass::ShadowTexture) {
                    ComputeClipRect();
                }
                PreRenderShape();
                RenderShape();
            }
        }
    }
    return true;
}

void CVYRShape::VerifyRenderSource() {
    m_bGeomValid = true;
    if (GetGeometryPoolIdx() < 0) {
        m_bGeomValid = false;
    }
    TexturePool* textures = VYR_MeshPools().textures;
    for (const TextureSlot slot : {TextureSlot::Base, TextureSlot::Bump, TextureSlot::Env}) {
        bool& valid = SlotValid(slot);
        valid = true;
        if (!IsSlotInUse(slot)) {
            continue;
        }
        TEX_DESC& desc = Slot(slot);
        if (textures == nullptr) {
            valid = false;
        } else if (textures->GetID(desc.PoolIdx) != desc.TexID || desc.PoolIdx < 0) {
            desc.PoolIdx = textures->FindIdx(desc.TexID);
            valid = desc.PoolIdx >= 0;
        }
    }
}

// ---- One draw ------------------------------------------------------------------------------

bool CVYRShape::RenderShape() {
    CVYR& context = *gpVYR;
    const RenderPass pass = context.m_Pass;
    // Lit by its light map, baked by PreRenderShape, or by its active lights.
    if (!UsesLightMap()) {
        ActivateLight();
    }
    // A camera move dirties the bounds of billboards alone.
    if (context.m_bCameraChanged && !context.m_bStopRefreshBillboardMat && CalculateBillboard()) {
        ReportBoundChanged();
    }
    CVYRMatrixStack& stack = context.m_MatrixStack;
    stack.MultMatrixLocal(m_OriGeomMatrix);
    if (pass != RenderPass::ShadowTexture) {
        if (m_bBillboard) {
            stack.MultMatrix(m_BillboardMatrix);
        }
        if (context.m_bMirroring) {
            stack.MultMatrix(context.m_MirrorMat);
        }
    }

    if (pass == RenderPass::ShadowTexture) {
        RenderHMapShadowShape();
    } else {
        // The marks replace the stencil value under the mesh's pixels; the test keeps the
        // function and value mask in force, only its reference gains the marks.
        std::optional<gl::ScopedStencil> stencil;
        if (const std::optional<StencilMark> mark = MeshStencilMark(*this, context)) {
            GLint function = GL_ALWAYS;
            GLint reference = 0;
            GLint valueMask = 0xFF;
            glGetIntegerv(GL_STENCIL_FUNC, &function);
            glGetIntegerv(GL_STENCIL_REF, &reference);
            glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
            stencil.emplace(true);
            stencil->WriteMask(mark->writeMask)
                .Func(static_cast<GLenum>(function), reference | mark->bits,
                      static_cast<GLuint>(valueMask))
                .Op(GL_KEEP, GL_KEEP, GL_REPLACE);
        }
        RenderNormalShape();
    }
    if (!UsesLightMap()) {
        InactivateLight();
    }
    return true;
}

// ---- Billboards ----------------------------------------------------------------------------

bool CVYRShape::CalculateBillboard() {
    if (!m_bBillboard) {
        return false;
    }
    const CVYR& context = *gpVYR;
    const D3DXMATRIX camera = context.GetCameraMat();
    const D3DXVECTOR3 view = Normalised(D3DXVECTOR3(camera._31, camera._32, camera._33));
    const D3DXMATRIX top = context.m_MatrixStack.GetTop();
    D3DXVECTOR3 centre = BoxCentre(m_OrigBoundBox);
    D3DXVec3TransformCoord(&centre, &centre, &top);
    const D3DXMATRIX toWorld = Product(m_OriGeomMatrix, top);
    const D3DXVECTOR3 zAxis(0.0f, 0.0f, 1.0f);
    D3DXVECTOR3 front;
    D3DXVec3TransformNormal(&front, &zAxis, &toWorld);
    front = Normalised(front);
    if (m_BillboardType == 0) {
        const float angle = (VYR_Longitude(view) - VYR_Longitude(front)) * kDegreesToRadians;
        D3DXMATRIX rotation;
        D3DXMatrixRotationY(&rotation, angle);
        m_BillboardMatrix = RotationAbout(centre, rotation);
        m_fBillboardAngle = angle;
    } else {
        m_BillboardMatrix = RotationAbout(centre, TurnOnto(front, view));
    }
    return true;
}

D3DXMATRIX CVYRShape::GenerateFaceToLightMat() {
    const CVYR& context = *gpVYR;
    BOUNDBOX box = m_OrigBoundBox;
    VYR_BoundTransform(box, m_OrigBoundBox, context.m_MatrixStack.GetTop());
    const D3DXVECTOR3 centre = BoxCentre(box);
    D3DXVECTOR3 toLight(0.0f, 1.0f, 0.0f);
    if (context.m_bVirtualShadow) {
        toLight = -context.m_CurVirtualShadowDir;
    } else if (CVYRLight* shadowLight = context.m_pCurShadowLight; shadowLight != nullptr) {
        _D3DLIGHT9 light;
        shadowLight->GetD3DLightInWorldSpace(&light, true, nullptr);
        toLight = shadowLight->GetType() == _VYRLIGHTTYPE::Point
                      ? D3DXVECTOR3(light.Position) - centre
                      : -D3DXVECTOR3(light.Direction);
    }
    toLight = Normalised(toLight);
    D3DXVECTOR3 normal = Cross(Normalised(box.m_Corner[0] - box.m_Corner[1]),
                               Normalised(box.m_Corner[1] - box.m_Corner[5]));
    if (m_BillboardType == 0) {
        const D3DXMATRIX camera = context.GetCameraMat();
        const D3DXVECTOR3 view = Normalised(D3DXVECTOR3(camera._31, camera._32, camera._33));
        if (D3DXVec3Dot(&view, &toLight) < 0.0f) {
            normal = -normal;
        }
        const float angle = (VYR_Longitude(toLight) - VYR_Longitude(normal)) * kDegreesToRadians;
        D3DXMATRIX rotation;
        D3DXMatrixRotationY(&rotation, angle);
        return RotationAbout(D3DXVECTOR3(centre.x, 0.0f, centre.z), rotation);
    }
    return RotationAbout(centre, TurnOnto(Normalised(normal), toLight));
}

// ---- Texture matrices ----------------------------------------------------------------------

D3DXMATRIX& CVYRShape::GetTexMatrix(TEX_DESC& desc, D3DXMATRIX& out, bool texture2D) {
    out = VYR_ComputeTextureMatrix(desc, texture2D);
    desc.bDirty = 0;
    return out;
}

}  // namespace vyr
