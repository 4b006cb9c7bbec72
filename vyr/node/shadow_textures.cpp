// Shadow textures: a caster's subtree drawn flat (pass 4), as seen straight onto the ground it
// falls on, into a small RGBA texture. Height-map shadows look down onto a horizontal plane at the
// ground height under the caster; virtual-plane shadows look along the plane's normal. Both then
// draw the same way: only the view, the projection and the colours differ.

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "vyr/context/context.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/colour_target.h"
#include "vyr/gl/state.h"
#include "vyr/gl/texture_prep.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/value_forms.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/node.h"
#include "vyr/types/light.h"
#include "vyr/types/light_block.h"
#include "vyr/types/shape.h"
#include "vyr/util/angles.h"
#include "vyr/util/bound_box.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/polygon.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

// Requested sides (from scene files) are brought into this range before they are rounded up to
// a power of two; textures are at most kMaxShadowTexSide texels a side.
constexpr int32_t kMaxRequestedSide = 2048;
constexpr int32_t kMaxShadowTexSide = 256;
// The eye above the ground (world units), and the depth range of the shadow projections.
constexpr float kEyeAboveGround = 10.0f;
constexpr float kNear = 1.0f;
constexpr float kFar = 1000.0f;
// Lights are at least this steep (degrees below the horizon).
constexpr float kMinDepression = -10.0f;
// The eye of a virtual-plane shadow stands this far off the plane.
constexpr float kVirtualEyeDistance = 50.0f;

struct Extent {
    D3DXVECTOR3 maximum;
    D3DXVECTOR3 minimum;
    D3DXVECTOR3 Centre() const { return (maximum + minimum) * 0.5f; }
};

// The extremes of the box's corners carried through m.
Extent CornersThrough(const BOUNDBOX& box, const D3DXMATRIX& m) {
    D3DXVECTOR3 corners[BOUNDBOX::kCornerCount];
    for (int i = 0; i < BOUNDBOX::kCornerCount; ++i) {
        D3DXVec3TransformCoord(&corners[i], &box.m_Corner[i], &m);
    }
    Extent extent{};
    VYR_GetMaxMinVtx(corners, BOUNDBOX::kCornerCount, extent.maximum, extent.minimum);
    return extent;
}

// The projection of points along direction onto the plane (direction need not be unit).
D3DXMATRIX FlattenOnto(const D3DXVECTOR3& direction, const D3DXPLANE& plane) {
    D3DXVECTOR4 light(direction.x, direction.y, direction.z, 0.0f);
    D3DXVec4Normalize(&light, &light);
    D3DXMATRIX shadow;
    D3DXMatrixShadow(&shadow, &light, &plane);
    return shadow;
}

// The caster's box in world space under the stack top (the parent's world matrix). A billboard
// turns toward the light; a group's billboards are turned the same way for the measure.
BOUNDBOX CasterWorldBox(CVYRNode& node, CVYR& context) {
    CVYRMatrixStack& stack = context.m_MatrixStack;
    const ScopedStackLevel level(stack);
    D3DXMATRIX matrix;
    stack.MultMatrixLocal(*node.GetMatrix(&matrix, true));
    BOUNDBOX box = node.m_BoundBox;
    if (auto* shape = dynamic_cast<CVYRShape*>(&node); shape != nullptr) {
        if (shape->m_bBillboard) {
            stack.MultMatrix(shape->GenerateFaceToLightMat());
            VYR_BoundTransform(box, shape->m_OrigBoundBox, stack.GetTop());
        } else {
            VYR_BoundTransform(box, node.m_BoundBox, stack.GetTop());
        }
        return box;
    }
    {
        const ScopedValue pass(context.m_Pass, RenderPass::ShadowTexture);
        {
            const ScopedStackLevel measure(stack);
            node.CalculateBound(true, true);
        }
        VYR_BoundTransform(box, node.m_BoundBox, stack.GetTop());
    }
    node.CalculateBound(true, true);
    return box;
}

