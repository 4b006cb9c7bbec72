#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vyr/math/types.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace vyr {

// One smoke particle, 48 bytes, stored raw in the smoke's particle record.
struct smoke_frame {
    D3DXVECTOR3 Offset{0.0f, 0.0f, 0.0f};  // current offset from the node
    D3DXVECTOR3 Jitter{0.0f, 0.0f, 0.0f};  // random spread added to the direction
    float Size = 0.0f;
    float Phase = 0.0f;                            // life position in [0, 1]
    float Reserved[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // travels with the particle, read by nothing
};
static_assert(sizeof(smoke_frame) == 48 && offsetof(smoke_frame, Size) == 24 &&
              offsetof(smoke_frame, Reserved) == 32 && kIsRawRecord<smoke_frame>);

// A smoke node: an object and a blended, alpha-tested billboard mesh at once, with particles that
// rise along a direction with random spread. It draws nothing (its RenderShape is empty), so the
// mesh passes may queue or visit it without issuing geometry; it is still loaded, saved, copied
// and bounded like any mesh, and its particles are stored in scene files. A leaf.
//
// The groups below name the source file under vyr/types/ that holds them.
class CVYRSmoke : public CVYRObj, public CVYRShape {
public:
    // ---- Life cycle and particles: smoke.cpp --------------------------------------------------
    // Empty: no particles until a record or SetProperty gives them.
    CVYRSmoke();
    // Colour keeps its low 24 bits; 30 particles rising along (0, 0.4 x size, 0) every 25 ms.
    CVYRSmoke(float size, uint32_t color);
    // With a texture for the base slot, registered with the context's texture pool.
    CVYRSmoke(float size, const std::string& texture);
    ~CVYRSmoke() override;

    // Type code 5, a leaf, and the mesh part set up as a blended, alpha-tested billboard.
    void SetInitValue();
    // Replaces the particles: count of them, phases spread over [0, 1), fresh jitter.
    bool SetProperty(float dx, float dy, float dz, int32_t count, float interval);
    // One particle step when more than m_fInterval ms of processor time have passed; the first
    // call only starts the clock.
    void Update();

    // A smoke draws nothing, so a light change has nothing to redo.
    bool RenderShape() override { return true; }
    void ReportLightChanged() override {}
    // Its GL objects and pool references go with the smoke itself.
    bool DeleteDeviceObjects() override { return true; }
    // The node part's: the mesh part's drops a light map that a smoke never bakes.
    bool InvalidateDeviceObjects() override;

    // ---- Scene-file record and copy: smoke_records.cpp ----------------------------------------
    bool SaveLocalData(io::Writer& writer) override;
    bool LoadLocalData(io::Reader& reader) override;
    // The node's list, the mesh's, the object's (only its end record), then the smoke's.
    bool SaveEntireData(io::Writer& writer) override;
    bool LoadEntireData(io::Reader& reader) override;
    CVYRNode* InternalClone(bool withGeometry) override;
    void CloneData(CVYRSmoke* target) const;

    // ---- Data ----------------------------------------------------------------------------------
    std::string m_TexName;  // the texture given to the constructor, once registered
    float m_fSize = 0.0f;   // not stored in files
    bool m_bFirstUpdate = true;
    int32_t m_LastUpdateTime = 0;  // ms of processor time
    D3DXVECTOR3 m_Direction{0.0f, 0.0f, 0.0f};
    float m_fStartSize = 0.01f;
    float m_fGrowRate = 1.0f;
    // The particle count the record stores; always the list's length.
    int32_t m_FrameCount = 0;
    float m_fInterval = 0.0f;  // ms between two particle steps
    std::vector<smoke_frame> m_Frames;
    uint32_t m_SmokeColor = 0x00FFFFFF;  // 0x00RRGGBB

private:
    template <class Records>
    void DescribeRecords(Records& records);
};

}  // namespace vyr
