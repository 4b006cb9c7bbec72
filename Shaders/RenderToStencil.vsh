#version 100
// Marks a mirror's or a water's area in the stencil buffer.
#include "flat_vertex.glsl"
