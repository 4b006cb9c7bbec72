// The context's geometry pool as the nodes reach it, and the pool sections over the pools.

#include <cstdio>
#include <memory>

#include "vyr/context/context.h"
#include "vyr/context/geometry_preparation.h"
#include "vyr/types/shape.h"

namespace vyr {

bool CVYR::GetGeomUnitFromGeomPool(int32_t index, GEOMETRY_UNIT& out) const {
    if (m_GeomPool.GetUnit(index, out)) {
        return true;
    }
    // While a file is read, meshes come before the pool section that holds their units.
    if (!m_bLoading) {
        std::printf(
            "VYR WarnMsg: CVYR->GetGeomUnitFromGeomPool() => Can't find the geometry unit of the "
            "current shape node!\n");
    }
    return false;
}

bool CVYR::CreateGLGeomRes(GEOMETRY_UNIT& unit) const {
    return GeometryPool::CreateGLResources(unit, GeomDevice());
}

HVYRRET CVYR::ProcessGeomForShadowVolume(GEOMETRY_UNIT& unit) {
    return vyr::ProcessGeomForShadowVolume(unit);
}

void CVYR::BuildNormals(GEOMETRY_UNIT& unit) {
    vyr::BuildNormals(unit);
}

void CVYR::CalculatePlane(GEOMETRY_UNIT& unit) {
    vyr::CalculatePlane(unit);
}

bool CVYR::SearchEdges(GEOMETRY_UNIT& unit) {
    return vyr::SearchEdges(unit);
}

HVYRRET CVYR::ProcessGeomForSubdivide(int32_t index, int32_t level) {
    const GEOMETRY_UNIT* before = m_GeomPool.At(index);
    if (before == nullptr) {
        return HVYRRET::Failed;
    }
    const int32_t oldLevel = before->SubdivLevel;
    const HVYRRET result = m_GeomPool.Subdivide(index, level, GeomDevice());
    const GEOMETRY_UNIT* after = m_GeomPool.At(index);
    // The set is shared: every mesh of the unit takes a level that was reached. A request that a
    // limit stopped short changes no factor, since files store the factors; the mesh that asked
    // remembers it instead (CVYRShape::GetGeomInfo).
    if (result != HVYRRET::Ok || after == nullptr || after->SubdivLevel == oldLevel) {
        return result;
    }
    const int32_t id = after->ID;
    for (size_t slot = 0; slot < m_NodeRegistry.Size(); ++slot) {
        auto* shape = dynamic_cast<CVYRShape*>(GetNodePtrByIdx(static_cast<int32_t>(slot)));
        if (shape != nullptr && shape->m_GeomID == id) {
            shape->m_SubdivideFactor = level;
        }
    }
    return result;
}

void CVYR::InstallPoolSections() {
    auto sections = std::make_unique<PoolSections>(m_GeomPool, m_TexPool, m_SoundPool);
    sections->m_Device = GeomDevice();
    sections->m_TexPixel = TexPixel();
    sections->SetHMapSections(&m_HMapSections);
    PoolSections* installed = sections.get();
    SetSceneSections(std::move(sections));
    m_pPoolSections = installed;
}

}  // namespace vyr
