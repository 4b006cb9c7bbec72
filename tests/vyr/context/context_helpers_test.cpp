/*
 * Checks the helpers that pick their input from the current context, a point list or a geometry
 * unit. The expected clip projection and frames come from the explicit overloads of the same
 * functions, so those tests cover which input is chosen and not the maths behind it. A tolerance
 * of 0 asks for equal results.
 */
#include "vyr/context/context_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/math_expect.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/util/polygon.h"
#include "vyr/util/projection.h"

namespace test {
namespace {

using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

TEST(ContextHelpers, TheClipPlaneProjectionIsTheContextsOwn) {
    vyr::CVYR context;
    D3DXMATRIX projection;
    vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 1.0f, 1.0f, 100.0f);
    context.SetProjMat(projection, false);
    D3DXMATRIX camera;
    vyr::D3DXMatrixTranslation(&camera, 0.0f, 2.0f, 0.0f);
    context.SetCameraMat(camera, 0, 0.0f, 0.0f);
    context.m_WorldClipPlane = vyr::D3DXPLANE(0.0f, 1.0f, 0.0f, -0.25f);
    const D3DXMATRIX expected =
        vyr::VYR_GetProjMatForClipPlane(context.m_WorldClipPlane, context.GetViewMat(),
                                        context.GetRotateMatForDevice(), context.m_DevProjMat);
    // The call without arguments works through the current context, which is this one, since
    // constructing a context makes it current.
    ExpectNear(vyr::VYR_GetProjMatForClipPlane(), expected, 0.0f);
}

TEST(ContextHelpers, AFrameFromAListSkipsPointsTooNearTheFirst) {
    CapturedLog log;
    const vyr::CVYR context;
    const std::vector<D3DXVECTOR3> points = {
        {0, 0, 0}, {0.05f, 0, 0}, {2, 0, 0}, {0.0f, 0.08f, 0}, {0, 3, 0}};
    // Points 1 and 3 lie 0.05 and 0.08 from the first, under the 0.1 limit, so the frame comes
    // from points 0, 2 and 4.
    ExpectNear(vyr::VYR_GetCoordSysFrom3Vertice(points.data(), 5),
               vyr::VYR_GetCoordSysFrom3Vertice(points[0], points[2], points[4]), 0.0f);
    EXPECT_FALSE(log.Contains("Can't find suitable vertices"));

    // All within 0.1 of the first but one: the first three, and a message.
    const std::vector<D3DXVECTOR3> close = {{0, 0, 0}, {0, 0, 0.05f}, {1, 0, 0}, {0, 0.01f, 0}};
    ExpectNear(vyr::VYR_GetCoordSysFrom3Vertice(close.data(), 4),
               vyr::VYR_GetCoordSysFrom3Vertice(close[0], close[1], close[2]), 0.0f);
    EXPECT_TRUE(log.Contains(
        "VYR_GetCoordSysFrom3Vertice: Can't find suitable vertices to generate coordinate "
        "system."));

    // Fewer than three points have no frame to fall back on.
    D3DXMATRIX identity;
    vyr::D3DXMatrixIdentity(&identity);
    // The count passed decides, not the five points behind the pointer.
    ExpectNear(vyr::VYR_GetCoordSysFrom3Vertice(points.data(), 2), identity, 0.0f);
}

TEST(ContextHelpers, TheUnitBoundsReadTheWeldedPositionsAlone) {
    vyr::GEOMETRY_UNIT unit;
    unit.ShadowVtxCount = 2;
    unit.ShadowVertices = vyr::SharedArray<vyr::D3DXVECTOR4>::Allocate(4);
    unit.ShadowVertices[0] = {1, 5, 0, 1};
    unit.ShadowVertices[1] = {2, 3, -1, 1};
    unit.ShadowVertices[2] = {9, 9, 9, 0};  // the extruded copies are not read
    unit.ShadowVertices[3] = {-9, -9, -9, 0};
    D3DXVECTOR3 max;
    D3DXVECTOR3 min;
    vyr::VYR_GetMaxMinVtx(unit, max, min);
    // Each component is taken by itself: x = 2 comes from the second vertex, y = 5 from the first.
    ExpectNear(max, D3DXVECTOR3(2, 5, 0), 0.0f);
    ExpectNear(min, D3DXVECTOR3(1, 3, -1), 0.0f);

    // A count beyond the array reads the array; none gives zeros.
    unit.ShadowVtxCount = 9;
    vyr::VYR_GetMaxMinVtx(unit, max, min);
    // The count of 9 is cut to the four entries, so the w = 0 copies are now scanned too and their
    // 9s win.
    ExpectNear(max, D3DXVECTOR3(9, 9, 9), 0.0f);
    unit.ShadowVtxCount = 0;
    vyr::VYR_GetMaxMinVtx(unit, max, min);
    // Both outputs still hold the previous call's values, so an empty unit has to overwrite them.
    ExpectNear(max, D3DXVECTOR3(0, 0, 0), 0.0f);
    ExpectNear(min, D3DXVECTOR3(0, 0, 0), 0.0f);
}

}  // namespace
}  // namespace test
