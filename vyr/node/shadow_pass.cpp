// The shadow pass (pass 2): each caster regenerates its shadow textures and meshes when its
// shadows changed, and blends them over the finished opaque image.

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/state.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/value_forms.h"
#include "vyr/node/node.h"
#include "vyr/types/light.h"
#include "vyr/types/light_block.h"
#include "vyr/types/shape_render.h"
#include "vyr/types/switch.h"
#include "vyr/util/clamped_sum.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

constexpr const char* kInvalidHMapMessage =
    "VYR WarnMsg: CVYRNode->EnableShadow() => Not valid HMap ID for HMap shadow!\n";
// The shadow mesh is drawn pulled toward the eye: it lies on the ground it darkens.
constexpr GLfloat kShadowOffsetFactor = -1.1f;
constexpr GLfloat kShadowOffsetUnits = -4.0f;
// The stencil bits that hold height-map areas; bit 7 is the outline counter's.
constexpr GLuint kHMapStencilMask = 0x7F;

// Polygon offset fill on or off with its factor and units; all three come back.
class [[nodiscard]] ScopedPolygonOffset {
public:
    ScopedPolygonOffset(GLfloat factor, GLfloat units) : ScopedPolygonOffset(true) {
        glPolygonOffset(factor, units);
    }
    explicit ScopedPolygonOffset(bool enable)
        : m_bSavedEnabled(glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE) {
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &m_SavedFactor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &m_SavedUnits);
        SetEnabled(enable);
    }
    ~ScopedPolygonOffset() {
        glPolygonOffset(m_SavedFactor, m_SavedUnits);
        SetEnabled(m_bSavedEnabled);
    }
    ScopedPolygonOffset(const ScopedPolygonOffset&) = delete;
    ScopedPolygonOffset& operator=(const ScopedPolygonOffset&) = delete;

private:
    static void SetEnabled(bool enable) {
        if (enable) {
            glEnable(GL_POLYGON_OFFSET_FILL);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }

    bool m_bSavedEnabled;
    GLfloat m_SavedFactor = 0.0f;
    GLfloat m_SavedUnits = 0.0f;
};

// Shadows are made again after a change, or after a camera move for a billboard that turns with
// the camera; never while the refresh is stopped or inside a reflection.
bool MayRegenerate(CVYRNode& node, const CVYR& context) {
    if (context.m_bStopRefreshHMapShadow || context.m_bMirroring) {
        return false;
    }
    return node.m_bShadowChanged || (context.m_bCameraChanged && node.IncludeAsymmetryBillboard());
}

// Draws one slot's shadow mesh under the identity (the mesh is in world space), or under the
// mirror matrix inside a reflection, with the stencil test as the caller set it.
void DrawShadowSlot(CVYRNode& node, CVYR& context, int slot) {
    const gl::ScopedColorMask colourMask(true, true, true, false);
    CVYRMatrixStack& stack = context.m_MatrixStack;
    const ScopedStackLevel level(stack);
    if (context.m_bMirroring) {
        stack.LoadMatrix(context.m_MirrorMat);
    } else {
        stack.LoadIdentity();
    }
    node.RenderHMapShadowMesh_ByShader(slot);
}

