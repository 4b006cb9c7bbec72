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
// icons, and the grid of four columns by two rows a page.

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
// the visible area's.
struct GridCell {
    platform::Vec2 icon;   // centre of the icon
    platform::Vec2 label;  // centre of the name label
};
inline constexpr float kCellWidth = 200.0f;
inline constexpr float kCellHeight = 156.0f;
inline constexpr int kEntriesPerPage = 8;
GridCell GridPlace(size_t index, platform::Size view);
// The grid keeps its layout of four columns on a screen too narrow for them, shrunk to fit:
// 1 where the view is at least 900 points wide. Icons, names and the frame scale by it too.
float GridScale(platform::Size view);
int GridPages(size_t entries);
// The uniform scale that fits a picture into a cell.
float IconScale(platform::Size picture);
// The selection frame "icon_frame.png", hidden, 1.1 times a cell of the grid; null without the
// picture.
std::unique_ptr<platform::Sprite> MakeSelectionFrame(platform::Size view);
