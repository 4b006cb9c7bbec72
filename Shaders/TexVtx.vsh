#version 100
// Textured meshes, lit per vertex.
#define BASE_TEXTURE
#include "mesh_vertex.glsl"
