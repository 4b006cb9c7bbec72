#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make_samples/scene_kit.h"

namespace vyr {
class CVYR;
}

namespace samples {

// An RGB picture, rows from the bottom up as GL reads them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// One frame of the scene as the viewer draws it (its field of view and depth range), seen from
// the spot, over the viewer's dark grey, at `seconds` of the scene clock. The current GL surface
// must be at least that large.
Picture RenderScene(vyr::CVYR& scene, const CameraSpot& spot, int width, int height, float seconds);

// The picture shrunk by a whole factor, each pixel the mean of its block: smooth edges.
Picture Shrink(const Picture& picture, int factor);

bool WriteJpeg(const Picture& picture, const std::string& path);
bool WritePng(const Picture& picture, const std::string& path);

}  // namespace samples
