/*
 * Classifies a texture by name alone, looking its extension up in a small table without opening
 * the file.
 */
#include "vyr/image/tex_file_type.h"

#include "vyr/util/file_name.h"

namespace vyr {

TexFileType VYR_GetTexFileType(const std::string& name) {
    struct Known {
        const char* ext;
        TexFileType type;
    };
    static constexpr Known kKnown[] = {{"bmp", TexFileType::Bmp},
                                       {"jpg", TexFileType::Jpg},
                                       {"tga", TexFileType::Tga},
                                       {"png", TexFileType::Png},
                                       {"dds", TexFileType::Dds}};
    const std::string ext = VYR_GetFileExt(name);
    for (const Known& known : kKnown) {
        // The match is exact, so ignoring case depends on VYR_GetFileExt returning lower case like
        // the table.
        if (ext == known.ext) return known.type;
    }
    return TexFileType::Unknown;
}

}  // namespace vyr
