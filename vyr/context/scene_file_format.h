#pragma once

// The fixed blocks of a scene-graph file ("vyr", "vexm"): the 560-byte header and the icon
// descriptor behind it. Both are stored raw, little-endian.

#include <cstddef>
#include <cstdint>

#include "vyr/context/enums.h"
#include "vyr/io/reader.h"

namespace vyr {

struct VYR_FILE_HEADER {
    uint32_t dwFormat = 0;
    uint32_t dwVersion = 0;
    uint32_t dwHeaderSize = 0;
    uint32_t dwFileLength = 0;  // from the header's first byte to the end of the pool section
    uint32_t dwMagic = 0;
    uint32_t dwWord20 = 0;  // 1 when written
    uint32_t dwWord24 = 0;
    uint8_t bReserved = 0;
    uint8_t Pad29[3] = {};
    uint32_t dwReserved32 = 0;
    uint8_t Byte36 = 0;
    uint8_t Pad37[3] = {};
    uint32_t dwGeomOffset = 0;  // of the geometry record, counted from the end of the header
    uint32_t dwTexOffset = 0;   // of the texture record, likewise
    float fUserValue = 0.0f;
    uint8_t bIcon = 0;  // 1: an icon block follows the header
    uint8_t Unused53[475] = {};
    uint32_t dwReserved528 = 0;
    uint8_t Unused532[28] = {};
};
static_assert(sizeof(VYR_FILE_HEADER) == 560 && io::RawValue<VYR_FILE_HEADER>);
static_assert(offsetof(VYR_FILE_HEADER, dwMagic) == 16);
static_assert(offsetof(VYR_FILE_HEADER, bReserved) == 28);
static_assert(offsetof(VYR_FILE_HEADER, dwGeomOffset) == 40);
static_assert(offsetof(VYR_FILE_HEADER, fUserValue) == 48);
static_assert(offsetof(VYR_FILE_HEADER, bIcon) == 52);
static_assert(offsetof(VYR_FILE_HEADER, dwReserved528) == 528);

// The icon block's descriptor; its data (a whole JPEG or BMP file) follows it.
struct VYR_ICON_IMAGE_DESC {
    _VYR_IMG_FILE_FORMAT Format = _VYR_IMG_FILE_FORMAT::None;
    uint32_t DataSize = 0;  // bytes
    uint32_t Width = 0;     // pixels
    uint32_t Height = 0;
};
static_assert(sizeof(VYR_ICON_IMAGE_DESC) == 16 && io::RawValue<VYR_ICON_IMAGE_DESC>);

// What GetFileInfo reports of a header.
struct VYR_FILE_INFO {
    uint32_t dwFormat = 0;
    uint32_t dwVersion = 0;
    uint32_t dwFileLength = 0;
    uint8_t bReserved = 0;
    float fUserValue = 0.0f;
};

// Records of a node's tree: every child is at least its type word and one end record.
inline constexpr size_t kMinStoredNodeBytes = 12;
// Deeper trees are refused: the loader and every recursive walk stay far from the stack's end.
inline constexpr int kMaxTreeDepth = 512;

}  // namespace vyr