// Shadow types 0 and 3: one slot per shadow-casting light, each limited to the pixels of its own
// height map's ground through the stencil buffer.
void RenderHeightMapShadows(CVYRNode& node, CVYR& context) {
    const int32_t id = node.m_ShadowHMapID;
    if (id < 0 || context.HMap_GetIdxByID(id) < 0) {
        context.OutputErrMsg(kInvalidHMapMessage);
        return;
    }
    int32_t members = 0;
    if (!context.HMap_GetListSize(id, &members) || members == 0 ||
        !context.HMap_IsDataGenerated(id)) {
        return;
    }
    const bool regenerate = MayRegenerate(node, context);
    // The list is rebuilt before every regeneration, not only after a change: a light deleted
    // since the last one must not be reached through an old entry.
    if (node.m_bShadowChanged || regenerate) {
        node.AddLocalLightInRender();
        const std::vector<CVYRLight*> lights = context.m_CurLightList;
        node.RemoveLocalLightInRender();
        node.BuildActiveLightList(lights, node.m_ActiveLights);
        std::erase_if(node.m_ActiveLights, [](const ACTIVE_LIGHT& entry) {
            return !entry.pLight->DoesGenerateShadow();
        });
    }
    const int slots = std::clamp(
        std::min(static_cast<int>(node.m_ActiveLights.size()), context.m_MaxHMapShadowLights), 0,
        CVYRNode::kShadowSlots);
    const int32_t level = context.m_ReflectionLevel;
    const GLint reference = ((id + 1) << (level >= 1 ? 2 : 0)) | level;
    for (int slot = 0; slot < slots; ++slot) {
        if (regenerate) {
            const ScopedPolygonOffset noOffset(false);
            const ACTIVE_LIGHT& light = node.m_ActiveLights[static_cast<size_t>(slot)];
            node.GenerateHMapShadowTexture(slot, light);
            node.GenerateHMapShadowMesh(slot, light);
        }
        if (node.m_ShadowTex[slot]) {
            gl::ScopedStencil stencil(true);
            stencil.Func(GL_EQUAL, reference, kHMapStencilMask).Op(GL_KEEP, GL_KEEP, GL_KEEP);
            DrawShadowSlot(node, context, slot);
        }
    }
    if (regenerate) {
        node.m_bShadowChanged = false;
    }
}

// Shadow type 2: one slot on the node's own plane, drawn wherever the plane is seen.
void RenderVirtualShadow(CVYRNode& node, CVYR& context) {
    const bool regenerate = MayRegenerate(node, context);
    if (regenerate) {
        const ScopedPolygonOffset noOffset(false);
        node.GenerateVirtualShadowTexture();
        node.GenerateVirtualShadowMesh();
    }
    {
        const gl::ScopedStencil stencil(false);
        DrawShadowSlot(node, context, 0);
    }
    if (regenerate) {
        node.m_bShadowChanged = false;
    }
}

}  // namespace

// ---- Switches ------------------------------------------------------------------------------

bool CVYRNode::EnableShadow(bool on, int type, bool recursive, unsigned int hmapID, bool extra) {
    CVYR* context = gpVYR;
    if (context == nullptr) {
        return false;
    }
    if (context->m_bLoading) {
        context->OutputErrMsg(
            "VYR WarnMsg: CVYRNode->EnableShadow() => Could not call this function during "
            "loading a scene graph file!\n");
        return false;
    }
    const auto kind = static_cast<ShadowType>(type);
    if (on && (kind == ShadowType::HMap || kind == ShadowType::HMapInverted)) {
        // IDs beyond int32 name no height map.
        const auto id = static_cast<int32_t>(hmapID);
        if (context->HMap_GetIdxByID(id) < 0) {
            context->OutputErrMsg(kInvalidHMapMessage);
            return false;
        }
        m_ShadowHMapID = id;
    }
    if (m_NodeType == NodeType::Root || m_NodeType == NodeType::Water ||
        dynamic_cast<const CVYRLight*>(this) != nullptr) {
        context->OutputErrMsg(
            "VYR WarnMsg: CVYRNode->EnableShadow() => This node doesn't allow to enable HMap "
            "shadow!\n");
        return false;
    }
    if (m_bShadow == on && m_ShadowType == type) {
        return true;
    }
    for (int slot = 0; slot < kShadowSlots; ++slot) {
        m_ShadowTex[slot].Reset();
        m_ShadowVB[slot].Reset();
        m_ShadowIB[slot].Reset();
    }
    FreeShadowVolumeVB();
    m_ShadowType = type;
    SwitchShadowState(on, recursive, extra);
    ReportShadowChanged(0);
    return true;
}

void CVYRNode::SwitchShadowState(bool on, bool recursive, bool extra) {
    if (on != m_bShadow) {
        m_bShadow = on;
        m_bShadowChanged = true;
    }
    if (!on && recursive) {
        for (const auto& child : m_Children) {
            child->SwitchShadowState(false, true, extra);
        }
    }
}

bool CVYRNode::SetShadowType(int type) {
    m_ShadowType = type;
    return true;
}

bool CVYRNode::FreeShadowVolumeVB() {
    for (const auto& child : m_Children) {
        child->FreeShadowVolumeVB();
    }
    return true;
}

// ---- The pass ------------------------------------------------------------------------------

