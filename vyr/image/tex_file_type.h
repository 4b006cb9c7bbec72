#pragma once

#include <cstdint>
#include <string>

namespace vyr {

// A texture's format named by its file's extension, with the codes the texture pool keeps.
enum class TexFileType : std::int32_t {
    Unknown = 0,  // "jpeg" included
    Bmp = 1,
    Jpg = 2,
    Tga = 3,
    Png = 4,
    Dds = 5,  // known, but no decoder takes it
};

// By the extension, case ignored; a name without a dot is its own extension ("png" is Png).
TexFileType VYR_GetTexFileType(const std::string& name);

}  // namespace vyr
