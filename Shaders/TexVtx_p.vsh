#version 100
// Textured meshes, lit per pixel.
#define BASE_TEXTURE
#define PER_PIXEL
#include "mesh_vertex.glsl"
