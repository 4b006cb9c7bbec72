/*
 * Puts a node's matrix and lights in force for one visit.
 */
#include "vyr/node/render_scope.h"

#include "vyr/context/context.h"
#include "vyr/node/node.h"

namespace vyr {

NodeRenderScope::NodeRenderScope(CVYRNode& node) : m_Node(node), m_World(gpVYR->m_MatrixStack) {
    D3DXMATRIX matrix;
    gpVYR->m_MatrixStack.MultMatrixLocal(*node.GetMatrix(&matrix, true));
    // A shadow texture skips the view test, as casters outside the view still matter.
    m_bInView = gpVYR->m_Pass == RenderPass::ShadowTexture || node.Clip() != 0;
    if (m_bInView) node.AddLocalLightInRender();
}

NodeRenderScope::~NodeRenderScope() {
    if (m_bInView) m_Node.RemoveLocalLightInRender();
}

}  // namespace vyr
