// Draws the glyphs of a scalable face into one picture and writes the description that the 2D
// layer's bitmap font reads (platform/ui/bitmap_font.h).
//
//   make_bitmap_font FACE.ttf PIXELS OUT.fnt
//
// The picture is written beside the description, named after it with ".png". Glyphs are white
// with a dark outline of one pixel, so that text reads over light and dark models alike; the
// colour a label is given multiplies the white. Pixels are straight (not premultiplied) alpha,
// and the fully transparent ones carry the outline's colour, so that filtering at a scale other
// than 1 darkens no edge.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Printable ASCII, and the Latin-1 letters and signs that file names may carry.
std::vector<char32_t> Repertoire() {
    std::vector<char32_t> codes;
    for (char32_t code = 0x20; code <= 0x7E; ++code) codes.push_back(code);
    for (char32_t code = 0xA0; code <= 0xFF; ++code) codes.push_back(code);
    return codes;
}

constexpr int kOutline = 1;         // pixels on each side of a glyph's coverage
constexpr int kGap = 2;             // transparent pixels between glyphs in the picture
constexpr int kPictureWidth = 256;  // a power of two; the height is the next one that fits
constexpr std::array<std::uint8_t, 3> kInk{255, 255, 255};
constexpr std::array<std::uint8_t, 3> kOutlineColour{16, 22, 30};
constexpr float kOutlineOpacity = 0.75F;

struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;  // row-major, 0 to 1
    float at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0F;
        return alpha[static_cast<size_t>(y) * width + x];
    }
};

struct Glyph {
    char32_t code = 0;
    Coverage ink;  // grown by the outline on each side
    int left = 0;  // from the pen to the picture's left edge
    int top = 0;   // from the line's top to the picture's top edge
    int advance = 0;
    int x = 0;  // place in the atlas
    int y = 0;
};

// RGBA, straight alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The glyph's coverage with the outline composited under it.
Picture Compose(const Coverage& ink) {
    Picture out{ink.width, ink.height, std::vector<std::uint8_t>(ink.alpha.size() * 4)};
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            // A round pen of radius one pixel: diagonal neighbours count a little less.
            float ring = 0.0F;
            for (int dy = -kOutline; dy <= kOutline; ++dy) {
                for (int dx = -kOutline; dx <= kOutline; ++dx) {
                    const float weight = dx != 0 && dy != 0 ? 0.55F : 1.0F;
                    ring = std::max(ring, weight * ink.at(x + dx, y + dy));
                }
            }
            const float a = ink.at(x, y);
            const float b = ring * kOutlineOpacity * (1.0F - a);
            const float total = a + b;
            std::uint8_t* pixel = &out.rgba[(static_cast<size_t>(y) * ink.width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const float value = total > 0.0F ? (kInk[c] * a + kOutlineColour[c] * b) / total
                                                 : static_cast<float>(kOutlineColour[c]);
                pixel[c] = static_cast<std::uint8_t>(std::lround(value));
            }
            pixel[3] = static_cast<std::uint8_t>(std::lround(std::min(total, 1.0F) * 255.0F));
        }
    }
    return out;
}

