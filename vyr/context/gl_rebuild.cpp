#include "vyr/context/context.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// Depth first, the node before its children.
template <class Step>
void ForSubtree(CVYRNode& node, const Step& step) {
    step(node);
    for (const auto& child : node.Children()) ForSubtree(*child, step);
}

}  // namespace

bool CVYR::ReloadGLResource() {
    SaveGLStates();
    // Programs first: the textures are fitted through one of them.
    ReloadShader();
    ReloadGeometry();
    ReloadTexture();
    ReloadSpecularMaps();
    ReloadReflectionResources();
    ResetNodeGLResource(this);
    RestoreGLStates();
    VYR_LOG("ResetNodeGLResource completed.");
    return true;
}

bool CVYR::ReloadShader() {
    const bool built = InitShaders();
    // The pool sections keep the program that fits images for the next scene file: the one
    // they hold belonged to the lost context.
    if (m_pPoolSections != nullptr) m_pPoolSections->m_TexPixel = TexPixel();
    VYR_LOG("ReloadShader completed.");
    return built;
}

bool CVYR::ReloadGeometry() {
    m_GeomPool.RebuildGLResources(GeomDevice());
    VYR_LOG("ReloadGeometry completed.");
    return true;
}

bool CVYR::ReloadSpecularMaps() {
    m_SpecularMapPool.Rebuild();
    VYR_CHECK_GL_ERROR();
    return true;
}

bool CVYR::ResetNodeGLResource(CVYRNode* node) {
    if (node != nullptr) ForSubtree(*node, [](CVYRNode& each) { each.AbandonGLObjects(); });
    return true;
}

bool CVYR::ReleaseGLResource(CVYRNode* node) {
    if (node != nullptr) ForSubtree(*node, [](CVYRNode& each) { each.ReleaseGLObjects(); });
    return true;
}

}  // namespace vyr
