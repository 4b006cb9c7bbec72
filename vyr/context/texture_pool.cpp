/*
 * Keeps textures as reference-counted units and the bytes of their source images in a temporary
 * file, so that the GL textures can be made again after a lost context. Registration by path or
 * offset only fetches the bytes and passes them to the overload that uploads the image, stores its
 * source and takes an ID, in that order. A unit's GL data is released by hand, so whatever drops a
 * unit must release it first.
 */
#include "vyr/context/texture_pool.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "vyr/context/id_allocator.h"
#include "vyr/context/texture_upload.h"
#include "vyr/gl/objects.h"
#include "vyr/io/file.h"
#include "vyr/util/file_name.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

int32_t TexturePool::FindIdx(int32_t id) const {
    return m_Units.FindIdx(id);
}

int32_t TexturePool::FindIdx(const std::string& fileName) const {
    const std::span<const TEX_UNIT> units = m_Units.Units();
    for (size_t i = 0; i < units.size(); ++i) {
        // Units store the name as VYR_GetFileName returned it, so the argument must have that form
        // to match. Of several units with one name the first is found.
        if (units[i].FileName == fileName) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t TexturePool::GetID(int32_t index) const {
    const TEX_UNIT* unit = m_Units.At(index);
    return unit != nullptr ? unit->ID : -1;
}

GLuint TexturePool::GetGLTex(int32_t index) const {
    const TEX_UNIT* unit = m_Units.At(index);
    // 0 is GL's own name for no texture, so the result can be bound even for a bad index.
    return unit != nullptr ? unit->GLTex : 0;
}

std::string TexturePool::GetFileName(int32_t index) const {
    const TEX_UNIT* unit = m_Units.At(index);
    return unit != nullptr ? unit->FileName : std::string();
}

int32_t TexturePool::GetOffsetInTempFile(int32_t index) const {
    const TEX_UNIT* unit = m_Units.At(index);
    return unit != nullptr ? unit->TmpFileOffset : -1;
}

bool TexturePool::AddRef(int32_t id) {
    TEX_UNIT* unit = m_Units.FindByID(id);
    if (unit == nullptr) return false;
    ++unit->RefCount;
    return true;
}

bool TexturePool::Remove(int32_t id) {
    TEX_UNIT* unit = m_Units.FindByID(id);
    if (unit == nullptr) return false;
    // Registration counts as the first reference: after one Register and one AddRef the second
    // Remove frees the unit. The release comes before Erase, which drops the unit and with it the
    // GL name.
    if (--unit->RefCount == 0) {
        VYR_ReleaseTextureData(*unit);
        m_Units.Erase(id);
    }
    return true;
}

int32_t TexturePool::Register(const std::string& name, std::span<const uint8_t> bytes,
                              int32_t& nextID, const TexPixelProgram& texPixel) {
    // The loader takes the length as int32_t, so a larger span must not reach the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return -1;
    }
    // Asked first, so that a texture refused for its ID is neither uploaded nor stored; taken
    // last, so that one refused for its image uses up no ID.
    if (!VYR_CanTakeID(nextID, IDKind::Texture, "CVYR->RegisterTexture()")) {
        return -1;
    }
    TEX_UNIT unit;
    unit.FileName = VYR_GetFileName(name);
    unit.FileType = VYR_GetTexFileType(unit.FileName);
    // Names are not looked up first: registering one file twice makes two units, each with its own
    // ID and one reference.
    unit.RefCount = 1;
    if (!LoadTextureFromMem(bytes.data(), static_cast<int32_t>(bytes.size()), unit, texPixel)) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->RegisterTexture() => Can't load the texture %s!",
                    unit.FileName.c_str());
        return -1;
    }
    // Stored only after the image has loaded, so refused images take no room in the temporary
    // file. From here on each failure must release the texture just uploaded.
    unit.TmpFileOffset = m_TempFile.Append(bytes);
    if (unit.TmpFileOffset < 0) {
        // Without its source the texture could be neither rebuilt nor saved.
        VYR_ReleaseTextureData(unit);
        return -1;
    }
    const std::optional<int32_t> id =
        VYR_TakeID(nextID, IDKind::Texture, "CVYR->RegisterTexture()");
    if (!id) {
        VYR_ReleaseTextureData(unit);
        return -1;
    }
    unit.ID = *id;
    return m_Units.Append(std::move(unit));
}

int32_t TexturePool::Register(const std::string& name, int32_t offset, int32_t& nextID,
                              const TexPixelProgram& texPixel) {
    std::vector<uint8_t> bytes;
    // An offset of 0 or more picks bytes already in the temporary file, and name then only labels
    // the unit. A negative offset reads the file called name, up to the size limit.
    const bool read = offset >= 0 ? m_TempFile.Read(offset, bytes)
                                  : ReadWholeFile(name, bytes, kMaxSourceImageBytes);
    if (!read) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->RegisterTexture() => Can't read the texture %s!",
                    name.c_str());
        return -1;
    }
    return Register(name, bytes, nextID, texPixel);
}

void TexturePool::Clear() {
    for (TEX_UNIT& unit : m_Units.Units()) VYR_ReleaseTextureData(unit);
    m_Units.Clear();
}

void TexturePool::Truncate(size_t count) {
    const std::span<TEX_UNIT> units = m_Units.Units();
    // With 5 units and a count of 3, units 3 and 4 are released; a count at or above the size
    // releases nothing.
    for (size_t index = count; index < units.size(); ++index) VYR_ReleaseTextureData(units[index]);
    m_Units.Truncate(count);
}

bool TexturePool::Reload(const TexPixelProgram& texPixel) {
    // Every name belongs to the lost context, also those of units that cannot be made again:
    // such a unit is left without a texture rather than with a name the new context may reuse.
    for (TEX_UNIT& unit : m_Units.Units()) unit.GLTex = 0;
    // Opened once for all units rather than once per texture.
    const io::UniqueFile file = io::OpenForReading(m_TempFile.Path());
    if (file == nullptr) {
        VYR_LOG_ERR("ReloadTexture: can't open temp file of texture!");
        return false;
    }
    // One unit that fails does not keep the others from being made.
    bool reloaded = true;
    std::vector<uint8_t> bytes;
    for (TEX_UNIT& unit : m_Units.Units()) {
        // The buffer is shared by all units. The loader runs only after a successful read, so a
        // unit never gets the bytes of the one before it.
        if (!TextureTempFile::Read(file.get(), unit.TmpFileOffset, bytes) ||
            !LoadTextureFromMem(bytes.data(), static_cast<int32_t>(bytes.size()), unit, texPixel)) {
            VYR_LOG_ERR("ReloadTexture()->Reload texture failed");
            unit.GLTex = 0;
            reloaded = false;
        }
    }
    if (reloaded) VYR_LOG("ReloadTexture completed.");
    // False can still mean that some textures were made. Units that failed keep their ID, index
    // and references, with 0 as texture.
    return reloaded;
}

}  // namespace vyr
