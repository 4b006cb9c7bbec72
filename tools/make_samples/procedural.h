#pragma once

#include <cstdint>
#include <vector>

namespace samples {

// A square wood texture as a JPEG file: warm yellow-brown with dark, wavy grain lines running
// along u, made from seeded value noise so that every run gives the same bytes.
std::vector<uint8_t> WoodTextureJpeg(int size);

// A square jade texture as a JPEG file: deep green clouded with paler patches and a few faint
// veins. It repeats seamlessly both ways.
std::vector<uint8_t> JadeTextureJpeg(int size);

// A two-note chime as a 16-bit mono WAV file: bell-like partials with an exponential decay.
std::vector<uint8_t> ChimeWav();

}  // namespace samples
