#version 100
// A texture drawn onto a quad given in clip space: screen blits, the reflection copy and the
// resampling of textures into power-of-two sizes.
#include "screen_quad_vertex.glsl"
