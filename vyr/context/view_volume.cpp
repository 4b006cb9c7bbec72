/*
 * Takes a box's corners to clip space with one combined matrix and leaves their classification to
 * VYR_ClipMesh.
 */
#include "vyr/context/view_volume.h"

#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"

namespace vyr {

ClipResult VYR_Clip(const BOUNDBOX& box) {
    D3DXMATRIX toClip = gpVYR->m_MatrixStack.GetTop();
    if (gpVYR->m_bMirroring) {
        D3DXMatrixMultiply(&toClip, &toClip, &gpVYR->m_MirrorMat);
    }
    const D3DXMATRIX view = gpVYR->GetViewMat();
    D3DXMatrixMultiply(&toClip, &toClip, &view);
    const D3DXMATRIX rotation = gpVYR->GetRotateMatForDevice();
    D3DXMATRIX projection;
    // The device rotation acts after the view and before the projection.
    D3DXMatrixMultiply(&projection, &rotation, &gpVYR->m_DevProjMat);
    D3DXMatrixMultiply(&toClip, &toClip, &projection);
    D3DXVECTOR4 corners[BOUNDBOX::kCornerCount];
    for (int i = 0; i < BOUNDBOX::kCornerCount; ++i) {
        // Keeps w undivided, so corners behind the eye can still be told apart.
        D3DXVec3Transform(&corners[i], &box.m_Corner[i], &toClip);
    }
    return VYR_ClipMesh(corners);
}

}  // namespace vyr