// The direction the light shines on the point, or false when the point is beyond its reach.
// The second directional kind shines like the first.
bool LightDirectionAt(const ACTIVE_LIGHT& light, const D3DXVECTOR3& point, D3DXVECTOR3& out) {
    const _D3DLIGHT9& d = light.WorldLight;
    const D3DXVECTOR3 fromLight = point - D3DXVECTOR3(d.Position);
    switch (light.pLight->GetType()) {
        case _VYRLIGHTTYPE::Point:
            out = fromLight;
            return D3DXVec3Length(&fromLight) <= d.Range / 2.0f;
        case _VYRLIGHTTYPE::Spot:
            if (D3DXVec3Length(&fromLight) > d.Range / 2.0f) {
                return false;
            }
            out = Normalised(fromLight) + 3.0f * Normalised(D3DXVECTOR3(d.Direction));
            return true;
        case _VYRLIGHTTYPE::Directional:
        case _VYRLIGHTTYPE::Directional2: out = D3DXVECTOR3(d.Direction); return true;
    }
    return false;
}

// The caster and the colours it is drawn in.
struct CasterDraw {
    uint32_t clearArgb = 0;  // its RGB fills the texture, with alpha 0
    D3DXCOLOR caster{0.0f, 0.0f, 0.0f, 1.0f};
    bool bInvertAlpha = false;
};

CasterDraw ColoursFor(const CVYRNode& node, bool virtualPlane) {
    CasterDraw draw;
    if (!virtualPlane && static_cast<ShadowType>(node.m_ShadowType) == ShadowType::HMapInverted) {
        draw.clearArgb = node.m_ShadowColorAlt;
        draw.caster = D3DXCOLOR(node.m_ShadowColorAlt);
        draw.bInvertAlpha = true;
    } else {
        draw.clearArgb = node.m_ShadowColor;
        draw.caster = D3DXCOLOR(node.m_ShadowColor | 0xFF000000u);
    }
    return draw;
}

// A requested side as the texture's: a power of two from 2 to 256, within the device's limit.
int32_t ShadowTexSide(int32_t requested) {
    const int32_t side = MaxPowerOf2(std::clamp(requested, 1, kMaxRequestedSide));
    return std::min({side, kMaxShadowTexSide, std::max(gl::Caps().maxTextureSize, 2)});
}

// Draws the caster's subtree (the caster's own flag down meanwhile, so that it is drawn) in pass
// 4 under view and projection into a new texture for the slot. Every state the drawing reads is
// set here and put back afterwards, the bound framebuffer and the clear colour included. False,
// the slot left without a texture, when GL refused the texture or its framebuffer.
bool DrawCasterIntoTexture(CVYRNode& node, CVYR& context, int slot, const D3DXMATRIX& view,
                           const D3DXMATRIX& projection, const CasterDraw& colours) {
    const GLsizei width = ShadowTexSide(node.m_ShadowTexWidth);
    const GLsizei height = ShadowTexSide(node.m_ShadowTexHeight);
    // The edge is clear: clamped, it doesn't wrap round onto the far side of the shadow.
    gl::Texture texture = gl::CreateColourTarget(width, height);
    if (!texture) {
        return false;
    }
    const gl::Framebuffer framebuffer = gl::Framebuffer::Create();
    const gl::ScopedFramebuffer target(framebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Get(), 0);
    if (!framebuffer || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        VYR_CHECK_GL_ERROR();
        return false;
    }
    {
        const gl::ScopedDepthTest depthTest(false);
        const gl::ScopedStencil stencil(false);
        const gl::ScopedScissorTest scissor(false);
        const gl::ScopedBlend blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const gl::ScopedColorMask colourMask(true, true, true, true);
        const gl::ScopedCull cull(true, GL_BACK);
        const gl::ScopedFrontFace front(GL_CCW);
        const gl::ScopedViewport viewport(0, 0, width, height);
        const D3DXCOLOR clear(colours.clearArgb);
        const gl::ScopedClearColor clearColour(clear.r, clear.g, clear.b, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);

        const ScopedValue casterColour(context.m_ShadowCasterColor, colours.caster);
        const ScopedValue invert(context.m_bInvertShadowAlpha, colours.bInvertAlpha);
        // No z flip: the shadow view and projection take the device's place directly.
        const ScopedValue viewMatrix(context.m_ViewMat, view);
        const ScopedValue deviceProjection(context.m_DevProjMat, projection);
        const ScopedValue projectionMatrix(context.m_ProjMat, projection);
        const ScopedValue pass(context.m_Pass, RenderPass::ShadowTexture);
        const ScopedValue ownFlag(node.m_bShadow, false);
        node.InternalRender();
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    VYR_CHECK_GL_ERROR();
    node.m_ShadowTex[slot] = std::move(texture);
    return true;
}

bool IsSlot(int slot) {
    return slot >= 0 && slot < CVYRNode::kShadowSlots;
}

}  // namespace

