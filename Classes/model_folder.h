#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"

namespace platform {
class Sprite;
class Texture;
}  // namespace platform
namespace vyr {
class CVYR;
}

// What the file list and the icon dialog share: the scan of a folder for model files, the
// icons, and the grid of eight entries a page.

// The extensions each lists.
inline constexpr std::string_view kFileListExtensions[] = {"vyr", "kwb", "vexm", "pcd"};
inline constexpr std::string_view kFileDlgExtensions[] = {"vyr", "kwb", "vexm"};

// The full paths of the model files in `folder` (ending in "/"), by name. Regular files that are
// really empty are deleted and not listed; folders, links, other kinds of file and files that
// cannot be read are passed over and left alone. Nothing when the folder cannot be opened (the
// reason goes to `error`).
std::optional<std::vector<std::string>> ScanModelFolder(
    const std::string& folder, std::span<const std::string_view> extensions, std::string* error);

// An entry's icon: the picture decoded from the scene file's icon block, the point-cloud picture,
// or "wrong_file.png" for an icon that is missing, damaged or cannot be decoded.
struct ModelIcon {
    std::shared_ptr<platform::Texture> texture;
    bool usable = false;
};
ModelIcon MakeModelIcon(vyr::CVYR& context, const std::string& path);

// The grid, in the points of the scroller's view (its lower left corner at 0, 0), whose size is
// the visible area's. A page holds eight entries: four columns by two rows on a wide screen, two
// by four on a tall one, whichever shows the cells larger. The cells keep their design size
// (scale 1) where there is room, and shrink alike to keep clear of the page arrows at the sides,
// the top bar and the bottom edge.
struct GridCell {
    platform::Vec2 icon;   // centre of the icon
    platform::Vec2 label;  // centre of the name label
};
inline constexpr float kCellWidth = 200.0f;
inline constexpr float kCellHeight = 156.0f;
inline constexpr int kEntriesPerPage = 8;
struct GridLayout {
    platform::Size view{};  // a page
    size_t columns = 4;
    float scale = 1.0f;  // of cells, steps, icons, names and the selection frame
    float left = 0.0f;   // x of column 0's left edge on the first page
    float top = 0.0f;    // y of the first row's upper edge
    GridCell Place(size_t index) const;
};
// The grid of a view. Its first row's icons begin 122 points below the view's top, as in the
// design, or 20 points below `barBottom` (the top bar's lower edge, y in the view's points) where
// that is lower; the second form has no bar to keep clear of.
GridLayout LayOutGrid(platform::Size view, float barBottom);
GridLayout LayOutGrid(platform::Size view);
int GridPages(size_t entries);
// The uniform scale that fits a picture into a cell.
float IconScale(platform::Size picture);
// The selection frame "icon_frame.png", hidden, 1.1 times a cell of the grid; null without the
// picture.
std::unique_ptr<platform::Sprite> MakeSelectionFrame(const GridLayout& grid);