bool CVYRNode::RenderHMapShadow() {
    CVYR& context = *gpVYR;
    if (context.m_bLoading) {
        return true;
    }
    if (m_bShadow) {
        const auto type = static_cast<ShadowType>(m_ShadowType);
        if (type == ShadowType::HMap || type == ShadowType::HMapInverted) {
            RenderHeightMapShadows(*this, context);
        } else if (type == ShadowType::VirtualPlane) {
            RenderVirtualShadow(*this, context);
        }
    }
    AddLocalLightInRender();
    {
        CVYRMatrixStack& stack = context.m_MatrixStack;
        const ScopedStackLevel level(stack);
        D3DXMATRIX matrix;
        stack.MultMatrixLocal(*GetMatrix(&matrix, true));
        // In pass 2 each child runs its own shadows; of a switch only the active child.
        if (const auto* choice = dynamic_cast<const CVYRSwitch*>(this); choice != nullptr) {
            if (CVYRNode* active = choice->GetActiveChild(); active != nullptr) {
                active->InternalRender();
            }
        } else {
            for (const auto& child : m_Children) {
                child->InternalRender();
            }
        }
    }
    RemoveLocalLightInRender();
    return true;
}

bool CVYRNode::RenderHMapShadowMesh_ByShader(int slot) {
    if (slot < 0 || slot >= kShadowSlots || !m_ShadowTex[slot]) {
        return true;
    }
    const HMAP_SHADOW_MESH_DESC& mesh = m_HMapShadowMesh[slot];
    if (!m_ShadowVB[slot] || !m_ShadowIB[slot] || mesh.Columns < 2 || mesh.Rows < 2) {
        return true;
    }
    CVYR& context = *gpVYR;
    const int32_t program = context.m_HMapShadowProg;
    if (!context.IsProgramUsable(program, ProgramSlot::HMapShadow) ||
        !context.UseProgram(program)) {
        return true;
    }
    const D3DXMATRIX projection = Product(context.GetRotateMatForDevice(), context.m_DevProjMat);
    const D3DXMATRIX mvp =
        Product(Product(context.m_MatrixStack.GetTop(), context.GetViewMat()), projection);
    VYR_SetUniform(context, program, UniformId::MvpMatrix, mvp);
    VYR_SetUniform(context, program, UniformId::AlphaFactor, m_ShadowIntensity);
    VYR_SetUniform(context, program, UniformId::BaseTex, GLint{0});
    {
        const gl::ScopedTexture2D texture(GL_TEXTURE0, m_ShadowTex[slot].Get());
        // A shadow darkens what is drawn already and hides nothing drawn after it.
        const gl::ScopedBlend blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const gl::ScopedDepthWrite depthWrite(false);
        const ScopedPolygonOffset offset(kShadowOffsetFactor, kShadowOffsetUnits);
        const bool vertexArray = gl::Caps().vertexArrayObjects && m_ShadowVAO[slot];
        if (vertexArray) {
            gl::BindVertexArray(m_ShadowVAO[slot].Get());
        } else {
            gl::BindVertexArray(0);
            glBindBuffer(GL_ARRAY_BUFFER, m_ShadowVB[slot].Get());
            VYR_SetGLVertexAttrib(static_cast<uint32_t>(VertexFormat::HMapShadow));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ShadowIB[slot].Get());
        // One strip per pair of grid rows, 2 x columns 16-bit indices each.
        const auto stripLength = static_cast<GLsizei>(2 * mesh.Columns);
        for (int32_t row = 0; row + 1 < mesh.Rows; ++row) {
            const auto offsetBytes = static_cast<uintptr_t>(row) *
                                     static_cast<uintptr_t>(stripLength) * sizeof(uint16_t);
            glDrawElements(GL_TRIANGLE_STRIP, stripLength, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(offsetBytes));  // NOLINT
        }
        VYR_CHECK_GL_ERROR();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        gl::BindVertexArray(0);
        // After the vertex-array object, which keeps its own index binding.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    context.m_TriangleCount =
        VYR_ClampedSum(context.m_TriangleCount, int64_t{mesh.Rows - 1} * (mesh.Columns - 1) * 2);
    glUseProgram(0);
    return true;
}

}  // namespace vyr
