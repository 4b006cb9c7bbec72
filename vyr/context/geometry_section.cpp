// The geometry section of scene files (record tag 7), read and written side by side.
//
//   uint32 count, then per unit: int32 ID, int32 reference count, uint32 FVF,
//   VERTEX_BUFFER_DESC, Size bytes of vertices, INDEX_BUFFER_DESC, Size bytes of indices,
//   uint8 shadow flag (files after 0x0009000B), and with the flag: uint32 N, 2N x float4
//   positions, uint32 M, M x 28-byte triangles.

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "vyr/context/geometry_pool.h"
#include "vyr/context/geometry_preparation.h"
#include "vyr/context/geometry_shadow.h"
#include "vyr/context/id_allocator.h"
#include "vyr/context/record_tags.h"
#include "vyr/io/records.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// The least a unit can take: the fixed fields without data.
constexpr size_t kMinUnitBytes =
    3 * sizeof(int32_t) + sizeof(VERTEX_BUFFER_DESC) + sizeof(INDEX_BUFFER_DESC);

// Reads count elements into a new array and hands it to out only once the whole read has
// succeeded; on failure out keeps what it had.
template <class T>
bool ReadShared(io::Reader& reader, SharedArray<T>& out, uint64_t count) {
    // Checked before memory is asked for, and by division so that a huge count cannot overflow:
    // with 100 bytes left and 28-byte elements, 3 pass and 4 are refused.
    if (count > reader.Remaining() / sizeof(T)) return reader.Fail();
    auto array = SharedArray<T>::AllocateForOverwrite(static_cast<size_t>(count));
    // An empty array is a valid result for count 0, so only a non-zero count makes a missing array
    // an error.
    if (count != 0 && !array) return reader.Fail();
    if (!reader.Read(array.data(), array.size_bytes())) return false;
    out = std::move(array);
    return true;
}

// The retired two-set formats load as their one-set forms: each vertex keeps its first bytes.
bool ConvertRetiredFormat(GEOMETRY_UNIT& unit) {
    uint32_t replacement = 0;
    if (unit.FVF == StoredFvf(VertexFormat::PositionNormalTex2)) {
        replacement = StoredFvf(VertexFormat::PositionNormalTex);
    } else if (unit.FVF == StoredFvf(VertexFormat::PositionNormalTex3Tangent)) {
        replacement = StoredFvf(VertexFormat::PositionNormalTexTangent);
    } else {
        // Other formats need no conversion, which counts as success.
        return true;
    }
    const int32_t stride = VYR_GetVtxSize(replacement);
    auto converted = SharedArray<uint8_t>::AllocateForOverwrite(static_cast<size_t>(unit.VtxCount) *
                                                                static_cast<size_t>(stride));
    if (unit.VtxCount != 0 && !converted) return false;
    for (int32_t v = 0; v < unit.VtxCount; ++v) {
        // Source and destination advance by different strides, the old one and the replacement's,
        // so unit.Stride must not change before this loop ends.
        std::memcpy(converted.data() + static_cast<size_t>(v) * stride,
                    unit.Vertices.data() + static_cast<size_t>(v) * unit.Stride,
                    static_cast<size_t>(stride));
    }
    unit.FVF = replacement;  // VBDesc.FVF keeps the stored code
    unit.Stride = stride;
    unit.Vertices = std::move(converted);
    // Save refuses a unit whose description claims more bytes than Vertices holds, so the size has
    // to follow the shortened array.
    unit.VBDesc.Size = static_cast<uint32_t>(unit.Vertices.size());
    return true;
}

// Logs the reason and fails the reader, so that callers can return the result directly. In a
// merge, once the new ID is assigned, the message names that one and not the ID in the file.
bool Refuse(io::Reader& reader, const char* what, int32_t id) {
    VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadGeometryPool() => %s!(GUID=%d)", what, id);
    return reader.Fail();
}

}  // namespace

