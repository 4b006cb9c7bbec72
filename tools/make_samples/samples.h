#pragma once

#include "tools/make_samples/scene_kit.h"

namespace vyr {
class CVYR;
}

namespace samples {

// Each builds its model into the empty scene, with its lights and animations, and returns where
// the stored camera stands.
CameraSpot BuildJadeBottle(vyr::CVYR& scene);
CameraSpot BuildEscalator(vyr::CVYR& scene);
// The chime is the WAV file of that name in the working folder; the scene file stores a copy.
CameraSpot BuildFerrisWheel(vyr::CVYR& scene, const char* chimeFile);
CameraSpot BuildMingChair(vyr::CVYR& scene);

}  // namespace samples
