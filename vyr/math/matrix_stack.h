#pragma once

#include <vector>

#include "vyr/math/matrix_types.h"

// The current model transform while the engine walks the node tree: a current matrix and the
// copies saved below it. Callers pop exactly as often as they push, on every path.
class CVYRMatrixStack {
public:
    CVYRMatrixStack();

    // Saves a copy of the current matrix; the current matrix is unchanged.
    void Push();
    // Restores the last saved matrix. With nothing saved the current matrix stays as it is.
    void Pop();
    vyr::D3DXMATRIX GetTop() const { return m_Top; }
    void LoadIdentity();
    void LoadMatrix(const vyr::D3DXMATRIX& mat) { m_Top = mat; }
    // Top = Top x mat: mat applies after the current transform. mat may be the top itself.
    void MultMatrix(const vyr::D3DXMATRIX& mat);
    void MultMatrixRight(const vyr::D3DXMATRIX& mat) { MultMatrix(mat); }
    // Top = mat x Top: mat applies first, in the local frame of the current transform; the
    // step that descends from a node to its child.
    void MultMatrixLocal(const vyr::D3DXMATRIX& mat);
    void MultMatrixLeft(const vyr::D3DXMATRIX& mat) { MultMatrixLocal(mat); }

private:
    vyr::D3DXMATRIX m_Top;
    std::vector<vyr::D3DXMATRIX> m_Saved;
};

namespace vyr {

// One level of a matrix stack: pushed at construction, popped on every way out of the scope.
class [[nodiscard]] ScopedStackLevel {
public:
    explicit ScopedStackLevel(CVYRMatrixStack& stack) : m_Stack(stack) { m_Stack.Push(); }
    ~ScopedStackLevel() { m_Stack.Pop(); }
    ScopedStackLevel(const ScopedStackLevel&) = delete;
    ScopedStackLevel& operator=(const ScopedStackLevel&) = delete;

private:
    CVYRMatrixStack& m_Stack;
};

}  // namespace vyr
