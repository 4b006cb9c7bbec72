/*
 * Keeps the current matrix outside the vector of saved copies, so loading or multiplying leaves
 * the saved ones untouched.
 */
#include "vyr/math/matrix_stack.h"

#include "vyr/math/matrix_functions.h"

using vyr::D3DXMATRIX;

CVYRMatrixStack::CVYRMatrixStack() {
    vyr::D3DXMatrixIdentity(&m_Top);
}

void CVYRMatrixStack::Push() {
    m_Saved.push_back(m_Top);
}

void CVYRMatrixStack::Pop() {
    // Calling back() on an empty vector is undefined, so a surplus Pop returns first.
    if (m_Saved.empty()) return;
    m_Top = m_Saved.back();
    m_Saved.pop_back();
}

void CVYRMatrixStack::LoadIdentity() {
    vyr::D3DXMatrixIdentity(&m_Top);
}

// The product goes through a temporary, so mat may be m_Top itself.
void CVYRMatrixStack::MultMatrix(const D3DXMATRIX& mat) {
    vyr::D3DXMatrixMultiply(&m_Top, &m_Top, &mat);
}

void CVYRMatrixStack::MultMatrixLocal(const D3DXMATRIX& mat) {
    vyr::D3DXMatrixMultiply(&m_Top, &mat, &m_Top);
}
