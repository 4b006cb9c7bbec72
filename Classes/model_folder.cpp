#include "Classes/model_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <new>
#include <span>
#include <system_error>

#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"
#include "vyr/context/context.h"
#include "vyr/image/decoders.h"
#include "vyr/util/file_name.h"
#include "vyr/util/log.h"

namespace {

namespace fs = std::filesystem;

// The scene file's header and the icon's descriptor stand ahead of the icon's bytes.
constexpr uintmax_t kIconDataOffset = 560 + sizeof(vyr::VYR_ICON_IMAGE_DESC);
constexpr float kGap = 20.0f;
constexpr float kColumnStep = kCellWidth + kGap;
constexpr float kRowStep = 210.0f;
constexpr float kFirstRowBelowTop = 200.0f;  // the icons' centres, at the design's size
constexpr float kLabelBelowIcon = 100.0f;
// Below a row's icon centre, the lower edge of its name: the label's centre and half a line.
constexpr float kNameBottomBelowIcon = kLabelBelowIcon + 20.0f;
// At each side, the page arrows (64 points wide, 10 from the edge) and a gap: at the design's
// width the four columns fill exactly what is left.
constexpr float kSideRoom = 82.0f;
constexpr float kBottomRoom = 10.0f;
constexpr float kBelowBar = 20.0f;   // between the top bar and the first row
constexpr double kFrameScale = 1.1;  // of a cell

struct FreeDeleter {
    void operator()(uint8_t* pixels) const { std::free(pixels); }
};

std::shared_ptr<platform::Texture> Packaged(const char* name) {
    return platform::Texture::fromFile(name);
}

ModelIcon Unusable() {
    return {Packaged("wrong_file.png"), false};
}

}  // namespace

