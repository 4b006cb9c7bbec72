#version 100
// Blends a water's refraction image, tinted by the water colour, into its reflection target.
#include "screen_quad_vertex.glsl"
