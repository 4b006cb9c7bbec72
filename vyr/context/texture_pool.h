#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <span>
#include <string>

#include "vyr/context/id_pool.h"
#include "vyr/context/pool_load.h"
#include "vyr/context/texture_temp_file.h"
#include "vyr/context/texture_unit.h"
#include "vyr/gl/texture_prep.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"

namespace vyr {

// The context's texture pool: every texture once, with its source image kept in the texture
// temporary file. Mesh slots hold a unit's ID and a cached pool index, looked up again by ID
// when GetID(index) no longer gives their ID. GL thread; the pool deletes a unit's texture when
// the unit leaves it.
class TexturePool {
public:
    TexturePool() = default;
    // GL textures are not deleted here: Clear() them while their context is current.
    ~TexturePool() = default;
    TexturePool(const TexturePool&) = delete;
    TexturePool& operator=(const TexturePool&) = delete;

    TextureTempFile& TempFile() { return m_TempFile; }
    const TextureTempFile& TempFile() const { return m_TempFile; }

    // ---- Lookups (FindIdxFromTexPool, GetIDFromTexPool, ...) ----
    // -1 when none has it.
    int32_t FindIdx(int32_t id) const;
    int32_t FindIdx(const std::string& fileName) const;
    // -1, 0 or an empty name outside the pool.
    int32_t GetID(int32_t index) const;
    GLuint GetGLTex(int32_t index) const;
    std::string GetFileName(int32_t index) const;
    // -1 outside the pool (the caller prints the message).
    int32_t GetOffsetInTempFile(int32_t index) const;
    const TEX_UNIT* At(int32_t index) const { return m_Units.At(index); }
    size_t Size() const { return m_Units.Size(); }
    std::span<const TEX_UNIT> Units() const { return m_Units.Units(); }

    // ---- References ----
    bool AddRef(int32_t id);
    // At exactly 0 the texture is deleted and the unit leaves the pool; its record stays in the
    // temporary file. False when no unit has the ID.
    bool Remove(int32_t id);

    // ---- Registration of images given at run time (RegisterTexture) ----
    // Decodes and uploads the image, stores its bytes in the temporary file and appends a unit
    // named by the file name (without folders) with the next ID and one reference. Its pool
    // index, or -1 when the image cannot be decoded or stored (nothing is added).
    int32_t Register(const std::string& name, std::span<const uint8_t> bytes, int32_t& nextID,
                     const TexPixelProgram& texPixel);
    // The image from the file at the path (offset < 0), or from the temporary file's record at
    // the offset.
    int32_t Register(const std::string& name, int32_t offset, int32_t& nextID,
                     const TexPixelProgram& texPixel);

    // ---- GL objects ----
    // Deletes every texture and empties the pool (the temporary file stays).
    void Clear();
    // Deletes the textures of the units from the pool index count on and drops them; their
    // records stay in the temporary file.
    void Truncate(size_t count);
    // Every unit's ID becomes its pool index.
    void RenumberByIndex() { m_Units.RenumberByIndex(); }
    // After the GL context was lost: every unit's texture made again from its record in the
    // temporary file, read through one open file (the old names are forgotten). A unit whose
    // record cannot be read or decoded is left with no texture (0) and a log line, and the
    // others are still made; false when any failed or the file cannot be opened.
    bool Reload(const TexPixelProgram& texPixel);

    // ---- Scene-file section (record tag 9) ----
    // Reads the section's payload. Unless merging, the pool is emptied and the temporary file
    // made anew first. A cut or damaged section, or an image that cannot be decoded, ends it
    // with false: the units read before stay.
    bool Load(io::Reader& reader, const PoolLoad& load, const TexPixelProgram& texPixel);
    // Writes the record {9, length} with the marked units (one mark per pool index) and their
    // images from the temporary file. False, writing nothing, when the temporary file cannot be
    // opened; false too when a write failed or an image is missing.
    bool Save(io::Writer& writer, std::span<const uint8_t> referenced,
              const SaveProgress& progress = {}) const;

private:
    IdPool<TEX_UNIT> m_Units;
    TextureTempFile m_TempFile;
};

}  // namespace vyr
