// The texture section of scene files (record tag 9), read and written side by side.
//
//   uint32 count, then per unit: int32 ID, int32 reference count, uint16 name length, the name,
//   uint32 reserved, uint8 normal-map flag, float32 normal-map scale, uint32 image length, the
//   image file's bytes.

#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "vyr/context/id_allocator.h"
#include "vyr/context/record_tags.h"
#include "vyr/context/texture_pool.h"
#include "vyr/context/texture_upload.h"
#include "vyr/io/file.h"
#include "vyr/io/records.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// Bytes of a unit with an empty name and an empty image: 4 + 4 + 2 + 4 + 1 + 4 + 4 = 23. The sum
// follows the fields that Save writes for each unit, so a field added there has to be added here
// too.
constexpr size_t kMinUnitBytes = 2 * sizeof(int32_t) + sizeof(uint16_t) + sizeof(uint32_t) +
                                 sizeof(uint8_t) + sizeof(float) + sizeof(uint32_t);

bool Refuse(io::Reader& reader, const char* what) {
    VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadTexturePool() => %s!", what);
    return reader.Fail();
}

}  // namespace

// Each unit is read, decoded, uploaded and stored before it joins the pool, so a failure part way
// leaves whole units behind and none half made.
bool TexturePool::Load(io::Reader& reader, const PoolLoad& load, const TexPixelProgram& texPixel) {
    if (!load.merge) {
        // Clear deletes the old textures, so their GL context must be current. A merging load
        // skips this block: the pool keeps its units, and the new images go after the records
        // already in the temporary file.
        Clear();
        // A temporary file that cannot be made leaves the textures without their sources: they
        // show, but cannot be rebuilt or saved.
        m_TempFile.Create();
    }
    uint32_t count = 0;
    if (!reader.ReadCount(count, kMinUnitBytes))
        return Refuse(reader, "The texture section is damaged");
    std::vector<uint8_t> image;
    for (uint32_t i = 0; i < count; ++i) {
        TEX_UNIT unit;
        bool normalMap = false;
        uint32_t imageLength = 0;
        // The chain stops at the first failed read, and its order is the file layout. Save writes
        // the same fields in the same order, so the two change together.
        if (!reader.Read(unit.ID) || !reader.Read(unit.RefCount) ||
            !reader.ReadPrefixedText<uint16_t>(unit.FileName) || !reader.Read(unit.Reserved) ||
            !reader.Read(normalMap) || !reader.Read(unit.NormalMapScale) ||
            !reader.ReadCount(imageLength, 1) || !reader.ReadBytes(image, imageLength)) {
            return Refuse(reader, "The texture section is cut short");
        }
        unit.bNormalMap = normalMap ? 1 : 0;
        // The type is not stored in the section. It comes from the name and must be set before the
        // decode, which picks its decoder by it.
        unit.FileType = VYR_GetTexFileType(unit.FileName);
        if (load.merge) {
            // A stored ID may already belong to a unit of the pool, so a merged unit gets a fresh
            // one. The pair of stored and new ID is recorded before unit.ID is overwritten, since
            // the stored one is gone afterwards.
            const std::optional<int32_t> id =
                VYR_TakeID(load.nextID, IDKind::Texture, "CVYR->LoadTexturePool()");
            if (!id) return reader.Fail();
            load.mapping.push_back({unit.ID, *id});
            unit.ID = *id;
        }
        if (!LoadTextureFromMem(image.data(), static_cast<int32_t>(image.size()), unit, texPixel)) {
            VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadTexturePool() => Can't load the texture %s!",
                        unit.FileName.c_str());
            return reader.Fail();
        }
        // A failed Append gives -1 and the load goes on with a texture that shows. Reading at a
        // negative offset is refused, so a later Save that marks this unit fails.
        unit.TmpFileOffset = m_TempFile.Append(image);
        m_Units.Append(std::move(unit));
        if (load.onEntryRead) load.onEntryRead();
    }
    VYR_CHECK_GL_ERROR();
    return true;
}

bool TexturePool::Save(io::Writer& writer, std::span<const uint8_t> referenced,
                       const SaveProgress& progress) const {
    // Tested before the record is begun, so that a temporary file that cannot be opened returns
    // false with the writer untouched.
    const io::UniqueFile source = io::OpenForReading(m_TempFile.Path());
    if (source == nullptr) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->SaveTexturePool() => Can't open the temporary file!");
        return false;
    }
    const std::span<const TEX_UNIT> units = m_Units.Units();
    // A pool index past the end of the marks counts as unmarked.
    const auto marked = [&](size_t index) {
        return index < referenced.size() && referenced[index] != 0;
    };
    io::RecordWriter<PoolTag> records(writer);
    const auto section = records.Begin(PoolTag::Textures);
    // The count stands before the units, so the marks are gone through twice with the same test.
    // With four units and the marks {1, 0, 1}, the count is 2 and units 0 and 2 follow.
    uint32_t count = 0;
    for (size_t i = 0; i < units.size(); ++i) count += marked(i) ? 1 : 0;
    writer.Write(count);

    std::vector<uint8_t> image;
    for (size_t i = 0; i < units.size() && writer.Ok(); ++i) {
        if (!marked(i)) continue;
        const TEX_UNIT& unit = units[i];
        // The name length is stored in 16 bits, so a name above 65535 bytes is refused here; the
        // cast below would otherwise cut its length and shift every field after it.
        if (unit.FileName.size() > std::numeric_limits<uint16_t>::max() ||
            !m_TempFile.Read(unit.TmpFileOffset, image)) {
            VYR_LOG_ERR("VYR ErrMsg: CVYR->SaveTexturePool() => Can't store the texture %s!",
                        unit.FileName.c_str());
            return writer.Fail();
        }
        writer.Write(unit.ID);
        writer.Write(unit.RefCount);
        writer.Write(static_cast<uint16_t>(unit.FileName.size()));
        writer.WriteText(unit.FileName);
        writer.Write(unit.Reserved);
        // Written as a bool, so any nonzero flag comes back from Load as 1.
        writer.Write(unit.bNormalMap != 0);
        writer.Write(unit.NormalMapScale);
        writer.Write(static_cast<uint32_t>(image.size()));
        writer.Write(image.data(), image.size());
        if (progress) {
            // Progress runs from 45 towards 80 by pool index, not by units written, and the cast
            // drops the fraction: four marked units report 45, 53, 62 and 71.
            progress(static_cast<int32_t>(45.0 + 35.0 * static_cast<double>(i) /
                                                     static_cast<double>(units.size())));
        }
    }
    records.End(section);
    return writer.Ok();
}

}  // namespace vyr
