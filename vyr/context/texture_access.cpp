// The context's texture and specular-map pools as the nodes reach them.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "vyr/context/context.h"
#include "vyr/context/texture_upload.h"
#include "vyr/types/shape_desc.h"

namespace vyr {

namespace {

// Points desc at the unit registered at the index; false for a refused image.
bool TakeRegistered(const TexturePool& pool, int32_t index, TEX_DESC& desc) {
    // desc is left untouched for a refused image, so whatever it pointed at before still stands.
    if (index < 0) {
        return false;
    }
    // Both keys are kept: the pool's AddRef and Remove take the ID, its getters the index.
    desc.TexID = pool.GetID(index);
    desc.PoolIdx = index;
    return true;
}

}  // namespace

int32_t CVYR::GetTexOffsetInTempFile(int32_t index) const {
    const int32_t offset = m_TexPool.GetOffsetInTempFile(index);
    if (offset == -1) {
        std::printf("VYR ErrMsg: CVYR->GetTexOffsetInTempFile() => wrong Idx parameter!\n");
    }
    return offset;
}

bool CVYR::RegisterTexture(const std::string& name, TEX_DESC& desc, int32_t offset) {
    // The ID counter goes by reference, since the pool advances it. The pixel program is looked up
    // for each call, so no program name is held here between calls.
    const int32_t index = m_TexPool.Register(name, offset, m_NextTexID, TexPixel());
    return TakeRegistered(m_TexPool, index, desc);
}

bool CVYR::RegisterTexture(const std::string& name, const uint8_t* data, uint32_t size,
                           TEX_DESC& desc) {
    // Null with size 0 passes and becomes an empty span, which the pool refuses with -1. Null with
    // a size would make the pool read from a null pointer.
    if (data == nullptr && size != 0) {
        return false;
    }
    const int32_t index =
        m_TexPool.Register(name, std::span<const uint8_t>(data, size), m_NextTexID, TexPixel());
    return TakeRegistered(m_TexPool, index, desc);
}

bool CVYR::LoadTextureFromMem(const uint8_t* data, int32_t length, TEX_UNIT& unit) {
    return vyr::LoadTextureFromMem(data, length, unit, TexPixel());
}

int32_t CVYR::AddOriginTextureFileIntoTmpFile(const uint8_t* data, int32_t length) const {
    // A negative length has to stop here: cast to size_t it would describe an enormous span.
    if (length < 0 || (data == nullptr && length != 0)) {
        return -1;
    }
    return m_TexPool.TempFile().Append(std::span<const uint8_t>(data, static_cast<size_t>(length)));
}

TexPixelProgram CVYR::TexPixel() {
    TexPixelProgram texPixel;
    texPixel.program = m_Programs.Name(m_TexPixelProg);
    texPixel.baseTexLocation = GetUniformLocation(m_TexPixelProg, UniformId::BaseTex);
    texPixel.maxTextureSize = m_MaxTexSize;
    return texPixel;
}

}  // namespace vyr
