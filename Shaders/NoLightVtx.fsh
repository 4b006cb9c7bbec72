#version 100
// A water surface in its flat tint.
#include "flat_fragment.glsl"