// Reads the units one after another and appends each when it is complete. An error ends the load
// at once, with the units appended before it still in the pool; without merge the old contents are
// gone even if the count turns out unreadable.
bool GeometryPool::Load(io::Reader& reader, const PoolLoad& load, const GeometryDevice& device) {
    if (!load.merge) Clear();
    uint32_t count = 0;
    if (!reader.ReadCount(count, kMinUnitBytes)) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadGeometryPool() => The geometry section is damaged!");
        return false;
    }
    // Older files have no flag byte at all; reading one from them would shift every later field by
    // a byte.
    const bool hasShadowFlag = load.fileVersion > kVersionWithoutShadowFlag;
    for (uint32_t i = 0; i < count; ++i) {
        GEOMETRY_UNIT unit;
        int32_t storedRefCount = 0;
        if (!reader.Read(unit.ID) || !reader.Read(storedRefCount) || !reader.Read(unit.FVF)) {
            return Refuse(reader, "The geometry section is cut short", unit.ID);
        }
        unit.RefCount = storedRefCount;
        if (load.merge) {
            const std::optional<int32_t> id =
                VYR_TakeID(load.nextID, IDKind::Geometry, "CVYR->LoadGeometryPool()");
            if (!id) return reader.Fail();
            // The pair of stored and new ID lets the caller translate references that still use
            // the stored one.
            load.mapping.push_back({unit.ID, *id});
            unit.ID = *id;
        }

        unit.Stride = VYR_GetVtxSize(unit.FVF);
        // Also keeps the division by the stride below from dividing by zero.
        if (unit.Stride == 0) return Refuse(reader, "Unknown vertex format", unit.ID);
        if (!reader.Read(unit.VBDesc) || !ReadShared(reader, unit.Vertices, unit.VBDesc.Size)) {
            return Refuse(reader, "The vertex data is cut short", unit.ID);
        }
        // Counts whole vertices: 100 bytes at a stride of 32 give 3, and the 4 bytes left over
        // belong to none.
        unit.VtxCount = static_cast<int32_t>(unit.VBDesc.Size / static_cast<uint32_t>(unit.Stride));
        // Has to follow the vertex count, which it loops over, and precede the shadow data, which
        // is checked against positions found through the final stride.
        if (!ConvertRetiredFormat(unit)) return Refuse(reader, "Out of memory", unit.ID);

        if (!reader.Read(unit.IBDesc))
            return Refuse(reader, "The index data is cut short", unit.ID);
        const auto format = static_cast<_D3DFORMAT>(unit.IBDesc.Format);
        if (format != _D3DFORMAT::Index16 && format != _D3DFORMAT::Index32) {
            return Refuse(reader, "Unknown index format", unit.ID);
        }
        if (!ReadShared(reader, unit.Indices, unit.IBDesc.Size)) {
            return Refuse(reader, "The index data is cut short", unit.ID);
        }
        // Only logged: the unit goes on loading with its 32-bit indices.
        if (format != _D3DFORMAT::Index16 && !device.uintIndices) {
            VYR_LOG("VYR Error: index count(%d) exceed 65535!(GUID=%d)\n",
                    static_cast<int32_t>(unit.IBDesc.Size / 4), unit.ID);
        }

        unit.IdxFormat = format;
        unit.IdxSize = IndexSize(format);
        unit.IdxCount =
            static_cast<int32_t>(unit.IBDesc.Size / static_cast<uint32_t>(unit.IdxSize));
        unit.PrimCount = unit.IdxCount / 3;

        if (hasShadowFlag) {
            bool shadow = false;
            if (!reader.Read(shadow))
                return Refuse(reader, "The shadow data is cut short", unit.ID);
            unit.bShadowReady = shadow ? 1 : 0;
        }
        // Vertices, indices and their counts must be in place by now, because the reader compares
        // the stored triangles with them.
        if (unit.bShadowReady != 0 && !ReadShadowData(reader, unit)) {
            return Refuse(reader, "The shadow data is cut short", unit.ID);
        }
        // Comes before the plane and the GL resources, so that neither is made from a unit whose
        // indices or counts do not hold together.
        if (!IsGeometryUnitSound(unit)) {
            return Refuse(reader, "An index or triangle lies beyond the vertices", unit.ID);
        }
        // The plane is not part of the record, so it is worked out again; PrepareShadowData does
        // this itself for units that arrive without shadow data.
        if (unit.bShadowReady != 0) CalculatePlane(unit);

        CreateGLResources(unit, device);
        if (unit.bShadowReady != 1 && unit.IdxCount >= 1) PrepareShadowData(unit);
        m_Units.Append(std::move(unit));
        if (load.onEntryRead) load.onEntryRead();
    }
    VYR_CHECK_GL_ERROR();
    return true;
}