bool CVYRNode::GenerateHMapShadowTexture(int slot, ACTIVE_LIGHT light) {
    if (!IsSlot(slot) || gpVYR == nullptr) {
        return false;
    }
    CVYR& context = *gpVYR;
    m_ShadowTex[slot].Reset();
    if (light.pLight == nullptr) {
        return true;
    }
    const ScopedValue shadowLight(context.m_pCurShadowLight, light.pLight);
    const BOUNDBOX box = CasterWorldBox(*this, context);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const D3DXVECTOR3 centre = CornersThrough(box, identity).Centre();
    float ground = 0.0f;
    if (!context.HMap_GetHeight(m_ShadowHMapID, ground, centre.x, centre.z)) {
        ground = 0.0f;
    }
    HMAP_SHADOW_MESH_DESC& desc = m_HMapShadowMesh[slot];
    desc.Height = ground;

    // The plane y = ground, facing down: (0, -1, 0, ground).
    const D3DXVECTOR3 p0(centre.x, ground, centre.z);
    const D3DXVECTOR3 p1(centre.x, ground, centre.z + 1.0f);
    const D3DXVECTOR3 p2(centre.x - 1.0f, ground, centre.z);
    D3DXPLANE plane;
    D3DXPlaneFromPoints(&plane, &p0, &p1, &p2);

    D3DXVECTOR3 direction;
    if (!LightDirectionAt(light, centre, direction)) {
        return true;
    }
    // A light that does not shine downwards casts no ground shadow.
    const float latitude = VYR_Latitude(direction);
    if (!(latitude < 0.0f)) {
        return true;
    }
    if (latitude > kMinDepression) {
        direction = VYR_SetLatitude(direction, kMinDepression);
    }
    const D3DXMATRIX flatten = FlattenOnto(direction, plane);
    const Extent flat = CornersThrough(box, flatten);
    const D3DXVECTOR3 middle = flat.Centre();
    // The texture sees m_ShadowProjScale times the flattened box, and the mesh covers just what
    // it sees: the shadow keeps its caster's size.
    const float seenWidth = (flat.maximum.x - flat.minimum.x) * m_ShadowProjScale;
    const float seenDepth = (flat.maximum.z - flat.minimum.z) * m_ShadowProjScale;
    if (!(seenWidth > 0.0f && seenDepth > 0.0f && std::isfinite(seenWidth * seenDepth))) {
        return true;
    }

    D3DXMATRIX projection;
    D3DXMatrixOrthoRH(&projection, seenWidth, seenDepth, kNear, kFar);
    // An eye above the ground looking straight down, x to the right and -z up the picture.
    const D3DXMATRIX eye(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                         middle.x, ground + kEyeAboveGround, middle.z, 1.0f);
    const D3DXMATRIX view = Product(flatten, InverseOrIdentity(eye));
    if (!DrawCasterIntoTexture(*this, context, slot, view, projection, ColoursFor(*this, false))) {
        return true;
    }
    desc.MaxCorner = D3DXVECTOR3(middle.x + seenWidth / 2.0f, ground, middle.z + seenDepth / 2.0f);
    desc.MinCorner = D3DXVECTOR3(middle.x - seenWidth / 2.0f, ground, middle.z - seenDepth / 2.0f);
    return true;
}