bool WritePng(const std::string& path, const Picture& picture) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const std::unique_ptr<FILE, int (*)(FILE*)> closer(file, &std::fclose);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports its failures by a long jump; nothing with a destructor lives below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, &picture.rgba[static_cast<size_t>(y) * picture.width * 4]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "make_bitmap_font: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: make_bitmap_font FACE.ttf PIXELS OUT.fnt");
    const std::string facePath = argv[1];
    const std::string_view sizeText = argv[2];
    const std::string descriptionPath = argv[3];
    int pixels = 0;
    const auto parsed = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), pixels);
    if (parsed.ec != std::errc() || pixels < 4 || pixels > 128) return Fail("bad pixel size");
    if (!descriptionPath.ends_with(".fnt")) return Fail("the description must end in .fnt");
    const std::string picturePath = descriptionPath.substr(0, descriptionPath.size() - 4) + ".png";
    const std::string pictureName = picturePath.substr(picturePath.rfind('/') + 1);

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return Fail("FreeType does not start");
    const std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> libraryOwner(library,
                                                                                 &FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0)
        return Fail("cannot read " + facePath);
    const std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> faceOwner(face, &FT_Done_Face);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) return Fail("bad size");

    // Metrics in 26.6 fixed point, rounded to whole pixels.
    const int ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    int lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);

    std::vector<Glyph> glyphs;
    for (const char32_t code : Repertoire()) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0) continue;
        // Light hinting keeps the shapes and snaps only vertically: crisp at 16 pixels.
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) {
            return Fail("cannot draw code " + std::to_string(code));
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph glyph;
        glyph.code = code;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (bitmap.width > 0 && bitmap.rows > 0) {
            Coverage& ink = glyph.ink;
            ink.width = static_cast<int>(bitmap.width) + 2 * kOutline;
            ink.height = static_cast<int>(bitmap.rows) + 2 * kOutline;
            ink.alpha.assign(static_cast<size_t>(ink.width) * ink.height, 0.0F);
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const unsigned char* source =
                    bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    ink.alpha[(row + kOutline) * ink.width + column + kOutline] =
                        static_cast<float>(source[column]) / 255.0F;
                }
            }
            glyph.left = slot->bitmap_left - kOutline;
            glyph.top = ascender - slot->bitmap_top - kOutline;
        }
        glyphs.push_back(std::move(glyph));
    }

    // A line holds every glyph with its outline, so that a label's size encloses all its ink
    // and nothing drawn spills into a clipped neighbour: accents above the ascender move the
    // baseline down, and low descenders lengthen the line.
    int highest = 0;
    int lowest = 0;
    for (const Glyph& glyph : glyphs) {
        if (glyph.ink.width == 0) continue;
        highest = std::min(highest, glyph.top);
        lowest = std::max(lowest, glyph.top + glyph.ink.height);
    }
    for (Glyph& glyph : glyphs) {
        if (glyph.ink.width != 0) glyph.top -= highest;
    }
    lineHeight = std::max(lineHeight, lowest - highest);

    // Shelves in code order: rows of glyphs of the line's height.
    int x = kGap;
    int y = kGap;
    int shelf = 0;
    for (Glyph& glyph : glyphs) {
        if (glyph.ink.width == 0) continue;
        if (glyph.ink.width + 2 * kGap > kPictureWidth) return Fail("a glyph is too wide");
        if (x + glyph.ink.width + kGap > kPictureWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.ink.width + kGap;
        shelf = std::max(shelf, glyph.ink.height);
    }
    int height = 1;
    while (height < y + shelf + kGap) height *= 2;

    Picture atlas{kPictureWidth, height, std::vector<std::uint8_t>(kPictureWidth * height * 4)};
    for (size_t i = 0; i < atlas.rgba.size(); i += 4) {
        std::copy(kOutlineColour.begin(), kOutlineColour.end(), atlas.rgba.begin() + i);
    }
    for (const Glyph& glyph : glyphs) {
        if (glyph.ink.width == 0) continue;
        const Picture drawn = Compose(glyph.ink);
        for (int row = 0; row < drawn.height; ++row) {
            std::copy_n(
                &drawn.rgba[static_cast<size_t>(row) * drawn.width * 4], drawn.width * 4,
                &atlas.rgba[(static_cast<size_t>(glyph.y + row) * atlas.width + glyph.x) * 4]);
        }
    }
    if (!WritePng(picturePath, atlas)) return Fail("cannot write " + picturePath);

    std::ofstream description(descriptionPath, std::ios::binary);
    description << "# " << face->family_name << " " << face->style_name << ", " << pixels
                << " pixels, with an outline of " << kOutline << " pixel\n";
    description << "font picture=" << pictureName << " line=" << lineHeight << "\n";
    for (const Glyph& glyph : glyphs) {
        description << "glyph code=" << static_cast<std::uint32_t>(glyph.code) << " x=" << glyph.x
                    << " y=" << glyph.y << " width=" << glyph.ink.width
                    << " height=" << glyph.ink.height << " left=" << glyph.left
                    << " top=" << glyph.top << " advance=" << glyph.advance << "\n";
    }
    description.close();
    if (!description) return Fail("cannot write " + descriptionPath);
    std::printf("%zu glyphs, line %d, picture %d x %d\n", glyphs.size(), lineHeight, atlas.width,
                atlas.height);
    return 0;
}