std::optional<std::vector<std::string>> ScanModelFolder(
    const std::string& folder, std::span<const std::string_view> extensions, std::string* error) {
    std::error_code code;
    fs::directory_iterator entries(folder, code);
    if (code) {
        if (error != nullptr) *error = code.message();
        return std::nullopt;
    }
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (std::find(extensions.begin(), extensions.end(), vyr::VYR_GetFileExt(name)) ==
            extensions.end()) {
            continue;
        }
        // The entry itself, never what a link points at.
        const fs::file_status status = entry.symlink_status(code);
        if (code || !fs::is_regular_file(status)) continue;
        const std::string path = folder + name;
        const uintmax_t size = entry.file_size(code);
        if (code) continue;
        if (size == 0) {
            vyr::VYR_LOG("file: %s size = %d)", path.c_str(), 0);
            if (fs::remove(entry.path(), code)) vyr::VYR_LOG("remove file successful!");
            continue;
        }
        files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

ModelIcon MakeModelIcon(vyr::CVYR& context, const std::string& path) {
    if (vyr::VYR_GetFileExt(path) == "pcd") return {Packaged("pcd_file_icon.png"), true};

    vyr::VYR_ICON_IMAGE_DESC desc;
    context.GetIconImgDesc(path, desc);
    std::error_code code;
    const uintmax_t fileSize = fs::file_size(path, code);
    // The descriptor is the file's word: its size must fit in what follows it, and in the int32
    // size that the decoders take.
    if (desc.DataSize == 0 || desc.Width == 0 || desc.Height == 0 || code ||
        fileSize < kIconDataOffset || desc.DataSize > fileSize - kIconDataOffset ||
        desc.DataSize > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        vyr::VYR_LOG("Incorrect image icon data size. (size = %u w = %u h = %u)", desc.DataSize,
                     desc.Width, desc.Height);
        return Unusable();
    }
    // A large file's icon can still be more than the device has.
    std::vector<uint8_t> data;
    try {
        data.resize(desc.DataSize);
    } catch (const std::bad_alloc&) {
        vyr::VYR_LOG("Not enough memory for the image icon. (size = %u)", desc.DataSize);
        return Unusable();
    }
    if (!context.GetIconImgData(path, data)) return Unusable();

    uint8_t* decoded = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;
    const auto size = static_cast<int32_t>(data.size());
    int ok = 0;
    if (desc.Format == vyr::_VYR_IMG_FILE_FORMAT::Jpeg) {
        ok = vyr::load_jpeg(data.data(), size, &decoded, &width, &height, &components);
    } else if (desc.Format == vyr::_VYR_IMG_FILE_FORMAT::Bmp) {
        ok = vyr::load_bmp(data.data(), size, &decoded, &width, &height, &components);
    }
    const std::unique_ptr<uint8_t, FreeDeleter> pixels(decoded);
    // Grey icons are expanded by the picture; CMYK and anything else has no RGB to show.
    if (ok != 1 || !pixels || (components != 1 && components != 3)) return Unusable();
    const auto count =
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(components);
    auto picture = platform::pictureFromPixels({pixels.get(), count}, width, height, components);
    if (!picture) return Unusable();
    auto texture = platform::Texture::fromPicture(std::move(*picture));
    if (!texture) return Unusable();
    return {std::move(texture), true};
}

namespace {

// The largest scale, up to 1, at which a grid of `columns` fits between the arrows and from
// `top` down to the bottom edge.
float FitScale(platform::Size view, float top, size_t columns) {
    const size_t rows = kEntriesPerPage / columns;
    const float width = static_cast<float>(columns) * kColumnStep - kGap;
    const float height =
        kCellHeight / 2.0f + static_cast<float>(rows - 1) * kRowStep + kNameBottomBelowIcon;
    return std::max(0.0f, std::min({1.0f, (view.width - 2.0f * kSideRoom) / width,
                                    (top - kBottomRoom) / height}));
}

}  // namespace

GridLayout LayOutGrid(platform::Size view, float barBottom) {
    GridLayout grid;
    grid.view = view;
    grid.top =
        std::min(view.height - (kFirstRowBelowTop - kCellHeight / 2.0f), barBottom - kBelowBar);
    grid.scale = FitScale(view, grid.top, 4);
    // A screen held upright shows larger cells two by four.
    if (const float upright = FitScale(view, grid.top, 2); upright > grid.scale) {
        grid.columns = 2;
        grid.scale = upright;
    }
    const float width = (static_cast<float>(grid.columns) * kColumnStep - kGap) * grid.scale;
    grid.left = (view.width - width) / 2.0f;
    return grid;
}

GridLayout LayOutGrid(platform::Size view) {
    return LayOutGrid(view, view.height);
}

GridCell GridLayout::Place(size_t index) const {
    const size_t page = index / kEntriesPerPage;
    const size_t slot = index % kEntriesPerPage;
    const size_t column = slot % columns;
    const size_t row = slot / columns;
    const float cellX = left + static_cast<float>(page) * view.width +
                        static_cast<float>(column) * kColumnStep * scale;
    const float rowY = top - (kCellHeight / 2.0f + static_cast<float>(row) * kRowStep) * scale;
    const float centreX = cellX + kCellWidth * scale / 2.0f;
    return {{centreX, rowY}, {centreX, rowY - kLabelBelowIcon * scale}};
}

int GridPages(size_t entries) {
    return static_cast<int>((entries + kEntriesPerPage - 1) / kEntriesPerPage);
}

float IconScale(platform::Size picture) {
    if (picture.width <= 0.0f || picture.height <= 0.0f) return 1.0f;
    return std::min(kCellWidth / picture.width, kCellHeight / picture.height);
}

std::unique_ptr<platform::Sprite> MakeSelectionFrame(const GridLayout& grid) {
    auto frame = platform::Sprite::create("icon_frame.png");
    if (!frame) return nullptr;
    const platform::Size s = frame->getContentSize();
    if (s.width > 0.0f && s.height > 0.0f) {
        // 220 / w and 171.6 / h for a grid at full size, worked out in double precision.
        const double g = grid.scale;
        frame->setScaleX(static_cast<float>(kFrameScale * kCellWidth * g / s.width));
        frame->setScaleY(static_cast<float>(kFrameScale * kCellHeight * g / s.height));
    }
    frame->setVisible(false);
    return frame;
}