bool CVYRNode::GenerateVirtualShadowTexture() {
    if (gpVYR == nullptr) {
        return false;
    }
    CVYR& context = *gpVYR;
    m_ShadowTex[0].Reset();
    const ScopedValue virtualShadow(context.m_bVirtualShadow, true);
    const ScopedValue direction(context.m_CurVirtualShadowDir, m_VirtualShadowLightDir);
    const BOUNDBOX box = CasterWorldBox(*this, context);

    D3DXPLANE plane;
    D3DXPlaneNormalize(&plane, &m_VirtualShadowPlane);
    const D3DXVECTOR3 normal(plane.a, plane.b, plane.c);
    if (!(D3DXVec3Length(&normal) > 0.5f)) {
        return true;  // no plane to fall on
    }
    const D3DXMATRIX flatten = FlattenOnto(m_VirtualShadowLightDir, -plane);
    const Extent flat = CornersThrough(box, flatten);
    const D3DXVECTOR3 centre = flat.Centre();

    D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    if (std::fabs(std::fabs(D3DXVec3Dot(&up, &normal)) - 1.0f) < 0.000001f) {
        up = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    }
    D3DXVECTOR3 eye = centre + kVirtualEyeDistance * normal;
    D3DXMATRIX view;
    D3DXMatrixLookAtRH(&view, &eye, &centre, &up);
    const D3DXVECTOR3 across = Normalised(D3DXVECTOR3(view._11, view._12, view._13));
    const D3DXVECTOR3 upward = Normalised(D3DXVECTOR3(view._21, view._22, view._23));
    const float margin = (m_ShadowProjScale - 1.0f) * 0.25f;
    eye += across * ((flat.maximum.x - flat.minimum.x) * margin);
    eye -= upward * ((flat.maximum.y - flat.minimum.y) * margin);
    const D3DXVECTOR3 target = eye - kVirtualEyeDistance * normal;
    D3DXMatrixLookAtRH(&view, &eye, &target, &up);

    const Extent seen = CornersThrough(box, Product(flatten, view));
    const float seenWidth = (seen.maximum.x - seen.minimum.x) * m_ShadowProjScale;
    const float seenHeight = (seen.maximum.y - seen.minimum.y) * m_ShadowProjScale;
    if (!(seenWidth > 0.0f && seenHeight > 0.0f && std::isfinite(seenWidth * seenHeight))) {
        return true;
    }
    D3DXMATRIX projection;
    D3DXMatrixOrthoRH(&projection, seenWidth, seenHeight, kNear, kFar);

    // The plane's frame: x and y along the view's, z the plane's normal, no translation.
    const D3DXMATRIX toWorld = InverseOrIdentity(view);
    D3DXVECTOR3 frame[3] = {{0.0f, 0.0f, -kVirtualEyeDistance},
                            {8.0f, 0.0f, -kVirtualEyeDistance},
                            {8.0f, 8.0f, -kVirtualEyeDistance}};
    for (D3DXVECTOR3& point : frame) {
        D3DXVec3TransformCoord(&point, &point, &toWorld);
    }
    const D3DXMATRIX toFrame = VYR_GetCoordSysFrom3Vertice(frame[0], frame[1], frame[2]);
    m_VirtualShadowMatrix = InverseOrIdentity(toFrame);

    if (!DrawCasterIntoTexture(*this, context, 0, Product(flatten, view), projection,
                               ColoursFor(*this, true))) {
        return true;
    }
    // In the plane's frame the view's axes differ from the frame's by the eye's place alone: the
    // mesh covers what the texture sees, on the plane.
    D3DXVECTOR3 eyeInFrame;
    D3DXVec3TransformCoord(&eyeInFrame, &eye, &toFrame);
    D3DXVECTOR3 onPlane;
    D3DXVec3TransformCoord(&onPlane, &centre, &toFrame);
    HMAP_SHADOW_MESH_DESC& desc = m_HMapShadowMesh[0];
    desc.MaxCorner =
        D3DXVECTOR3(eyeInFrame.x + seenWidth / 2.0f, eyeInFrame.y + seenHeight / 2.0f, onPlane.z);
    desc.MinCorner =
        D3DXVECTOR3(eyeInFrame.x - seenWidth / 2.0f, eyeInFrame.y - seenHeight / 2.0f, onPlane.z);
    return true;
}

}  // namespace vyr
