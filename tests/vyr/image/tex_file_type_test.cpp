/*
 * Checks that the texture format follows from the letters after the last dot, in upper or lower
 * case.
 */
#include "vyr/image/tex_file_type.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

// Without a dot the whole name is compared, so "png" is Png but "tex/wood" is Unknown.
TEST(TexFileType, NamesTheFormatByTheExtension) {
    const struct {
        const char* name;
        TexFileType type;
    } cases[] = {
        {"Wood.JPG", TexFileType::Jpg}, {"a.jpeg", TexFileType::Unknown},
        {"a.b.png", TexFileType::Png},  {"png", TexFileType::Png},
        {"x.dds", TexFileType::Dds},    {"/t/Stone.Bmp", TexFileType::Bmp},
        {"sky.tga", TexFileType::Tga},  {"tex/wood", TexFileType::Unknown},
        {"", TexFileType::Unknown},     {"a.png.gz", TexFileType::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(VYR_GetTexFileType(c.name), c.type) << c.name;
}

}  // namespace
}  // namespace vyr