// Writes the units whose slot is marked in referenced; slots past the end of that span count as
// unmarked.
bool GeometryPool::Save(io::Writer& writer, std::span<const uint8_t> referenced,
                        const SaveProgress& progress) const {
    io::RecordWriter<PoolTag> records(writer);
    const auto section = records.Begin(PoolTag::Geometry);
    const std::span<const GEOMETRY_UNIT> units = m_Units.Units();
    const auto marked = [&](size_t index) {
        return index < referenced.size() && referenced[index] != 0;
    };
    // The count stands before the units in the record, so it takes a pass of its own with the same
    // test as the writing loop.
    uint32_t count = 0;
    for (size_t i = 0; i < units.size(); ++i) count += marked(i) ? 1 : 0;
    writer.Write(count);

    for (size_t i = 0; i < units.size() && writer.Ok(); ++i) {
        if (!marked(i)) continue;
        const GEOMETRY_UNIT& unit = units[i];
        const uint64_t indexBytes =
            static_cast<uint64_t>(std::max(unit.IdxCount, 0)) * static_cast<uint64_t>(unit.IdxSize);
        const bool shadow = unit.bShadowReady != 0;
        // Checked before any field of this unit is written, since the sizes in the descriptions
        // tell a reader how many bytes follow.
        if (unit.VBDesc.Size > unit.Vertices.size() || indexBytes > unit.Indices.size() ||
            indexBytes > std::numeric_limits<uint32_t>::max() ||
            (shadow && !IsShadowDataSound(unit))) {
            VYR_LOG_ERR(
                "VYR ErrMsg: CVYR->SaveGeometryPool() => The geometry unit is damaged!(GUID=%d)",
                unit.ID);
            return writer.Fail();
        }
        // Readers take the index format and the index count from the description.
        INDEX_BUFFER_DESC indexDesc = unit.IBDesc;
        indexDesc.Format = static_cast<uint32_t>(unit.IdxFormat);
        // The size follows from the count in use: 300 indices of 16 bits give 600, whatever the
        // unit's own description says.
        indexDesc.Size = static_cast<uint32_t>(indexBytes);

        writer.Write(unit.ID);
        writer.Write(unit.RefCount);
        writer.Write(unit.FVF);
        writer.Write(unit.VBDesc);
        writer.Write(unit.Vertices.data(), unit.VBDesc.Size);
        writer.Write(indexDesc);
        writer.Write(unit.Indices.data(), static_cast<size_t>(indexBytes));
        writer.Write(shadow);
        if (shadow) WriteShadowData(writer, unit);
        if (progress) {
            // This section covers 10 up to just under 45: slot 50 of 100 reports 27. Skipped slots
            // advance the value too, as i runs over the whole pool.
            progress(static_cast<int32_t>(10.0 + 35.0 * static_cast<double>(i) /
                                                     static_cast<double>(units.size())));
        }
    }
    records.End(section);
    return writer.Ok();
}

}  // namespace vyr
